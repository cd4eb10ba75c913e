/*
 * Checks the more-games list when its games are already in memory, so nothing is fetched. Names,
 * links and textures are first written into the global GameState, then openList() puts the list
 * over the running scene, and the tests read its nodes or tap them while the harness advances the
 * clock. The filling has to come before the opening: with no games remembered, the list shows a
 * message box and goes. Closing is followed through the pop-up and feed values that the list
 * leaves in GameState for the title to pick up.
 */
#include <gtest/gtest.h>

#include "engine/Image.h"
#include "engine/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "game/GameState.h"
#include "support/OnlineGame.h"

namespace {

// What the feed leaves in memory once every icon has arrived.
void rememberSixteenGames() {
    for (int i = 0; i < 16; ++i) {
        GameState::live().feed.webStrName[i] = "Game " + std::to_string(i);
        GameState::live().feed.webStrMoregameURL[i] =
            "https://store.example/game" + std::to_string(i);
        eng::Image image;
        // 12 * i gives each entry a picture of its own, reaching 180 at index 15, which still fits
        // a colour byte.
        std::string png = FeedServer::png(30, 30, 12 * i, 90, 90);
        image.initWithBytes(reinterpret_cast<const unsigned char*>(png.data()), png.size());
        GameState::live().feed.webTexture[i] = eng::Texture::create(std::move(image));
    }
    GameState::live().feed.isLoadedAllImageFromServer = 1;
}

// Opens the list over the running screen the way the scenes' more-games buttons do.
RingAlert_MoreGame* openList() {
    // Set before the list is created, because an offline list has put it back to 0 by the time
    // this function returns; setting it afterwards would leave 200 behind.
    GameState::live().popUp.AlertIndex_MoreGame = 200;
    auto list = RingAlert_MoreGame::create();
    // The local handle ends with this function, and the scene keeps the list alive from then on.
    // The raw pointer is good only until the list leaves the scene; it is null if creation failed.
    RingAlert_MoreGame* raw = list.get();
    if (list) OnlineGame::screen()->addChild(list, 101, 1001);
    return raw;
}

TEST(MoreGamesList, FromMemoryInBothOrientations) {
    struct Case {
        const char* name;
        int w, h;
        const char* panel;
        const char* box;
        eng::Vec2 panelAt;
        // The x of the left and right columns, picked by i % 2.
        float columns[2];
        // The y of the top row; each further row lies 128 lower.
        float firstRow;
        float visibleHeight;
        eng::Vec2 closeAt;
        eng::Vec2 upperAt;
    } cases[] = {
        {"portrait",
         768,
         1024,
         "web_moregameAlert1.png",
         "game_box1.png",
         {384, 512},
         {192, 560},
         1024 - 60,
         920,
         {704, 987},
         {376, 512}},
        {"landscape",
         1024,
         768,
         "web_moregameAlert.png",
         "game_box.png",
         {512, 384},
         {210, 621},
         1024 - 68,
         435,
         {788, 636},
         {415.5f, 338}},
    };
    for (const auto& c : cases) {
        GameOptions options;
        options.width = c.w;
        options.height = c.h;
        Harness h(options);
        h.start();
        rememberSixteenGames();
        RingAlert_MoreGame* list = openList();
        ASSERT_NE(list, nullptr) << c.name;

        eng::Sprite* panel = list->getPanel();
        EXPECT_EQ(panel->getFileName(), c.panel) << c.name;
        EXPECT_EQ(panel->getPosition(), c.panelAt) << c.name;
        EXPECT_EQ(list->getBackdrop()->getOpacity(), 145) << c.name;
        EXPECT_EQ(list->getBackdrop()->getWorldBoundingBox().size, eng::Size(c.w, c.h));
        eng::ScrollView* view = list->getScrollView();
        EXPECT_EQ(view->getPosition(), eng::Vec2(0, 18)) << c.name;
        EXPECT_EQ(view->getContentSize(), eng::Size(panel->getContentSize().width, c.visibleHeight))
            << c.name;
        // The window shows only 920 of this height in portrait and 435 in landscape, so both have
        // to scroll.
        EXPECT_EQ(view->getInnerContainerSize().height, 1024) << c.name;  // 8 rows of 128
        EXPECT_FALSE(view->isScrollBarEnabled());
        EXPECT_TRUE(view->isBounceEnabled());
        // Samples both columns of the first two rows, and the very last box.
        for (int i : {0, 1, 2, 3, 15}) {
            eng::Button* box = list->gameBox(i);
            ASSERT_NE(box, nullptr) << c.name << i;
            EXPECT_EQ(box->getNormalFile(), c.box);
            EXPECT_EQ(box->getTag(), i);
            // i / 2 is an integer division giving the row. Box 15 in portrait is in column 1, row
            // 7: x = 560, y = 964 - 896 = 68.
            EXPECT_EQ(box->getPosition(), eng::Vec2(c.columns[i % 2], c.firstRow - 128 * (i / 2)))
                << c.name << " box " << i;
            EXPECT_EQ(list->gameIcon(i)->getPosition(), eng::Vec2(59, 59.5f));
            EXPECT_EQ(list->gameIcon(i)->getTexture(), GameState::live().feed.webTexture[i]);
            eng::Label* name = list->gameName(i);
            EXPECT_EQ(name->getString(), GameState::live().feed.webStrName[i]);
            EXPECT_EQ(name->getFontFile(), "Arial_Rounded_MT_Bold.ttf");
            EXPECT_EQ(name->getFontSize(), 18);
            EXPECT_EQ(name->getTextColor().r, 0);
            // Anchored at the left edge, so names of different lengths start at the same x.
            EXPECT_EQ(name->getAnchorPoint(), eng::Vec2(0, 0.5f));
            EXPECT_EQ(name->getPosition(), eng::Vec2(120, 90));
        }
        EXPECT_EQ(list->getCloseButton()->getPosition(), c.closeAt) << c.name;
        EXPECT_EQ(list->getUpperFrame()->getPosition(), c.upperAt) << c.name;
        EXPECT_FALSE(list->getUpperFrame()->isTouchEnabled());

        // Its entrance: to 1.1·smin in 0.5 s, then to smin in 0.2 s.
        float smin =
            std::min(c.w / (c.w > c.h ? 1024.0f : 768.0f), c.h / (c.w > c.h ? 768.0f : 1024.0f));
        // Both screens match the sizes they are divided by, so smin is 1 here and the peak is 1.1.
        // The peak has to be read at exactly 0.5 s, before the panel shrinks back.
        h->advance(0.5);
        EXPECT_NEAR(panel->getScale(), 1.1f * smin, 1e-4) << c.name;
        h->advance(0.2);
        EXPECT_NEAR(panel->getScale(), smin, 1e-4) << c.name;
        EXPECT_TRUE(h->trace().eventsOf("http").empty()) << c.name;
    }
}

TEST(MoreGamesList, ABoxOpensItsGameAndTheListStaysUntilClosed) {
    Harness h;
    h.start();
    rememberSixteenGames();
    RingAlert_MoreGame* list = openList();
    // Past the 0.7 s entrance, so the boxes are at rest when tapped.
    h->advance(0.8);
    ASSERT_TRUE(h->tap("gameBox5"));
    ASSERT_EQ(h.urlsOpened().size(), 1u);
    EXPECT_EQ(h.urlsOpened()[0], "https://store.example/game5");
    EXPECT_EQ(h.soundCount("effect", "play", "button.mp3"), 1);
    EXPECT_EQ(OnlineGame::visibleList(), list);
    // The last row lies mostly below the window until the list is scrolled: no touch there.
    eng::Rect box = h->find("gameBox15")->getWorldBoundingBox();
    EXPECT_FALSE(h->tap("gameBox15")) << "its centre is below the screen";
    // Makes sure the box reaches down past y = 2; otherwise the next tap could miss it and prove
    // nothing.
    ASSERT_LT(box.minY(), 2);
    h->tap(eng::Vec2(box.center().x, 2));  // on the box and the screen, below the list's window
    EXPECT_EQ(h.urlsOpened().size(), 1u);

    ASSERT_TRUE(h->tap("moreGamesCloseButton"));  // clicks on its second frame
    // The tap has already used one frame of the closing, so it is taken off here. The checks then
    // fall at 0.3, 0.55 and 0.6 s after the click.
    h->advance(0.3 - 1.0 / 60);
    EXPECT_NEAR(list->getPanel()->getScale(), 1, 1e-4);
    h->advance(0.25);
    ASSERT_EQ(OnlineGame::visibleList(), list);
    h->advance(0.05);
    EXPECT_EQ(OnlineGame::visibleList(), nullptr);  // 0.6 s
    EXPECT_EQ(GameState::live().popUp.AlertIndex_MoreGame, 0);
    // These two values are a hand-over to the title, which replaces them on the next frame, so
    // they must be read before the clock moves.
    EXPECT_EQ(GameState::live().popUp.RingIndex, 20);
    EXPECT_EQ(GameState::live().feed.isWebPosterLoaded, 2);
    h->advance(1.0 / 60);  // the title's check sees both
    EXPECT_EQ(GameState::live().popUp.RingIndex, 0);
    EXPECT_EQ(GameState::live().feed.isWebPosterLoaded, 3);
}

TEST(MoreGamesList, OpenedOfflineItSaysSoAndGoes) {
    Harness h;
    h.start();
    RingAlert_MoreGame* list = openList();
    // Creation succeeds even offline: the message box is there at once, but the list itself goes
    // only with the next frame. After that the pointer must not be used.
    ASSERT_NE(list, nullptr);
    auto boxes = h->trace().eventsOf("msgbox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].field("title"), "No connection to store");
    EXPECT_EQ(boxes[0].field("text"), "Please check your internet connection and try again");
    EXPECT_EQ(GameState::live().popUp.AlertIndex_MoreGame, 0);
    h->advance(1.0 / 60);
    EXPECT_EQ(OnlineGame::visibleList(), nullptr);
    EXPECT_EQ(GameState::live().popUp.RingIndex, 0);  // handed back to the title
    EXPECT_TRUE(h->trace().eventsOf("http").empty());
}

}  // namespace

namespace {

// Uses icons larger and smaller than their place, a name too long for its box, and scripts the
// font may lack, in both orientations.
TEST(MoreGamesList, BigIconsLongNamesAndForeignScriptsStayInsideTheirBoxes) {
    struct Entry {
        const char* name;
        int iconW, iconH;
    } entries[] = {
        {"Pancake", 512, 512},
        {"Super Pancake Adventure Deluxe Edition For The Whole Family", 300, 200},
        {"\xE7\xBE\x8E\xE5\x91\xB3\xE7\x9A\x84\xE7\x85\x8E\xE9\xA5\xBC", 40, 40},         // Chinese
        {"\xED\x8C\xAC\xEC\xBC\x80\xEC\x9D\xB4\xED\x81\xAC \xF0\x9F\xA5\x9E", 102, 102},  // Korean
    };
    for (const auto& [w, h] : {std::pair{768, 1024}, std::pair{1024, 768}}) {
        GameOptions o;
        o.width = w;
        o.height = h;
        Harness harness(o);
        harness.start();
        for (int i = 0; i < 16; ++i) {
            // Repeats the four entries over all sixteen places, so checking the first four boxes
            // covers each entry once.
            const Entry& e = entries[i % 4];
            GameState::live().feed.webStrName[i] = e.name;
            eng::Image image;
            std::string png = FeedServer::png(e.iconW, e.iconH, 200, 90, 90);
            image.initWithBytes(reinterpret_cast<const unsigned char*>(png.data()), png.size());
            GameState::live().feed.webTexture[i] = eng::Texture::create(std::move(image));
        }
        GameState::live().feed.isLoadedAllImageFromServer = 1;
        RingAlert_MoreGame* list = openList();
        ASSERT_NE(list, nullptr);
        harness->advance(0.8);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " entry " +
                         std::to_string(i));
            eng::Rect box = list->gameBox(i)->getWorldBoundingBox();
            eng::Rect icon = list->gameIcon(i)->getWorldBoundingBox();
            // World boxes are measured after scaling, so the expected sizes are multiplied by the
            // panel's settled scale.
            float smin = list->getPanel()->getScale();
            // The longer side is fitted to 102 and the shape is kept: 300x200 becomes 102x68, and
            // a 40x40 icon is enlarged.
            EXPECT_NEAR(std::max(icon.size.width, icon.size.height), 102 * smin, 0.5f);
            // Two opposite corners are enough for upright rectangles.
            EXPECT_TRUE(box.containsPoint(icon.origin) &&
                        box.containsPoint({icon.maxX(), icon.maxY()}));
            eng::Rect name = list->gameName(i)->getWorldBoundingBox();
            EXPECT_LE(name.maxX(), box.maxX()) << "the name ends inside its box";
            // An empty or undrawn name would pass the check above, so a minimum width is needed
            // too.
            EXPECT_GT(name.size.width, 20 * smin) << "the name is drawn";
        }
    }
}

}  // namespace
