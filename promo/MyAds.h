#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "game/GameState.h"

// The banner strip: nothing, the host's network banner, or one of three in-house banners for the
// publisher's other games, changing every 6 s. Decided afresh ten times a second from AdManage,
// connectivity and IsBannerShow; the rotation counters live in the game state, so the rotation
// carries across scenes.
class MyAds : public eng::Layer {
  public:
    // Handed the state of the game it opens in (by default the live one).
    explicit MyAds(GameState& state) : state(state) {}
    static std::shared_ptr<MyAds> create(GameState& state = GameState::live());
    bool init() override;
    void checkSchedule();
    // The upper edge of the strip, in the layer's coordinates (scenes keep their buttons above it).
    float stripTop() const { return block ? block->getBoundingBox().maxY() : 0; }

    static constexpr int kUpdatesPerBanner = 60;

  private:
    void computeScale();
    eng::Vec2 blockPosition() const;
    void setInHouseOpacity(unsigned char opacity);
    void rotate();
    void showOnly(int bannerNo);
    void onTouchesBegan(const std::vector<eng::Touch*>& touches);
    void onTouchesMoved(const std::vector<eng::Touch*>& touches);
    void onTouchesEnded(const std::vector<eng::Touch*>& touches);

    float sx = 1, sy = 1, smin = 1;
    bool landscape = false;
    eng::Sprite* block = nullptr;
    std::array<eng::Sprite*, 3> banners{};
    eng::Sprite* hitArea = nullptr;
    eng::Sprite* badge = nullptr;
    GameState& state;
};
