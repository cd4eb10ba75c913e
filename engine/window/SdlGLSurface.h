#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GLView.h"

struct SDL_Window;

namespace eng {

class ScreenBlit;

// The GL ES 2.0 surface the game draws on: a desktop window (the mouse is finger 0) or, headless,
// SDL's offscreen video driver with an EGL context (Mesa llvmpipe where there is no GPU).
// Frames are drawn into a framebuffer of the visible size either way; the window shows it scaled
// to its drawable. Main thread only; its context is current after create().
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
    // The framebuffer a renderer draws frames into.
    unsigned framebuffer() const { return framebuffer_; }
    void makeCurrent();

    // Hands SDL's pending events to the director: the left mouse button as finger 0 (y flipped
    // to the bottom-left origin), Escape / AC Back / Backspace as a released Back key, a window
    // closed as Director::end(), minimised and restored as the two lifecycle calls.
    void pumpEvents();
    // Defaults: the Application's applicationDidEnterBackground / WillEnterForeground.
    void setLifecycleCallbacks(std::function<void()> toBackground,
                               std::function<void()> toForeground);

    // Shows the frame drawn (window); headless, waits until it is complete.
    void swap();
    // The current frame, RGBA, top row first.
    std::vector<unsigned char> readPixels() const;
    // PNG of the current frame (opaque). A relative path is taken in the writable directory.
    bool saveScreenshot(const std::string& path) const;

  private:
    SdlGLSurface(std::string name, Size size, bool headless);
    bool open(const Options& options, std::string* error);
    bool createFramebuffer(std::string* error);
    Vec2 toVisible(int windowX, int windowY) const;
    void onWindowEvent(unsigned char event);
    void enterBackground();
    void enterForeground();

    bool headless_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    unsigned framebuffer_ = 0, colorTexture_ = 0;
    std::unique_ptr<ScreenBlit> blit_;
    bool fingerDown_ = false;
    bool inBackground_ = false;
    std::function<void()> toBackground_, toForeground_;
};

}  // namespace eng
