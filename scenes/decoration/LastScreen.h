#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scenes/common/SceneOf.h"
#include "scenes/decoration/DishPicture.h"

namespace eng {
class RenderTexture;
class Texture;
}  // namespace eng

// The final photo screen: the picture of the dish saved by the decoration scene, inside a white
// frame that spins in, with more-games, home, share and rate buttons. Sharing renders the framed
// screen into the same picture file and hands it to the host once the file is in place. Left only
// through home.
class LastScreen : public SceneOf<LastScreen> {
  public:
    static constexpr const char* kName = "LastScreen";
    bool init() override;

    void CallIntertial();
    void onHome();
    void onFacebook();
    void onSaveToGallery();
    void GenerateImage(std::function<void(bool written)> done = {});
    void enableShare();
    void DelayTask(int task);
    void Next_Wait(int step) override;
    // Also draws the shared picture ahead once the screen rests.
    void checkSchedule() override;

    static const SceneTables kTables;
    static inline const std::string kPictureFile = DishPicture::kFile;
    static constexpr float kCallIntertialDelay = 0.8f;
    static constexpr float kCheckInterval = 0.5f;
    static constexpr float kSpinSeconds = 0.5f;
    static constexpr float kPulseSeconds = 0.2f;
    static constexpr float kShareDelay = 0.01f;
    static constexpr float kPrepareShareDelay = 1.0f;  // after the fade and the spin

  protected:
    SoundVariant soundVariant() const override { return SoundVariant::Photo; }
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;

  private:
    void addBackground();
    void addFrame();
    void addPhotoTitle();
    void addPhotoMenu();
    void fitPhotoToWindow(eng::Size window);
    std::shared_ptr<eng::Texture> loadPicture();
    struct ShareRequest {
        bool delayPassed = false;
        int written = -1;  // -1 while the picture is being written
    };
    void shareWhenReady(const ShareRequest& request);
    void prepareSharedPicture();
    // Begins the shared picture's drawing of `scene` (the caller ends it).
    void drawSharedPicture(eng::Node& scene);
    std::weak_ptr<LastScreen> weakSelf();

    eng::Sprite* frame = nullptr;
    eng::Sprite* photo = nullptr;
    std::shared_ptr<eng::RenderTexture> drawnPicture;   // holds the picture the photo shows
    std::shared_ptr<eng::RenderTexture> sharedPicture;  // what a share draws into
    eng::MenuItemImage* shareButton = nullptr;
    eng::MenuItemImage* rateButton = nullptr;
    eng::Vec2 touchPoint;
};
