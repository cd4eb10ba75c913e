#include "hosts/desktop/DesktopHost.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Observer.h"
#include "engine/Platform.h"
#include "engine/Scheduler.h"
#include "game/AdmobHelper.h"
#include "game/NativeEntryPoints.h"
#include "game/Settings.h"

namespace {
// JNI method descriptors: the parameter types stand in the brackets and the return type follows, V
// for void and Z for boolean.
const std::string kVoid = "()V";
const std::string kText = "(Ljava/lang/String;)V";
const std::string kBool = "()Z";
const std::string kSixTexts =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
    "String;Ljava/lang/String;)V";

// The signatures this host answers; any other method or signature is missing.
const std::map<std::string, std::string>& knownMethods() {
    // The signature is part of the match: "showAd" asked for with a text parameter counts as
    // missing, although the name is known.
    static const std::map<std::string, std::string> methods = {
        {"hideAd", kVoid},         {"showAd", kVoid},
        {"isAvailAd", kVoid},      {"loadAdmob", kVoid},
        {"loadChartboost", kVoid}, {"loadAdcolony_Reward", kVoid},
        {"ShareImageJNI", kVoid},  {"setValueForCheckScreen", kText},
        {"showMoreApps", kText},   {"isConnected", kBool},
        {"loadApp", kSixTexts},
    };
    return methods;
}

// A value of another type gives an empty string instead of an exception.
std::string text(const eng::HostValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
}

// The scheduler hands its callback a float, which the work does not need and the wrapper drops.
void later(const std::string& key, float seconds, std::function<void()> work) {
    eng::Scheduler::instance().scheduleOnce(
        key, [work](float) { work(); }, seconds);
}
}  // namespace

// False means only that the class, method or signature did not match. A known method with no
// branch below, such as loadApp, is recorded and still returns true; `result` is written by
// isConnected alone, and only if it is not null.
bool DesktopHost::callStatic(const std::string& classPath, const std::string& method,
                             const std::string& signature, const std::vector<eng::HostValue>& args,
                             eng::HostValue* result) {
    // Like a phone's host, it has its methods on the host activity's class only.
    auto known = knownMethods().find(method);
    // The end() test must come before known->second is read, since an unknown name leaves no entry
    // to read.
    if (classPath != Settings::kHostActivityClass || known == knownMethods().end() ||
        known->second != signature) {
        // Missing calls are recorded under their own name, so calls() shows them and callCount()
        // counts them.
        record(method, {"<missing>"});
        return false;
    }
    // What is kept is what recordedArguments returns, not the raw arguments, which for loadApp
    // include the ad configuration.
    record(method, AdmobHelper::recordedArguments(method, args));

    // The methods with a text parameter need at least one argument, as at(0) throws on an empty
    // list. For setValueForCheckScreen, a text other than "closeApp" clears the flag that
    // showInterstitial reads later.
    if (method == "hideAd")
        bannerShown_ = false;
    else if (method == "showAd")
        bannerShown_ = true;
    else if (method == "isAvailAd")
        answerAdAvailability();
    else if (method == "loadAdcolony_Reward")
        playRewardedVideo();
    else if (method == "loadAdmob" || method == "loadChartboost")
        showInterstitial();
    else if (method == "setValueForCheckScreen")
        closeAppAfterInterstitial_ = text(args.at(0)) == "closeApp";
    else if (method == "showMoreApps")
        eng::Platform::instance().openURL(text(args.at(0)));
    else if (method == "ShareImageJNI")
        shareDishPicture();
    else if (method == "isConnected" && result)
        *result = online_;
    return true;
}

void DesktopHost::record(const std::string& method, std::vector<std::string> args) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back({method, std::move(args)});
}

void DesktopHost::answerAdAvailability() {
    // Copied now, so a setAdAvailable() during the half second of waiting does not change this
    // answer.
    bool available = adAvailable_;
    later("host.isAvailAd", kAdAnswerSeconds,
          [available] { NativeEntryPoints::call(available ? "AvailAd" : "NotAvailAd"); });
}

