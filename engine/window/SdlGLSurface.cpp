/*
 * Owns the SDL window, its GL ES 2 context and the texture-backed framebuffer that holds a frame
 * of fixed size. open() builds these in a strict order, and the destructor undoes as much of it as
 * was done. pumpEvents() turns SDL events into touches, keys and lifecycle calls, and swap()
 * copies the frame into the window inside its letterbox. placement_ is shared by both sides: it
 * says where the picture is drawn and how pointer positions map back to it, so updatePlacement()
 * must follow a change of size. While a message box is up, it takes the pointer before the game
 * does.
 */
#include "engine/window/SdlGLSurface.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Image.h"
#include "engine/Platform.h"
#include "engine/window/MessageBoxPopup.h"
#include "engine/window/ScreenBlit.h"

namespace eng {
namespace {

constexpr Size kHeadlessSize{768, 1024};
// Over everything else in the overlay.
constexpr int kMessageBoxZ = 10000;
// Share of the screen's usable area a default window takes.
constexpr float kScreenShare = 0.9f;

// SDL_GetError() holds the latest SDL error, so call this right after the failing call, before
// another SDL call can replace the text.
void fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
}

// The largest 3:4 portrait window that fits the usable area of the first display.
Size portraitWindowSize() {
    SDL_Rect usable{0, 0, 768, 1024};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return kHeadlessSize;
    // Rounding the height down to a multiple of 4 makes the 3:4 width exact. A usable area of 1366
    // x 738 gives 664 high and 498 wide. One of 502 x 1005 gives 904 and 678 at first, which is
    // wider than the 450 allowed, so it becomes 450 x 600.
    int h = static_cast<int>(usable.h * kScreenShare) / 4 * 4;
    int w = h / 4 * 3;
    int maxW = static_cast<int>(usable.w * kScreenShare) / 3 * 3;
    if (w > maxW) {
        w = maxW;
        h = w / 3 * 4;
    }
    return {static_cast<float>(w), static_cast<float>(h)};
}

#ifdef __ANDROID__
// A phone's window is its whole screen, in the screen's own pixels.
Size wholeScreenSize() {
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) != 0) return kHeadlessSize;
    return {static_cast<float>(mode.w), static_cast<float>(mode.h)};
}
#endif

// Mesa's software rasteriser builds every frame's binned draws in heap memory and frees them at
// the end of the frame. With glibc's default trim threshold the top of the heap then goes back to
// the system each frame and is faulted in again on the next: a frame of 300 texture changes took
// about 5 times as long. Keeping freed memory for reuse avoids it.
void keepFreedHeapForReuse() {
#if defined(__GLIBC__)
    // Up to 64 MiB may lie free at the top of the heap before it is trimmed, and the heap grows by
    // 16 MiB more than was asked for. The settings hold for the whole process, not just for this
    // surface.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
#endif
}

bool isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_AC_BACK || key == SDLK_BACKSPACE;
}

}  // namespace

std::optional<Size> SdlGLSurface::parseSize(const std::string& text) {
    int w = 0, h = 0;
    char rest = 0;
    // The trailing %c catches leftovers: "768x1024" fills two fields and passes, "768x1024p" fills
    // three and "768" one, and both of those are refused.
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &rest) != 2) return std::nullopt;
    if (w <= 0 || h <= 0) return std::nullopt;
    return Size(static_cast<float>(w), static_cast<float>(h));
}

std::shared_ptr<SdlGLSurface> SdlGLSurface::create(const Options& options, std::string* error) {
    std::shared_ptr<SdlGLSurface> surface(
        new SdlGLSurface(options.title, options.size.value_or(kHeadlessSize), options.headless));
    // When opening fails half way, dropping the pointer runs the destructor, which releases
    // whatever was already made.
    if (!surface->open(options, error)) return nullptr;
    return surface;
}

