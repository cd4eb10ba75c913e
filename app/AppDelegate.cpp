#include "app/AppDelegate.h"

#include <vector>

#include "alerts/ParentalGate.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/PictureWriter.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "engine/audio/AudioEngine.h"
#include "engine/ui/Font.h"
#include "game/GameState.h"
#include "game/GrownUpsGate.h"
#include "game/ScreenManager.h"
#include "game/Settings.h"
#include "game/StoredKeys.h"

AppDelegate::~AppDelegate() {
    eng::AudioEngine::instance().end();
}

void AppDelegate::initGLContextAttrs() {
    eng::Application::setGLContextAttrs({8, 8, 8, 8, 24, 8, 0});
}

bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = eng::Director::getInstance();
    if (!director->getOpenGLView())
        director->setOpenGLView(std::make_shared<eng::GLView>(Settings::kViewName));
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    eng::Font::setFallbackFonts(Settings::kLabelFallbackFonts);
    GrownUpsGate::setAsker([](GrownUpsGate::Leave leave) { ParentalGate::ask(std::move(leave)); });

    eng::Size size = director->getVisibleSize();
    if (size.width / size.height > 1) {
        GameState::live().nav.deviceOrientation = Navigation::kLandscape;
        eng::Platform::instance().log("Landscape");
    } else {
        GameState::live().nav.deviceOrientation = Navigation::kPortrait;
        eng::Platform::instance().log("Portrait");
    }

    // The first-run defaults and the cleared video keys go to disk in one write (none at all
    // when nothing changed since the last start), on a thread of its own: the first frame does
    // not wait for the disk. Lost with the process, they are written again at the next start.
    auto& store = eng::Store::instance();
    std::vector<eng::Store::Entry> startKeys;
    if (!store.getBool(StoredKeys::kIsFirstTime)) {
        startKeys.push_back({StoredKeys::kPosterTurnIndex, 1});
        startKeys.push_back({StoredKeys::kIsSound, true});
        startKeys.push_back({StoredKeys::kIsFirstTime, true});
    }
    for (int i = StoredKeys::kFirstLockedVideo; i <= StoredKeys::kLastLockedVideo; ++i)
        startKeys.push_back({StoredKeys::playVideo(i), false});
    store.setAllInBackground(startKeys);

    ScreenManager::onSplash();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    // A process in the background may be ended at any time: a picture being written lands first.
    eng::PictureWriter::instance().waitIdle();
    eng::Director::getInstance()->stopAnimation();
    // A second report while already away must not forget that the music was playing: it is
    // paused by then and would start again from its beginning.
    if (!inBackground) {
        inBackground = true;
        musicPlayingBeforeBackground = eng::AudioEngine::instance().isBackgroundMusicPlaying();
    }
    eng::AudioEngine::instance().pauseBackgroundMusic();
    eng::AudioEngine::instance().pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance()->startAnimation();
    inBackground = false;
    auto& audio = eng::AudioEngine::instance();
    if (eng::Store::instance().getBool(StoredKeys::kIsSound)) {
        if (musicPlayingBeforeBackground || audio.isBackgroundMusicPlaying())
            audio.resumeBackgroundMusic();
        else
            audio.playBackgroundMusic(Settings::kBackgroundMusic, true);
    } else {
        audio.pauseBackgroundMusic();
    }
}
