#pragma once

#include <memory>

#include "scenes/common/SceneOf.h"

namespace eng {
struct HttpResponse;
class ProgressTimer;
}  // namespace eng

// The title screen: a loading screen with a 10 s clock, then the title and the food pieces fly in
// and the play button wakes up 4 s later. Online it also opens the title poster, preloads the
// more-games list and shows the publisher's newest game.
class Splash : public SceneOf<Splash> {
  public:
    static constexpr const char* kName = "Splash";
    bool init() override;

    void addMenuItem();
    void Generatebird();
    void updateLines();
    void PlayEnable();
    void ForMoreAlert();
    void requestNewGameIconWeb();
    void checkSchedule() override;
    // Touches come back only while no pop-up is open over the title and play has not been tapped.
    void TouchStatus(bool enabled) override;
    void Next_Wait(int step) override;
    void onMoreGame() override;
    void onRateUs();
    void onSocial();

    bool isPlayEnabled() const { return playEnabled; }
    int progressCounter() const { return counter; }

    static const SceneTables kTables;
    static constexpr int kTicksToLoad = 1000;

  protected:
    SoundVariant soundVariant() const override { return SoundVariant::Title; }
    bool acceptsBackKey() const override;
    void beforeExitAlert() override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;

  private:
    void addSprites();
    void runLoadingSoundTrack();
    void runEntrance();
    std::shared_ptr<eng::Action> rocking() const;
    void onSingleGame(const eng::HttpResponse& response);
    void onNewGameIcon(const eng::HttpResponse& response);

    eng::Sprite* title = nullptr;
    eng::Sprite* titlePiece1 = nullptr;
    eng::Sprite* titlePiece2 = nullptr;
    eng::Sprite* foods[4] = {};
    eng::Sprite* playButton = nullptr;
    eng::MenuItemImage* rateButton = nullptr;
    eng::MenuItemImage* infoButton = nullptr;
    eng::Layer* loadingLayer = nullptr;
    eng::ProgressTimer* progressBar = nullptr;
    eng::Sprite* newGameFrame = nullptr;
    eng::Sprite* newGameIcon = nullptr;
    eng::Vec2 touchPoint;
    eng::Vec2 iconPlace;
    int counter = 0;
    double percentage = 0;
    bool playEnabled = false;
    bool playTapped = false;
};
