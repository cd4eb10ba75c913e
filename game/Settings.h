#pragma once

#include <string>
#include <vector>

// Everything the game is configured with, compiled in. The desktop executable may override the
// web-service host and connectivity by flags; nothing else changes at run time.
namespace Settings {

// Host activity class (slash-separated) whose static methods the game calls, and the class that
// answers the connectivity question (the same class).
inline const std::string kHostActivityClass = "com/ambervale/pancakemaker/AppActivity";
inline const std::string kInternetClass = kHostActivityClass;
// The feedback activity only calls into the game (endGame).
inline const std::string kFeedbackActivityClass = "com/ambervale/pancakemaker/FeedbackActivity";

// The ad configuration handed to the host by loadApp, in order. Never logged in full.
inline const std::string kAdAppId = "ab-app-pub-4816203957712846~3052198476";
inline const std::string kAdUnitIds[3] = {
    "ab-app-pub-4816203957712846/6210938475",
    "ab-app-pub-4816203957712846/7391046258",
    "ab-app-pub-4816203957712846/8542017369",
};
inline const std::string kSecondNetworkAppId = "5f1c2a9b7e3d4c6a8b0e1f2a";
inline const std::string kSecondNetworkSignature = "9a4e7c1b3d5f0a2c6e8b4d1f7a3c5e9b0d2f4a6c";

// The publisher's web service (cross-promotion feed).
inline const std::string kWebServiceHost = "https://feed.ambervale-games.example";
inline const std::string kMoreGamesPath = "/webservice/api/moregames/35";
inline const std::string kBannerPath = "/webservice/api/banner/35";
inline const std::string kSingleGamePath = "/webservice/api/singlegame/35";

// How many of the feed's games the more-games list shows (and fetches icons for).
inline constexpr int kMoreGamesShown = 16;

// Store addresses.
inline const std::string kPackageId = "com.ambervale.pancakemaker";
inline const std::string kStoreHome = "https://play.google.com/store/";
inline const std::string kStoreDetailsPage = kStoreHome + "apps/details?id=" + kPackageId;
inline const std::string kPublisherSearchPage = kStoreHome + "search?q=pub:Ambervale+LLC";

// The publisher's social pages and privacy policy, in the order of the social alert's buttons.
// The grown-ups' gate before store pages, the web, sharing and social links (off: as designed).
inline constexpr bool kParentalGate = false;

// Fonts that draw what the label font lacks in names from the feed: CJK, then emoji.
inline const std::vector<std::string> kLabelFallbackFonts = {"fonts/WenQuanYiMicroHei.ttf",
                                                             "fonts/SymbolaEmoji.ttf"};

inline const std::string kSocialLinks[4] = {
    "https://www.facebook.com/ambervalegames",
    "https://twitter.com/ambervalegames",
    "https://www.youtube.com/channel/UCambervalegames?sub_confirmation=1",
    "https://www.ambervale-games.example/privacy-policy",
};

// Store pages of the three games the in-house banners advertise (banner 1..3).
inline const std::string kBannerGameLinks[3] = {
    "https://play.google.com/store/apps/details?id=com.ambervale.cupcakebakery",
    "https://play.google.com/store/apps/details?id=com.ambervale.icecreamparlour",
    "https://play.google.com/store/apps/details?id=com.ambervale.pizzachef",
};

// Where the banner strip sits: 1 at the top of the screen, 2 at the bottom.
inline constexpr int kBannerAdLocation = 2;

inline const std::string kPublisherName = "Ambervale LLC";
inline const std::string kViewName = "My Game";
inline const std::string kBackgroundMusic = "background4_pancake.mp3";

}  // namespace Settings