SdlGLSurface::SdlGLSurface(std::string name, Size size, bool headless)
    : GLView(std::move(name), size),
      headless_(headless),
      pointer_([](TouchPhase phase, int id, Vec2 at) {
          Director::getInstance()->queueTouch(phase, id, at);
      }) {}

SdlGLSurface::~SdlGLSurface() {
    if (context_) {
        // GL objects are deleted in the current context, so this one is made current first. The
        // order below is the reverse of open(): GL objects, context, window, video. Each step
        // checks its handle because open() may have stopped early.
        SDL_GL_MakeCurrent(window_, context_);
        blit_.reset();
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        if (colorTexture_) glDeleteTextures(1, &colorTexture_);
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlGLSurface::open(const Options& options, std::string* error) {
    keepFreedHeapForReuse();
    // The driver is chosen when video starts, so this must come first. Headless overrides any
    // SDL_VIDEODRIVER of the environment; a window takes the environment's or SDL's choice.
    if (headless_)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fail(error, "SDL video");
        return false;
    }
    // Set only after a successful start, so that the destructor's SDL_QuitSubSystem matches
    // exactly one SDL_InitSubSystem.
    videoStarted_ = true;
    // If video was already running, SDL_InitSubSystem merely counts one more user and keeps the
    // old driver, hint or not. The driver in use is therefore checked here.
    if (headless_ && std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") != 0) {
        if (error)
            *error = std::string("headless needs the offscreen driver, SDL runs ") +
                     SDL_GetCurrentVideoDriver();
        return false;
    }
#ifdef __ANDROID__
    if (!headless_ && !options.size) setFrameSize(wholeScreenSize());
    constexpr Uint32 kWindowFlags = Uint32(SDL_WINDOW_FULLSCREEN);
#else
    // Screen queries need video to be running, so the default size can be worked out no earlier
    // than this. It replaces the headless size the constructor was given, and must be set before
    // the window and framebuffer read it.
    if (!headless_ && !options.size) setFrameSize(portraitWindowSize());
    constexpr Uint32 kWindowFlags = Uint32(SDL_WINDOW_RESIZABLE);
#endif

    // SDL uses these attributes when it creates the window and the context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Size size = getFrameSize();
    Uint32 flags = SDL_WINDOW_OPENGL |
                   (headless_ ? Uint32(SDL_WINDOW_HIDDEN) : SDL_WINDOW_SHOWN | kWindowFlags);
    window_ =
        SDL_CreateWindow(getViewName().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         static_cast<int>(size.width), static_cast<int>(size.height), flags);
    if (!window_) {
        fail(error, "window");
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        fail(error, "GL ES 2 context");
        return false;
    }
    // Without a display there is nothing to synchronise with, so headless swaps do not wait; a
    // window asks for one screen refresh per swap.
    SDL_GL_SetSwapInterval(headless_ ? 0 : 1);
    if (!createFramebuffer(error)) return false;
    if (!headless_) {
        blit_ = ScreenBlit::create();
        if (!blit_) {
            if (error) *error = "the window's copy shader does not build";
            return false;
        }
        // Touches come as fingers; the mouse SDL would make of them is dropped anyway.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    }
    // Needs the window for its drawable size. From here on placement_ is valid for drawing and for
    // pointer positions.
    updatePlacement();
    return true;
}

// Makes the colour texture and framebuffer at the frame's size, whatever size the window has, and
// leaves the new framebuffer bound. Needs a current context. On failure the names stay in the
// members for the destructor to delete.
bool SdlGLSurface::createFramebuffer(std::string* error) {
    Size size = getFrameSize();
    glGenTextures(1, &colorTexture_);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GL ES 2 samples a texture whose sides are not powers of two only with clamped edges and no
    // mipmaps; with the default repeat wrap the copy into the window would come out black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(size.width),
                 static_cast<GLsizei>(size.height), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        if (error) *error = "the frame's framebuffer is incomplete";
        return false;
    }
    // The texture was allocated without data, so its pixels are undefined until this clear.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

void SdlGLSurface::makeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}

void SdlGLSurface::setLifecycleCallbacks(std::function<void()> toBackground,
                                         std::function<void()> toForeground) {
    toBackground_ = std::move(toBackground);
    toForeground_ = std::move(toForeground);
}

void SdlGLSurface::setFramebufferListener(std::function<void(unsigned)> listener) {
    framebufferListener_ = std::move(listener);
}

void SdlGLSurface::setContextResetListeners(std::function<void()> lost,
                                            std::function<void()> renewed) {
    contextLost_ = std::move(lost);
    contextRenewed_ = std::move(renewed);
}

void SdlGLSurface::contextReset() {
    // Called before any handle changes, while the members still carry the old names.
    if (contextLost_) contextLost_();
    // SDL made the new context and made it current; the old one and its objects are gone.
    if (SDL_GLContext current = SDL_GL_GetCurrentContext()) context_ = current;
    // Zeroed without glDelete calls: the old names mean nothing in the new context, where the same
    // numbers may soon belong to other objects.
    framebuffer_ = colorTexture_ = 0;
    blit_.reset();
    std::string error;
    if (!createFramebuffer(&error)) Platform::instance().log("GL context lost: %s", error.c_str());
    if (!headless_) blit_ = ScreenBlit::create();
    // updatePlacement() tells the listener only when direct drawing switches on or off, so the new
    // framebuffer has to be announced here. This comes before contextRenewed_, so that listener
    // runs with the target already known.
    if (framebufferListener_) framebufferListener_(framebuffer());
    if (contextRenewed_) contextRenewed_();
}

// Keeping a copy rules out drawing straight into the window, so the choice is made again at once.
void SdlGLSurface::setKeepsFrameCopy(bool keeps) {
    keepsFrameCopy_ = keeps;
    updatePlacement();
}

void SdlGLSurface::updatePlacement() {
    Size frame = getFrameSize();
    int w = static_cast<int>(frame.width), h = static_cast<int>(frame.height);
    // The drawable can have more pixels than the window has units on a high-density screen, so its
    // size is asked for separately. Headless, the drawable is the frame itself.
    if (!headless_) SDL_GL_GetDrawableSize(window_, &w, &h);
    placement_ = Letterbox::fit(frame, w, h);
    // The texture can be skipped only when the frame fills the drawable pixel for pixel and no
    // copy is wanted. A 768 x 1024 frame in a 768 x 1024 drawable qualifies; in one of 1536 x 2048
    // it has to be scaled and goes through the texture.
    bool direct = !headless_ && !keepsFrameCopy_ && placement_.isExact();
    if (direct == drawsDirect_) return;
    drawsDirect_ = direct;
    if (framebufferListener_) framebufferListener_(framebuffer());
}

// Mouse events count in window units, the letterbox in drawable pixels. With a window 400 wide and
// a drawable 800 wide, x = 100 becomes 100 * 800 / 400 = 200. A zero window size is raised to 1 to
// avoid dividing by zero.
Vec2 SdlGLSurface::windowToDrawable(int windowX, int windowY) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(windowX) * static_cast<float>(placement_.drawableWidth) /
                static_cast<float>(std::max(w, 1)),
            static_cast<float>(windowY) * static_cast<float>(placement_.drawableHeight) /
                static_cast<float>(std::max(h, 1))};
}

