/*
 * Hands the screen manager a creation function for each of the five screens. The functions are
 * only named here, not called, so no scene is built yet.
 */
#include "app/SceneTable.h"

#include "game/ScreenManager.h"
#include "scenes/cooking/Pancake_Level1.h"
#include "scenes/cooking/Pancake_Level2.h"
#include "scenes/decoration/Decoration.h"
#include "scenes/decoration/LastScreen.h"
#include "scenes/title/Splash.h"

void SceneTable::install() {
    ScreenManager::setSceneFactories({
        .splash = Splash::createScene,
        .pancakeLevel1 = Pancake_Level1::createScene,
        .pancakeLevel2 = Pancake_Level2::createScene,
        .decoration = Decoration::createScene,
        .lastScreen = LastScreen::createScene,
    });
}
