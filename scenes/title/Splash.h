#pragma once

#include <memory>

#include "app/GameScene.h"

// The title screen. For now: background, title, play button and its menu (sound, more games,
// rate, info) working at once; the loading screen and the entrance come with the title's own work.
class Splash : public GameScene {
public:
    static std::shared_ptr<eng::Scene> createScene();
    static std::shared_ptr<Splash> create();
    bool init() override;
    void Next_Wait(int step) override;
    void onSocial();
    void onRateUs();

    static const BannerRow kBanner;

protected:
    SoundVariant soundVariant() const override { return SoundVariant::Title; }
    bool acceptsBackKey() const override;
    void beforeExitAlert() override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;

private:
    void addSprites();
    void addTitleMenu();

    eng::Sprite* playButton = nullptr;
    eng::MenuItemImage* rateButton = nullptr;
    eng::MenuItemImage* infoButton = nullptr;
    bool playEnabled = true;
};