void SdlGLSurface::pumpEvents() {
    Director* director = Director::getInstance();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // The rest of the queue is still handled after this; the frame loop looks at
                // isEnded() once pumping is done.
                director->end();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
                onMouse(e);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                onFinger(e);
                break;
            case SDL_KEYDOWN:
                onKeyDown(e);
                break;
            case SDL_KEYUP:
                if (!isBackKey(e.key.keysym.sym)) break;
                // The back key closes a message box, as on a phone, and goes no further.
                if (messageBox_)
                    closeMessageBox();
                else
                    director->queueKey(false, KeyCode::Back);
                break;
            case SDL_WINDOWEVENT:
                onWindowEvent(e.window.event);
                break;
            // A phone's SDL takes the GL context away after the "did enter" of the background
            // and gives it back before the "did enter" of the foreground: the loop stops (and
            // render targets are read back) while the context is still there.
            case SDL_APP_WILLENTERBACKGROUND:
                enterBackground();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                enterForeground();
                break;
            case SDL_RENDER_DEVICE_RESET:
                contextReset();
                break;
            default:
                break;
        }
    }
    // Run after each batch as well, which catches a change of drawable size that no handled event
    // announced.
    updatePlacement();
}

void SdlGLSurface::waitForEvents(double seconds) {
    // A null event leaves what arrived in the queue for pumpEvents(). Milliseconds are rounded up,
    // so 0.0125 s waits 13 ms, and at least 1 is used because a timeout of 0 would return at once.
    SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(std::ceil(seconds * 1000))));
}

