/*
 * Opens the surface and renderer that a benchmark draws with. Both ways of opening share make(),
 * which reports a failure on stderr and returns an empty window, never a half-made one. Only the
 * on-screen way goes on to connect the pair to the director.
 */
#include "BenchWindow.h"

#include <cstdio>
#include <string>

#include "engine/Director.h"
#include "engine/render/GLRenderer.h"
#include "engine/window/SdlGLSurface.h"

BenchWindow BenchWindow::make(const char* bench, eng::Size size, bool headless) {
    eng::SdlGLSurface::Options options;
    options.size = size;
    options.headless = headless;
    std::string error;
    BenchWindow window;
    window.surface = eng::SdlGLSurface::create(options, &error);
    if (!window.surface) {
        std::fprintf(stderr, "%s: no window: %s\n", bench, error.c_str());
        return {};
    }
    // A real window's frame may differ in size from the one asked for, so its actual size is used.
    window.renderer = eng::GLRenderer::create(headless ? size : window.surface->getFrameSize(),
                                              window.surface->framebuffer(), &error);
    if (!window.renderer) {
        std::fprintf(stderr, "%s: cannot draw: %s\n", bench, error.c_str());
        return {};
    }
    return window;
}

BenchWindow BenchWindow::open(const char* bench, eng::Size size) {
    BenchWindow window = make(bench, size, false);
    if (!window) return {};
    // The listener and the director get the renderer as a raw pointer. Returning the window by
    // move keeps that address valid, but the caller must keep the window while either may still
    // use it.
    window.surface->setFramebufferListener(
        [r = window.renderer.get()](unsigned fbo) { r->setScreenFramebuffer(fbo); });
    auto* director = eng::Director::getInstance();
    director->setOpenGLView(window.surface);
    director->setFrameDrawer(window.renderer.get());
    return window;
}

BenchWindow BenchWindow::openHeadless(const char* bench, eng::Size size) {
    return make(bench, size, true);
}
