#pragma once

#include <memory>
#include <string>
#include <vector>

#include "alerts/PopUps.h"
#include "alerts/Popup.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "game/GameState.h"
#include "promo/WebScreen.h"

namespace eng {
class Button;
struct HttpResponse;
class Texture;
}  // namespace eng

// The publisher's full-screen game poster over a scene, in two kinds read from AlertIndex while
// the layer is built: the title poster (201) fetches the banner document, shows the poster of
// this start's turn (downloaded, or the file saved by an earlier start when its link is
// unchanged), opens the advertised game when touched and moves the turn on when closed; the
// cached poster (202) shows the file of the poster closed last and only offers its close button.
// Both hand the scene its touches back through the close signal (RingIndex).
class RingAlert : public eng::Layer, public Popup, private ScreenScale {
  public:
    static constexpr int kTitlePoster = PopUps::kTitlePoster;
    static constexpr int kCachedPoster = PopUps::kCachedPoster;
    static constexpr int kTurns = 5;

    // Handed the state of the game it opens in (by default the live one).
    explicit RingAlert(GameState& state) : state(state) {}
    static std::shared_ptr<RingAlert> create(GameState& state = GameState::live());
    bool init() override;

    void onwebClose();
    void onwebCloseDelay();
    void generatePosterImage();
    void TouchStatus(bool enabled);
    bool isShown() const override { return poster && poster->isVisible(); }
    // Also while its picture waits for another pop-up to close; the cached poster holds the
    // photo screen for as long as it is there, also when it finds nothing to show and leaves.
    bool isOpen() const override {
        return isShown() || waitingPicture != nullptr || kind_ == kCachedPoster;
    }

    // The feed steps.
    void getProfilePictureFromServer(const std::string& url);
    void writeFileFromRequest(const eng::HttpResponse& response, const std::string& fileName);
    void loadDataWithRapidJson(const eng::HttpResponse& response);

    int kind() const { return kind_; }
    int turn() const { return turn_; }
    eng::Sprite* getPoster() const { return poster; }
    eng::Sprite* getBackdrop() const { return backdrop; }
    eng::Button* getCloseButton() const { return closeButton; }

    static std::string posterFileName(int turn);

  private:
    eng::Vec2 stop(int index) const;
    eng::Vec2 startPosition() const;

    void buildTitlePoster();
    void buildCachedPoster();
    void addPoster();
    void addTouchListener();
    void requestBannerDocument();
    void onBannerDocument(const eng::HttpResponse& response);
    void onPosterPicture(const eng::HttpResponse& response);
    std::shared_ptr<eng::Texture> readSavedPoster(int turn) const;
    // A downloaded picture is saved after its entrance; a saved one is shown as it is.
    enum class Picture { Downloaded, Saved };
    void showPoster(std::shared_ptr<eng::Texture> texture, Picture picture);
    void showWaitingPoster();
    float fittedScale(float scale) const;
    void placeCloseButton();
    void closeAtOnce();
    void removeOnFirstFrame();
    void onTouchesBegan(const std::vector<eng::Touch*>& touches);
    void onTouchesMoved(const std::vector<eng::Touch*>& touches);
    std::weak_ptr<RingAlert> weakSelf();

    int kind_ = 0;
    int turn_ = 0;
    WebScreen screen;
    eng::Sprite* poster = nullptr;
    eng::Button* closeButton = nullptr;
    eng::Sprite* backdrop = nullptr;
    float restingScale = 1;
    bool savePending = false;
    int savedOrientation = 0;  // the orientation of the picture handed to the writer, or 0
    std::shared_ptr<eng::Texture> waitingPicture;  // arrived while another pop-up was open
    Picture waitingKind = Picture::Downloaded;
    std::shared_ptr<eng::EventListenerTouchAllAtOnce> touchListener;
    GameState& state;
};