void SdlGLSurface::onMouse(const SDL_Event& e) {
    bool motion = e.type == SDL_MOUSEMOTION;
    // A touch screen's own fingers arrive as finger events.
    if ((motion ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID) return;
    if (!motion && e.button.button != SDL_BUTTON_LEFT) return;
    Vec2 at = motion ? windowToDrawable(e.motion.x, e.motion.y)
                     : windowToDrawable(e.button.x, e.button.y);
    bool down = e.type == SDL_MOUSEBUTTONDOWN, up = e.type == SDL_MOUSEBUTTONUP;
    // The box is asked before pointer_, so while it is up the game sees no press, move or release.
    if (pointerToMessageBox(down, up, at)) return;
    if (down)
        pointer_.mouseDown(at, placement_);
    else if (up)
        pointer_.mouseUp(at, placement_);
    else
        pointer_.mouseMoved(at, placement_);
}

void SdlGLSurface::onFinger(const SDL_Event& e) {
    // The touches SDL makes up from the mouse: the mouse already came as finger 0.
    if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
    // SDL gives finger positions as fractions of the window, so 0.5 across a drawable of 800
    // pixels is 400. No window size is involved, unlike for the mouse.
    Vec2 at{e.tfinger.x * static_cast<float>(placement_.drawableWidth),
            e.tfinger.y * static_cast<float>(placement_.drawableHeight)};
    bool down = e.type == SDL_FINGERDOWN, up = e.type == SDL_FINGERUP;
    if (pointerToMessageBox(down, up, at)) return;
    auto finger = static_cast<long long>(e.tfinger.fingerId);
    if (down)
        pointer_.fingerDown(finger, at, placement_);
    else if (up)
        pointer_.fingerUp(finger, at, placement_);
    else
        pointer_.fingerMoved(finger, at, placement_);
}

// Answers whether the box took the event, which is true for any pointer event while one is up,
// even far from OK. The release that closes the box also counts as taken, so the game never gets
// an end without a beginning.
bool SdlGLSurface::pointerToMessageBox(bool down, bool up, Vec2 drawable) {
    if (!messageBox_) return false;
    Vec2 at = placement_.toFrame(drawable);
    // Like a button: pressed on OK and let go on OK.
    if (down) okPressed_ = placement_.contains(drawable) && messageBox_->okButtonContains(at);
    if (up) {
        bool close = okPressed_ && messageBox_->okButtonContains(at);
        okPressed_ = false;
        // This may put up the next waiting message, so messageBox_ can be null or a different box
        // afterwards.
        if (close) closeMessageBox();
    }
    return true;
}

void SdlGLSurface::showMessageBox(const std::string& title, const std::string& message) {
    // Messages are shown one at a time in the order they came; one that arrives while a box is up
    // waits for closeMessageBox().
    waitingMessages_.emplace_back(title, message);
    if (!messageBox_) showNextMessage();
}

void SdlGLSurface::showNextMessage() {
    Director* director = Director::getInstance();
    // A message whose box cannot be made goes to stderr and the next one is tried, so the loop
    // ends with a box up or the queue empty.
    while (!messageBox_ && !waitingMessages_.empty()) {
        // This copies the pair; a reference would dangle after the pop_front() below.
        auto [title, message] = waitingMessages_.front();
        waitingMessages_.pop_front();
        messageBox_ = MessageBoxPopup::create(title, message, messageBoxFont_, getFrameSize());
        if (!messageBox_) {
            std::fprintf(stderr, "[message box] %s: %s\n", title.c_str(), message.c_str());
            continue;
        }
        if (!director->getOverlay()) director->setOverlay(Node::create());
        director->getOverlay()->addChild(messageBox_, kMessageBoxZ);
        // A press begun on an earlier box must not close this one.
        okPressed_ = false;
        // The box takes the pointer from here on; what the game holds is let go where it was.
        pointer_.letGoOfAll();
    }
}

void SdlGLSurface::closeMessageBox() {
    if (!messageBox_) return;
    // The box may have left the overlay already, in which case there is no parent to remove it
    // from.
    if (messageBox_->getParent()) messageBox_->removeFromParent();
    messageBox_.reset();
    showNextMessage();
}

void SdlGLSurface::onKeyDown(const SDL_Event& e) {
    // Holding the key down sends repeats, which would flip the window back and forth.
    if (e.key.repeat) return;
    SDL_Keycode key = e.key.keysym.sym;
    bool altEnter = (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
    if (key == SDLK_F11 || altEnter) toggleFullscreen();
}

void SdlGLSurface::toggleFullscreen() {
    if (headless_) return;
    // The desktop kind of full screen keeps the display's resolution and resizes the window, so
    // the letterbox is fitted again right away instead of at the next pump.
    SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    updatePlacement();
    redrawRequested_ = true;
}

bool SdlGLSurface::isFullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so this test
    // recognises both kinds.
    return !headless_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlGLSurface::setIcon(const std::string& pictureFile) {
    Image picture;
    if (headless_ || !picture.initWithFile(pictureFile)) return false;
    // The whole picture, its aspect kept, centred on a clear square.
    constexpr int kIconSize = 64;
    std::vector<unsigned char> icon(kIconSize * kIconSize * 4, 0);
    // The smaller ratio lets both sides fit. A 128 x 256 picture has ratios 0.5 and 0.25, so it is
    // drawn 32 x 64 with left = 16 and top = 0.
    float scale = std::min(static_cast<float>(kIconSize) / static_cast<float>(picture.width()),
                           static_cast<float>(kIconSize) / static_cast<float>(picture.height()));
    // A very long, thin picture could round to nothing: 1000 x 4 at scale 0.064 would be 0 high,
    // so each side keeps at least one pixel.
    int w = std::max(1, static_cast<int>(static_cast<float>(picture.width()) * scale));
    int h = std::max(1, static_cast<int>(static_cast<float>(picture.height()) * scale));
    int left = (kIconSize - w) / 2, top = (kIconSize - h) / 2;
    const auto& rgba = picture.rgba();
    for (int y = 0; y < h; ++y) {
        // Takes the nearest source row at or above the exact position; at scale 0.25, y = 63 reads
        // row 252. The min() guards against rounding past the last row, as it does for columns
        // below.
        int sy = std::min(picture.height() - 1, static_cast<int>(static_cast<float>(y) / scale));
        for (int x = 0; x < w; ++x) {
            int sx = std::min(picture.width() - 1, static_cast<int>(static_cast<float>(x) / scale));
            std::memcpy(&icon[(static_cast<size_t>(top + y) * kIconSize + left + x) * 4],
                        &rgba[(static_cast<size_t>(sy) * picture.width() + sx) * 4], 4);
        }
    }
    // The surface borrows the pixels of icon instead of copying them, so icon must outlive it.
    // SDL_SetWindowIcon makes its own copy, which is why both may go afterwards.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon.data(), kIconSize, kIconSize, 32, kIconSize * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
    return true;
}

void SdlGLSurface::onWindowEvent(unsigned char event) {
    switch (event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            redrawRequested_ = true;
            break;
        default:
            break;
    }
    // A minimised window is treated like an app sent to the background. SDL also reports RESTORED
    // when a maximised window returns to normal size; enterForeground() ignores that because
    // inBackground_ is not set.
    if (event == SDL_WINDOWEVENT_MINIMIZED) enterBackground();
    if (event == SDL_WINDOWEVENT_RESTORED) enterForeground();
    // Pointer events after this one in the same batch are placed in the new size.
    if (event == SDL_WINDOWEVENT_SIZE_CHANGED) updatePlacement();
}

void SdlGLSurface::enterBackground() {
    // Minimising and the system's own background event can both report the same change; the flag
    // lets one of them through.
    if (inBackground_) return;
    inBackground_ = true;
    // A callback that was set replaces the call to the application, so it has to pass the news on
    // itself if the application needs it.
    if (toBackground_)
        toBackground_();
    else if (auto* app = Application::getInstance())
        app->applicationDidEnterBackground();
}

void SdlGLSurface::enterForeground() {
    if (!inBackground_) return;
    inBackground_ = false;
    if (toForeground_)
        toForeground_();
    else if (auto* app = Application::getInstance())
        app->applicationWillEnterForeground();
}

void SdlGLSurface::swap() {
    if (headless_) {
        // There is no window to present, so this waits until GL has finished the frame.
        glFinish();
    } else {
        composeIntoWindow();
        SDL_GL_SwapWindow(window_);
    }
    ++framesShown_;
}

void SdlGLSurface::composeIntoWindow() {
    // When drawing direct, the frame is already in the window's own framebuffer and there is
    // nothing to copy.
    if (headless_ || drawsDirect_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, placement_.drawableWidth, placement_.drawableHeight);
    // Scissor and colour mask also limit glClear, so settings left by the frame could keep the
    // bars from being cleared. None of this state is put back: framebuffer 0 stays bound and the
    // viewport stays the window's.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const Letterbox& p = placement_;
    // A drawable with no room for the picture gives an empty rectangle; the window is then just
    // cleared to black.
    if (p.width > 0 && p.height > 0) blit_->draw(colorTexture_, p.x, p.y, p.width, p.height);
}

namespace {
// RGBA of the bound read framebuffer's lower-left w x h, top row first.
std::vector<unsigned char> readTopDown(unsigned framebuffer, int w, int h) {
    size_t row = static_cast<size_t>(w) * 4;
    std::vector<unsigned char> bottomUp(row * static_cast<size_t>(h));
    // The binding is saved and restored so that reading pixels between draws does not redirect
    // later drawing.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    std::vector<unsigned char> topDown(bottomUp.size());
    for (int y = 0; y < h; ++y) {
        // GL returns the bottom row first. With h = 3, row 0 of the result comes from row 2, row 1
        // from row 1 and row 2 from row 0.
        std::memcpy(&topDown[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(h - 1 - y) * row], row);
    }
    return topDown;
}
}  // namespace

std::vector<unsigned char> SdlGLSurface::readPixels() const {
    return readTopDown(framebuffer(), static_cast<int>(getFrameSize().width),
                       static_cast<int>(getFrameSize().height));
}

std::vector<unsigned char> SdlGLSurface::readWindowPixels() const {
    // The back buffer's contents are undefined after a swap, so this is meaningful between
    // composeIntoWindow() and SDL_GL_SwapWindow().
    return readTopDown(0, placement_.drawableWidth, placement_.drawableHeight);
}

bool SdlGLSurface::saveScreenshot(const std::string& path) const {
    std::vector<unsigned char> rgba = readPixels();
    // Index 3 is the first pixel's alpha and each further one lies 4 bytes on. Blending can leave
    // partial alpha in the frame, which would show as transparency in the PNG.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return Image::savePNG(path, static_cast<int>(getFrameSize().width),
                          static_cast<int>(getFrameSize().height), rgba.data());
}

}  // namespace eng
