#pragma once

#include <memory>
#include <string>

#include "engine/Director.h"

namespace eng {

class GLRenderer;
class SdlGLSurface;

// Draws the director's frames on a surface with a GL renderer kept in step with it: frames go
// into whatever framebuffer the surface draws into now, and when the surface's GL context was
// lost (a phone back from the background) a new renderer is made in the new context, which
// uploads every texture again (render targets from what was read back when the loop stopped).
// Set it as the director's frame drawer.
class SurfaceRenderer : public FrameDrawer {
  public:
    // Null, with the reason in `error`, when no renderer can be made.
    static std::unique_ptr<SurfaceRenderer> create(std::shared_ptr<SdlGLSurface> surface,
                                                   std::string* error = nullptr);
    ~SurfaceRenderer() override;
    SurfaceRenderer(const SurfaceRenderer&) = delete;
    SurfaceRenderer& operator=(const SurfaceRenderer&) = delete;

    // Null only after a lost context got no new renderer (logged).
    GLRenderer* renderer() const { return renderer_.get(); }
    int renderersMade() const { return renderersMade_; }

    // The renderer's frame-skipping settings (GLRenderer's), kept for every renderer made.
    void setSkipsUnchangedFrames(bool skips);
    void setWaitsForPictures(bool waits);

    void drawFrame(Scene* running) override;
    void drawingStops() override;
    bool lastFrameRepeated() const override;
    void redrawNextFrame() override;

  private:
    explicit SurfaceRenderer(std::shared_ptr<SdlGLSurface> surface);
    bool makeRenderer(std::string* error);

    std::shared_ptr<SdlGLSurface> surface_;
    std::unique_ptr<GLRenderer> renderer_;
    int renderersMade_ = 0;
    bool skipsUnchangedFrames_ = false;
    bool waitsForPictures_ = true;
};

}  // namespace eng
