#pragma once

#include <array>
#include <memory>
#include <vector>

#include "alerts/Popup.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "game/GameState.h"
#include "game/ScreenScale.h"

// The multipurpose pop-up: social links (kind 4), the exit question (51), the video offer (52)
// and the invisible loading transition between levels (199). The kind is read from AlertIndexEx
// once, while the layer is built; closing leaves the close signal (RingIndex) for the scene
// beneath.
class RingAlertExtra : public eng::Layer, public Popup, private ScreenScale {
  public:
    // Handed the state of the game it opens in (by default the live one).
    explicit RingAlertExtra(GameState& state) : state(state) {}
    static std::shared_ptr<RingAlertExtra> create(GameState& state = GameState::live());
    bool init() override;

    void TouchStatus(bool enabled);
    void DelaySound(int n);
    void closeRingAlertDelay(int step);
    void someDelayToSet();
    void updateLines();

    int kind() const { return kind_; }
    // The panels the player sees (not the invisible loading transition).
    bool isShown() const override;
    // Every kind holds the scene beneath while it is there, the loading transition too.
    bool isOpen() const override { return true; }

  private:
    void addBackdrop();
    void buildSocialLinks();
    void buildExit();
    void buildVideoOffer();
    void buildLoadingTransition();
    void addPanel(const std::string& picture, float startScale);
    eng::Sprite* addButton(const std::string& picture, eng::Vec2 at, const std::string& name);
    void runPopEntrance();

    void onTouchesBegan(const std::vector<eng::Touch*>& touches);
    void touchSocialLinks(eng::Vec2 inPanel);
    void touchExit(eng::Vec2 inPanel);
    void touchVideoOffer(eng::Vec2 inPanel);
    bool hits(eng::Sprite* button, eng::Vec2 inPanel) const;
    void closeAfterQuarterSecond();
    bool closeButtonTapped(eng::Vec2 inPanel);
    void playButtonSound();

    int kind_ = 0;
    eng::Size visibleSize;
    eng::Vec2 origin;
    eng::Sprite* backdrop = nullptr;
    eng::Sprite* panel = nullptr;
    eng::Sprite* closeButton = nullptr;
    eng::Sprite* secondButton = nullptr;
    eng::Sprite* thirdButton = nullptr;
    std::array<eng::Sprite*, 4> socialButtons{};
    std::shared_ptr<eng::EventListenerTouchAllAtOnce> touchListener;
    GameState& state;
};
