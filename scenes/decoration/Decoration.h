#pragma once

#include <memory>

#include "app/GameScene.h"

// The decoration scene. For now it carries what every decoration-side scene shares (banner, menu
// bar with the next button, back key, pop-up polling); the plate and item lists come later.
class Decoration : public GameScene {
public:
    static std::shared_ptr<eng::Scene> createScene();
    static std::shared_ptr<Decoration> create();
    bool init() override;
    void Next_Wait(int step) override;
    void WaitToSaveFile();

    static const MenuBarLayout kMenuBar;
    static const BannerRow kBanner;

protected:
    const std::vector<ParticleKind>& particleKinds() const override;
    eng::Sprite* backgroundSprite() const override { return background; }
    void onNextLevel() override;

private:
    eng::Sprite* background = nullptr;
};
