#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "game/GameState.h"
#include "game/ScreenScale.h"
#include "scenes/common/SceneTraits.h"

class MyAds;

namespace eng {
class Menu;
class MenuItem;
class MenuItemImage;
}  // namespace eng

// The behaviour every screen of the game shares: the screen's scale factors (sx, sy, smin, smean),
// the common menu bar, the sound switch, home / more-games / rate buttons, the back key, touch
// gating while a pop-up is open, the praise voice, celebration particles, the hint arrow and
// delayed sounds. Each scene class derives from it and keeps these names.
class GameScene : public eng::Layer, public ScreenScale {
  public:
    bool init() override;

    // A new layer of type T, initialised, or none when its init fails.
    template <class T>
    static std::shared_ptr<T> makeLayer() {
        auto layer = std::make_shared<T>();
        return layer->init() ? layer : nullptr;
    }

    // Builds a scene holding one new layer of type T, named after the layer class.
    template <class T>
    static std::shared_ptr<eng::Scene> makeScene(const std::string& name) {
        auto scene = eng::Scene::create();
        scene->setName(name);
        if (auto layer = T::create()) scene->addChild(layer);
        return scene;
    }

    // The cooking and decoration scenes' menu bar.
    void addMenuItem(const MenuBarLayout& layout);
    void SoundChecking();
    void onMenu();
    void enableMenu();
    void onSound();
    void onHome();
    virtual void onMoreGame();
    void onRateUs();
    virtual void TouchStatus(bool enabled);
    virtual void checkSchedule();
    void onFeedBackSound();
    void DelayParticle(int kind, eng::Node* node, eng::Vec2 position);
    void ArrowMove(eng::Sprite* sprite, eng::Vec2 position, int degrees, int motion);
    virtual void DelaySound(int n);
    virtual void Next_Wait(int step) { (void)step; }
    // A pop-up is open over this screen (shown, on its way, or holding the screen's touches).
    bool popUpOpen() const;

    // A design point (768 x 1024 design area) on this screen, placed the way the screen places
    // its props: by default (x·sx, y·sy). Scenarios and tests write their points through it.
    virtual eng::Vec2 designPoint(eng::Vec2 design) const;
    // The cooking levels' table: the design area scaled by smin alone and centred across the
    // screen, so every prop, target, limit and hint keeps its place against the others on any
    // screen shape. On a portrait screen (sx <= sy) this is (x·sx, y·smin).
    eng::Vec2 tablePoint(eng::Vec2 design) const;
    // Off the table to the side, where tools wait and leave to: (x·sx, y·smin), always beyond
    // the table's edge when the table point is.
    eng::Vec2 offTablePoint(eng::Vec2 design) const { return {design.x * sx, design.y * smin}; }

    eng::Size visibleSize;
    eng::Vec2 origin;
    bool menuOpen = false;

  protected:
    // What a scene says about itself.
    virtual SoundVariant soundVariant() const { return SoundVariant::Gameplay; }
    virtual const DelaySoundTable& delaySounds() const;
    virtual const std::vector<ParticleKind>& particleKinds() const;
    virtual bool stopsEffectsOnHome() const { return true; }
    // The back key opens the exit alert only when this holds (default: the menu is enabled).
    virtual bool acceptsBackKey() const;
    virtual void beforeExitAlert() {}
    // A pop-up is about to take the touches: a finger on a tool will never be lifted for this
    // layer, so the scene lets go of what it holds now.
    virtual void letGoBeforePopUp() {}
    virtual void onNextLevel() {}

    virtual void onTouchesBegan(const std::vector<eng::Touch*>&) {}
    virtual void onTouchesMoved(const std::vector<eng::Touch*>&) {}
    virtual void onTouchesEnded(const std::vector<eng::Touch*>&) {}

    // Steps of init that scenes call in their own order.
    // The host's banner call, the interstitial to prepare, AdManage, then the banner layer.
    std::shared_ptr<MyAds> addBanner(const BannerRow& row);
    void addTouchListener();
    // The touches of the finger the scene follows (at most one), out of those of an event.
    std::vector<eng::Touch*> leadFinger(eng::TouchPhase phase,
                                        const std::vector<eng::Touch*>& touches);
    void addBackKeyListener();
    void scheduleCheck(float interval = 0);
    // An image menu item with one picture for both states, scaled by smin.
    std::shared_ptr<eng::MenuItemImage> makeButton(const std::string& picture,
                                                   const std::string& name,
                                                   std::function<void()> onTap);
    // The scene's menu of these items, at the origin and named; it becomes `menu`. The caller
    // adds it, or nothing when it could not be made.
    std::shared_ptr<eng::Menu> makeMenu(const std::vector<std::shared_ptr<eng::MenuItem>>& items,
                                        const std::string& name);
    void bounce(eng::Node* node, float to, float seconds);
    // A picture stretched over the whole screen: the design area's middle, scaled by sx and sy.
    eng::Sprite* addFullScreen(eng::Node* parent, const std::string& file, const std::string& name,
                               int z = 0);
    void setSoundPictures(const std::string& picture);
    void playButtonSound();
    void openExitAlert();
    void showNextButton();

    // The state of the game this screen runs in: the live one when the screen is made.
    GameState& state = GameState::live();
    std::shared_ptr<eng::EventListenerTouchAllAtOnce> touchListener;
    static constexpr int kNoFinger = -1;
    int leadFinger_ = kNoFinger;  // the finger the scene follows, or none
    eng::Menu* menu = nullptr;
    eng::MenuItemImage* menuToggle = nullptr;
    eng::MenuItemImage* soundButton = nullptr;
    eng::MenuItemImage* homeButton = nullptr;
    eng::MenuItemImage* moreGamesButton = nullptr;
    eng::MenuItemImage* nextButton = nullptr;
    MenuBarLayout bar{};
    eng::Sprite* background = nullptr;  // the backdrop; ribbons fall from its top edge
};