// The video covers the whole screen, as a phone's full-screen video does: no touch and no key
// reaches the game until it ends.
void DesktopHost::playRewardedVideo() {
    videoShown_ = true;
    // Pairs with the setEnabled(true) in the delayed work; without that, the game would stay deaf
    // to input after the video.
    eng::EventDispatcher::instance().setEnabled(false);
    later("host.video", kVideoSeconds, [this] {
        videoShown_ = false;
        eng::EventDispatcher::instance().setEnabled(true);
        NativeEntryPoints::call("myCppFunction");
    });
}

void DesktopHost::showInterstitial() {
    // Loading an interstitial only prepares it; the stand-in is shown on the way out of the game
    // (or always, when asked to), and then the application ends if the game said so.
    bool show = adAvailable_ && (showsInterstitials_ || closeAppAfterInterstitial_);
    if (!show) {
        if (closeAppAfterInterstitial_) eng::Director::getInstance()->end();
        return;
    }
    interstitialShown_ = true;
    later("host.interstitial", kInterstitialSeconds, [this] {
        interstitialShown_ = false;
        // Read again when the time is up, so a setValueForCheckScreen call made while the
        // interstitial shows still decides whether the game ends.
        if (closeAppAfterInterstitial_) eng::Director::getInstance()->end();
    });
}

void DesktopHost::shareDishPicture() {
    namespace fs = std::filesystem;
    fs::path dir = eng::FileUtils::instance().getWritablePath();
    fs::path picture = dir / "RenderedImage.jpg";
    // The error_code overloads report failures here instead of throwing. A folder that could not
    // be created shows up as a failed copy, because copy_file sets `ec` anew.
    std::error_code ec;
    if (!fs::exists(picture, ec)) {
        eng::Platform::instance().log("Share: no picture to share");
        postNote("No picture to save yet");
        return;
    }
    fs::path shared = dir / "shared-pictures";
    fs::create_directories(shared, ec);
    // The count starts at zero with each DesktopHost, so a later run reaches dish-1.jpg again;
    // overwrite_existing lets that copy replace the old picture. A failed copy still uses up its
    // number.
    fs::path target = shared / ("dish-" + std::to_string(++sharedCount_) + ".jpg");
    fs::copy_file(picture, target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        eng::Platform::instance().log("Share: copy failed: %s", ec.message().c_str());
        postNote("The picture could not be saved: " + ec.message());
        return;
    }
    postNote("Picture saved: " + target.string());
}

void DesktopHost::postNote(const std::string& text) {
    // Emitted before the lock is taken: the mutex is not recursive, so an observer that called
    // note() under it would deadlock.
    eng::Observer::emit("note", {{"text", text}});
    std::lock_guard<std::mutex> lock(mutex_);
    // The serial goes up even when the text repeats, which lets a reader tell a second identical
    // note from the first.
    note_ = {note_.serial + 1, text};
}

DesktopHost::Note DesktopHost::note() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return note_;
}

bool DesktopHost::isStorePage(const std::string& url) {
    auto startsWith = [&](const std::string& prefix) {
        // The length test comes first because std::equal takes its length from the prefix and
        // would read past the end of a shorter address.
        return url.size() >= prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), url.begin(), [](char a, char b) {
                   // The cast matters: tolower is undefined for the negative values a plain char
                   // can hold.
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    };
    return startsWith("market://") || startsWith(Settings::kStoreHome);
}

// Only Opened is reported as done. Other outcomes become "Would open", and NoBrowser also gets the
// reason added.
void DesktopHost::noteAddress(const std::string& url, eng::Platform::UrlOutcome outcome) {
    using Outcome = eng::Platform::UrlOutcome;
    if (outcome == Outcome::Opened) {
        postNote("Opened in the browser: " + url);
        return;
    }
    std::string text = isStorePage(url) ? "Would open the store page: " + url : "Would open " + url;
    postNote(outcome == Outcome::NoBrowser ? text + " (no browser found)" : text);
}

std::vector<DesktopHost::Call> DesktopHost::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

int DesktopHost::callCount(const std::string& method) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                          [&](const Call& c) { return c.method == method; }));
}

// Forgets the calls only; the note, the flags and the picture count stay.
void DesktopHost::clearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}
