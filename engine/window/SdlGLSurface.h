#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GLView.h"
#include "engine/window/Letterbox.h"
#include "engine/window/PointerInput.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

class MessageBoxPopup;
class ScreenBlit;

// The GL ES 2.0 surface the game draws on: a desktop window (the mouse is finger 0, touch
// screens give their own fingers) or, headless, SDL's offscreen video driver with an EGL context
// (Mesa llvmpipe where there is no GPU).
//
// The visible size never changes once open. The window can be resized and made fullscreen; the
// frame then keeps its aspect, scaled to fit with black bars, and pointer positions go through the
// same transform. While the window shows the frame pixel for pixel, frames are drawn straight into
// its framebuffer; otherwise (scaled, headless, or a copy asked for) into an offscreen framebuffer
// of the visible size that is scaled into the window when shown. Main thread only; its context is
// current after create().
class SdlGLSurface : public GLView {
  public:
    struct Options {
        bool headless = false;
        // Visible size in pixels; empty: 768x1024 headless, the largest 3:4 portrait window
        // that fits the screen otherwise.
        std::optional<Size> size;
        std::string title = "Pancake";
    };
    // Null, with the reason in `error`, when no window or GL ES 2 context can be made.
    static std::shared_ptr<SdlGLSurface> create(const Options& options,
                                                std::string* error = nullptr);
    // "WxH" (both positive) as a size; empty otherwise.
    static std::optional<Size> parseSize(const std::string& text);
    ~SdlGLSurface() override;
    SdlGLSurface(const SdlGLSurface&) = delete;
    SdlGLSurface& operator=(const SdlGLSurface&) = delete;

    bool isHeadless() const { return headless_; }
    // The framebuffer a renderer draws frames into now: 0 (the window's own) or the offscreen
    // one. It changes with the window's size; the listener hears every change.
    unsigned framebuffer() const { return drawsDirect_ ? 0 : framebuffer_; }
    void setFramebufferListener(std::function<void(unsigned)> listener);
    // Keeps frames in the offscreen framebuffer even when the window could take them directly,
    // so readPixels() works after swap() (screenshots in a window).
    void setKeepsFrameCopy(bool keeps);
    // Where the frame lies in the window now.
    const Letterbox& placement() const { return placement_; }
    void makeCurrent();

    // Hands SDL's pending events to the director: the left mouse button as finger 0, touch
    // fingers with ids of their own (the mouse events SDL makes up from touches are dropped),
    // both in visible pixels with the origin at the bottom left; Escape / AC Back / Backspace as
    // a released Back key; F11 and Alt+Enter toggle fullscreen; a window closed as
    // Director::end(), minimised and restored (and a phone's "will enter background" and "did
    // enter foreground") as the two lifecycle calls.
    void pumpEvents();
    // Returns once an event is pending (it stays queued for pumpEvents) or after `seconds`.
    void waitForEvents(double seconds);
    // Defaults: the Application's applicationDidEnterBackground / WillEnterForeground.
    void setLifecycleCallbacks(std::function<void()> toBackground,
                               std::function<void()> toForeground);
    // A phone's SDL may come back from the background with a new GL context (the old one was
    // lost, SDL_RENDER_DEVICE_RESET): `lost` runs first, while nothing is made in the new context
    // yet (so whatever named the old context's objects goes first), then the surface makes its
    // own objects again and `renewed` runs (a new renderer).
    void setContextResetListeners(std::function<void()> lost, std::function<void()> renewed);
    void toggleFullscreen();
    bool isFullscreen() const;
    // A picture file as the window's icon (scaled to 64x64). False when it cannot be read.
    bool setIcon(const std::string& pictureFile);

    // Shows a message box over the game, as a phone does, without stopping it: while it is up
    // the pointer and the back key are its own (touches the game holds are let go), OK or the
    // back key closes it; messages that come meanwhile wait their turn. Drawn in the director's
    // overlay (one is made when there is none).
    void showMessageBox(const std::string& title, const std::string& message);
    void setMessageBoxFont(std::string fontFile) { messageBoxFont_ = std::move(fontFile); }
    // Null while none is up.
    const MessageBoxPopup* messageBox() const { return messageBox_.get(); }

    // Shows the frame drawn (window); headless, waits until it is complete.
    void swap() override;
    // Puts the frame into the window's back buffer (bars and the scaled copy when it was drawn
    // offscreen); swap() does this first.
    void composeIntoWindow();
    int framesShown() const { return framesShown_; }
    // The frame the window shows stays up: nothing was drawn since it was shown. The window
    // keeps its picture without a swap (a swap would show a back buffer never drawn).
    void showAgain() { ++framesRepeated_; }
    int framesRepeated() const { return framesRepeated_; }
    // True once after the window lost or moved its picture (exposed, resized, restored): the
    // next frame must be drawn in full.
    bool takeRedrawRequest() {
        bool asked = redrawRequested_;
        redrawRequested_ = false;
        return asked;
    }
    // The current frame, RGBA, top row first. Drawn straight into the window, it can be read only
    // between drawing and swap().
    std::vector<unsigned char> readPixels() const;
    // The window's back buffer at its drawable size, RGBA, top row first.
    std::vector<unsigned char> readWindowPixels() const;
    // PNG of the current frame (opaque). A relative path is taken in the writable directory.
    bool saveScreenshot(const std::string& path) const;

  private:
    SdlGLSurface(std::string name, Size size, bool headless);
    bool open(const Options& options, std::string* error);
    bool createFramebuffer(std::string* error);
    // Follows the window's drawable size: placement and where frames are drawn.
    void updatePlacement();
    Vec2 windowToDrawable(int windowX, int windowY) const;
    void onMouse(const SDL_Event& e);
    void onFinger(const SDL_Event& e);
    // True when a message box took the pointer event (a press only counts on the picture).
    bool pointerToMessageBox(bool down, bool up, Vec2 drawable);
    void showNextMessage();
    void closeMessageBox();
    void onKeyDown(const SDL_Event& e);
    void onWindowEvent(unsigned char event);
    void enterBackground();
    void enterForeground();
    void contextReset();

    bool headless_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    unsigned framebuffer_ = 0, colorTexture_ = 0;
    std::unique_ptr<ScreenBlit> blit_;
    bool keepsFrameCopy_ = false;
    bool drawsDirect_ = false;
    Letterbox placement_;
    std::function<void(unsigned)> framebufferListener_;
    int framesShown_ = 0;
    int framesRepeated_ = 0;
    bool redrawRequested_ = false;
    PointerInput pointer_;
    std::string messageBoxFont_;
    std::shared_ptr<MessageBoxPopup> messageBox_;
    std::deque<std::pair<std::string, std::string>> waitingMessages_;
    bool okPressed_ = false;
    bool inBackground_ = false;
    std::function<void()> toBackground_, toForeground_;
    std::function<void()> contextLost_, contextRenewed_;
};

}  // namespace eng
