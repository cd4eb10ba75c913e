#pragma once

#include <memory>

#include "app/GameScene.h"

// The stove level. For now it carries what every cooking scene shares (banner, menu bar with the
// next button, back key, pop-up polling); its tasks come with the stove level's own work.
class Pancake_Level2 : public GameScene {
public:
    static std::shared_ptr<eng::Scene> createScene();
    static std::shared_ptr<Pancake_Level2> create();
    bool init() override;
    void Next_Wait(int step) override;

    static const MenuBarLayout kMenuBar;
    static const BannerRow kBanner;

protected:
    const std::vector<ParticleKind>& particleKinds() const override;
    eng::Sprite* backgroundSprite() const override { return background; }
    void onNextLevel() override;

private:
    eng::Sprite* background = nullptr;
};
