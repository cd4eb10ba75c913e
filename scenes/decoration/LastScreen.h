#pragma once

#include <memory>

#include "app/GameScene.h"

// The final photo screen: the framed picture of the dish with more-games, home, share and rate
// buttons. For now it shows the frame and offers home; sharing comes with the dish picture.
class LastScreen : public GameScene {
public:
    static std::shared_ptr<eng::Scene> createScene();
    static std::shared_ptr<LastScreen> create();
    bool init() override;
    void CallIntertial();
    void checkSchedule() override;
    void Next_Wait(int step) override;

    static const BannerRow kBanner;

protected:
    SoundVariant soundVariant() const override { return SoundVariant::Photo; }
    bool stopsEffectsOnHome() const override { return false; }
    bool acceptsBackKey() const override { return false; }

private:
    void addFrame();
    void addPhotoMenu();
};
