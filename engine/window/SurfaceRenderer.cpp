/*
 * Forwards the director's frame calls to a GL renderer that can be replaced while the game runs.
 * create() first hooks the object to the surface's listeners, then has makeRenderer() build the
 * renderer; the context reset listener calls the same method again later. The settings are stored
 * here too, so a replacement starts with the same ones. While renderer_ is null, frame calls do
 * nothing and settings are only stored.
 */
#include "engine/window/SurfaceRenderer.h"

#include "engine/Platform.h"
#include "engine/render/GLRenderer.h"
#include "engine/window/SdlGLSurface.h"

namespace eng {

std::unique_ptr<SurfaceRenderer> SurfaceRenderer::create(std::shared_ptr<SdlGLSurface> surface,
                                                         std::string* error) {
    std::unique_ptr<SurfaceRenderer> screen(new SurfaceRenderer(std::move(surface)));
    if (!screen->makeRenderer(error)) return nullptr;
    return screen;
}

SurfaceRenderer::SurfaceRenderer(std::shared_ptr<SdlGLSurface> surface)
    : surface_(std::move(surface)) {
    // A change heard before the first renderer exists can be ignored, because makeRenderer() asks
    // the surface for its current framebuffer.
    surface_->setFramebufferListener([this](unsigned fbo) {
        if (renderer_) renderer_->setScreenFramebuffer(fbo);
    });
    surface_->setContextResetListeners(
        // Its GL names belong to the lost context: gone before the new context makes any.
        [this] { renderer_.reset(); },
        [this] {
            std::string error;
            if (!makeRenderer(&error))
                Platform::instance().log("no renderer in the new GL context: %s", error.c_str());
        });
}

SurfaceRenderer::~SurfaceRenderer() {
    // Another drawer may have been set since, and that one must stay.
    if (Director::getInstance()->getFrameDrawer() == this)
        Director::getInstance()->setFrameDrawer(nullptr);
    // The surface is shared and can outlive this object, and its listeners hold a plain `this`.
    surface_->setFramebufferListener(nullptr);
    surface_->setContextResetListeners(nullptr, nullptr);
}

bool SurfaceRenderer::makeRenderer(std::string* error) {
    // On failure renderer_ is left null and renderersMade_ keeps its count.
    renderer_ = GLRenderer::create(surface_->getFrameSize(), surface_->framebuffer(), error);
    if (!renderer_) return false;
    ++renderersMade_;
    renderer_->setSkipsUnchangedFrames(skipsUnchangedFrames_);
    renderer_->setWaitsForPictures(waitsForPictures_);
    return true;
}

void SurfaceRenderer::setSkipsUnchangedFrames(bool skips) {
    skipsUnchangedFrames_ = skips;
    if (renderer_) renderer_->setSkipsUnchangedFrames(skips);
}

void SurfaceRenderer::setWaitsForPictures(bool waits) {
    waitsForPictures_ = waits;
    if (renderer_) renderer_->setWaitsForPictures(waits);
}

void SurfaceRenderer::drawFrame(Scene* running) {
    if (renderer_) renderer_->drawFrame(running);
}

void SurfaceRenderer::drawingStops() {
    if (renderer_) renderer_->drawingStops();
}

bool SurfaceRenderer::lastFrameRepeated() const {
    return renderer_ && renderer_->lastFrameRepeated();
}

void SurfaceRenderer::redrawNextFrame() {
    if (renderer_) renderer_->redrawNextFrame();
}

}  // namespace eng
