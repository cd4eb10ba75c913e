#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "alerts/Popup.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "game/GameState.h"
#include "promo/WebFeed.h"
#include "promo/WebScreen.h"

namespace eng {
class Button;
struct HttpResponse;
class Texture;
class Label;
class ScrollView;
}  // namespace eng

// The list of the publisher's other games: a panel with a scrolling grid of game boxes (icon and
// name); touching a box opens that game's store page. Built from memory once every icon of the
// feed has arrived; otherwise it fetches the more-games document and then the icons one after the
// other, and shows itself when the first icon is in. The title screen also keeps one far off
// screen at scale 0 as a preloader, so that later lists open from memory at once.
class RingAlert_MoreGame : public eng::Layer, public Popup, private ScreenScale {
  public:
    // Handed the state of the game it opens in (by default the live one).
    explicit RingAlert_MoreGame(GameState& state) : state(state) {}
    static std::shared_ptr<RingAlert_MoreGame> create(GameState& state = GameState::live());
    bool init() override;
    void onEnter() override;

    void onwebMoreApp(eng::Button* box);
    void onwebClose();
    void onwebCloseDelay();
    void TouchStatus(bool enabled);

    // The feed steps.
    void writeFileFromRequest(const eng::HttpResponse& response, const std::string& fileName);
    void loadDataWithRapidJson(const eng::HttpResponse& response);
    void getProfilePictureFromServer(const std::string& url);

    int iconCounter() const { return counter; }
    eng::Button* gameBox(int i) const { return inRange(i) ? boxes[i] : nullptr; }
    eng::Sprite* gameIcon(int i) const { return inRange(i) ? icons[i] : nullptr; }
    eng::Label* gameName(int i) const { return inRange(i) ? names[i] : nullptr; }
    eng::Sprite* getPanel() const { return panel; }
    eng::Sprite* getBackdrop() const { return backdrop; }
    eng::Layer* getConnectingOverlay() const { return connectingOverlay; }
    eng::Button* getCloseButton() const { return closeButton; }
    eng::Button* getUpperFrame() const { return upperFrame; }
    eng::ScrollView* getScrollView() const { return scrollView; }
    // The title's hidden preloader (scaled to 0 by the title screen).
    bool isPreloader() const { return getScale() == 0; }
    // A list the player sees, or its connecting overlay.
    bool isShown() const override;

  private:
    static bool inRange(int i) { return i >= 0 && i < kWebEntries; }
    int shownEntries() const;
    std::string nodeName(const std::string& name) const;
    std::weak_ptr<RingAlert_MoreGame> weakSelf();

    void addConnectingOverlay();
    void requestDocument();
    void onDocument(const eng::HttpResponse& response);
    void storeEntries(const std::vector<const WebFeed::Object*>& games);
    void buildList(bool fromMemory);
    void addGameBox(int i, float innerHeight, bool fromMemory);
    void addPanelButtons();
    void onIcon(const eng::HttpResponse& response);
    // Any picture is fitted to the icon's place in its box.
    static void setIcon(eng::Sprite& icon, const std::shared_ptr<eng::Texture>& texture);
    void showList();
    void runEntrance();
    void addTouchListener();
    void ignoreTouchesWhenPreloading();
    void closeAtOnce();
    void removeOnFirstFrame();

    WebScreen screen;
    eng::Sprite* backdrop = nullptr;
    eng::Sprite* panel = nullptr;
    eng::ScrollView* scrollView = nullptr;
    std::array<eng::Button*, kWebEntries> boxes{};
    std::array<eng::Sprite*, kWebEntries> icons{};
    std::array<eng::Label*, kWebEntries> names{};
    eng::Button* upperFrame = nullptr;
    eng::Button* closeButton = nullptr;
    eng::Layer* connectingOverlay = nullptr;
    int counter = 0;
    bool namedAsPreloader = false;
    std::shared_ptr<eng::EventListenerTouchAllAtOnce> touchListener;
    GameState& state;
};
