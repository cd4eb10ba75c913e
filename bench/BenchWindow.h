#pragma once

#include <memory>

#include "engine/Geometry.h"

namespace eng {
class GLRenderer;
class SdlGLSurface;
}  // namespace eng

// A window of the benchmarks: an SDL GL surface with our renderer drawing into its framebuffer,
// as the game's window has them.
struct BenchWindow {
    std::shared_ptr<eng::SdlGLSurface> surface;
    std::unique_ptr<eng::GLRenderer> renderer;

    // Null members, and a line on stderr naming `bench`, when there is no display or no GL.
    // A window's surface and renderer are handed to the director.
    static BenchWindow open(const char* bench, eng::Size size);
    // Offscreen, as a headless run draws; the caller decides who draws with the renderer.
    static BenchWindow openHeadless(const char* bench, eng::Size size);
    explicit operator bool() const { return surface && renderer; }

  private:
    static BenchWindow make(const char* bench, eng::Size size, bool headless);
};
