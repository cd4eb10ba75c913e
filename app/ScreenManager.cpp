/*
 * Builds the next scene and gives it to the director, either directly or inside a fade. The
 * cooking and decoration screens call enterGameplayScene before they create their scene, so the
 * scene's setup already sees indexScene and LevelNumber at 1. Keep that order when adding a
 * screen.
 */
#include "app/ScreenManager.h"

#include "app/GameState.h"
#include "engine/Director.h"
#include "engine/TextureCache.h"
#include "engine/TransitionScene.h"
#include "scenes/cooking/Pancake_Level1.h"
#include "scenes/cooking/Pancake_Level2.h"
#include "scenes/decoration/Decoration.h"
#include "scenes/decoration/LastScreen.h"
#include "scenes/title/Splash.h"

std::shared_ptr<eng::Scene> ScreenManager::createScene() {
    auto scene = eng::Scene::create();
    if (auto layer = create()) scene->addChild(layer);
    return scene;
}

// init is a separate step after construction and can fail. The result is then null, and
// createScene returns a scene without the layer.
std::shared_ptr<ScreenManager> ScreenManager::create() {
    auto layer = std::make_shared<ScreenManager>();
    return layer->init() ? layer : nullptr;
}

bool ScreenManager::init() {
    return eng::Layer::init();
}

void ScreenManager::onSplash() {
    goToScene(Splash::createScene());
}

// The textures are cleared even when the scene is null. By then the caller has already built the
// new scene.
void ScreenManager::goToScene(std::shared_ptr<eng::Scene> scene) {
    eng::TextureCache::instance().removeUnusedTextures();
    if (!scene) return;
    auto* director = eng::Director::getInstance();
    // The first scene of a run has nothing to replace, so it starts the director instead.
    if (director->getRunningScene())
        director->replaceScene(std::move(scene));
    else
        director->runWithScene(std::move(scene));
}

void ScreenManager::fadeTo(std::shared_ptr<eng::Scene> scene) {
    // A scene that could not be created leaves the current one running.
    if (!scene) return;
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(kFadeSeconds, scene));
}

void ScreenManager::enterGameplayScene() {
    indexScene = 1;
    LevelNumber = 1;
    eng::TextureCache::instance().removeUnusedTextures();
}

void ScreenManager::onPancake_Level1() {
    enterGameplayScene();
    fadeTo(Pancake_Level1::createScene());
}

void ScreenManager::onPancake_Level2() {
    enterGameplayScene();
    fadeTo(Pancake_Level2::createScene());
}

void ScreenManager::onDecoration() {
    enterGameplayScene();
    fadeTo(Decoration::createScene());
}

// The photo screen shows the dish picture just saved: the texture cache stays as it is.
void ScreenManager::onLastScreen() {
    fadeTo(LastScreen::createScene());
}
