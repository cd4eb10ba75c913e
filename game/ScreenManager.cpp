#include "game/ScreenManager.h"

#include <set>
#include <string>

#include "engine/Director.h"
#include "engine/Platform.h"
#include "engine/TextureCache.h"
#include "engine/TransitionScene.h"
#include "game/GameState.h"

namespace {
// The pop-ups' dim, full-screen: every screen's pop-ups show it. Kept by name: read ahead, it
// is unused until a pop-up shows it and counts at its whole size until GL holds it as a small
// block, so a scene change would drop it and the next pop-up read, decode and upload it again
// in the middle of a fade.
const std::set<std::string> kPicturesOfEveryScreen = {"black_screen.png"};

SceneFactories& factories() {
    static SceneFactories table;
    return table;
}
}  // namespace

void ScreenManager::setSceneFactories(SceneFactories table) {
    factories() = std::move(table);
}

std::shared_ptr<eng::Scene> ScreenManager::make(const SceneFactories::Factory& factory) {
    if (!factory) {
        eng::Platform::instance().log("ScreenManager: no scene factory installed");
        return nullptr;
    }
    return factory();
}

std::shared_ptr<eng::Scene> ScreenManager::createScene() {
    auto scene = eng::Scene::create();
    // A layer that fails to initialise leaves the scene empty rather than null.
    if (auto layer = create()) scene->addChild(layer);
    return scene;
}

std::shared_ptr<ScreenManager> ScreenManager::create() {
    auto layer = std::make_shared<ScreenManager>();
    return layer->init() ? layer : nullptr;
}

bool ScreenManager::init() {
    return eng::Layer::init();
}

void ScreenManager::onSplash() {
    // Read at the title, they go up while it shows, not in the middle of the first scene change
    // whose pop-up shows them.
    auto& textures = eng::TextureCache::instance();
    textures.keepWhenRead(kPicturesOfEveryScreen);
    for (const auto& file : kPicturesOfEveryScreen) textures.addImage(file);
    goToScene(make(factories().splash));
}

void ScreenManager::goToScene(std::shared_ptr<eng::Scene> scene) {
    // The cache is trimmed even when the scene is null; the new scene, if any, is already built by
    // then.
    eng::TextureCache::instance().removeUnusedTextures();
    if (!scene) return;
    auto* director = eng::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(std::move(scene));
    else
        director->runWithScene(std::move(scene));
}

void ScreenManager::fadeTo(std::shared_ptr<eng::Scene> scene) {
    // On null nothing fades, but the gameplay methods have already set their globals and trimmed
    // the cache.
    if (!scene) return;
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(kFadeSeconds, scene));
}

void ScreenManager::enterGameplayScene() {
    auto& nav = GameState::live().nav;
    nav.indexScene = Navigation::kPastTitle;
    nav.LevelNumber = Navigation::kInLevels;
    eng::TextureCache::instance().removeUnusedTextures();
}

void ScreenManager::onPancake_Level1() {
    // A round starts from the title, which comes back when it ends: its pictures stay.
    if (GameState::live().nav.indexScene == Navigation::kOnTitle)
        eng::TextureCache::instance().keepPicturesInUse();
    enterGameplayScene();
    fadeTo(make(factories().pancakeLevel1));
}

void ScreenManager::onPancake_Level2() {
    enterGameplayScene();
    fadeTo(make(factories().pancakeLevel2));
}

void ScreenManager::onDecoration() {
    enterGameplayScene();
    fadeTo(make(factories().decoration));
}

// The photo screen shows the dish picture just saved: the texture cache stays as it is, but the
// decoration's pictures go once the fade has ended (the photo screen shows none of them).
void ScreenManager::onLastScreen() {
    eng::TextureCache::instance().dropPicturesInUseLater();
    fadeTo(make(factories().lastScreen));
}
