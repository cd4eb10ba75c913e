#include "engine/Texture.h"

#include <mutex>

#include "engine/Image.h"

namespace eng {
namespace {

std::mutex& hookMutex() {
    static std::mutex m;
    return m;
}

std::function<void(unsigned)>& releaseHook() {
    static std::function<void(unsigned)> hook;
    return hook;
}

}  // namespace

Texture::Texture(int w, int h, std::vector<unsigned char> pixels)
    : width_(w), height_(h), pixels_(std::move(pixels)) {}

Texture::~Texture() {
    if (glName == 0) return;
    std::function<void(unsigned)> hook;
    {
        std::lock_guard<std::mutex> lock(hookMutex());
        hook = releaseHook();
    }
    if (hook) hook(glName);
}

std::shared_ptr<Texture> Texture::create(Image&& image) {
    int w = image.width(), h = image.height();
    if (w <= 0 || h <= 0) return nullptr;
    image.premultiply();
    return std::shared_ptr<Texture>(new Texture(w, h, image.releaseRgba()));
}

std::shared_ptr<Texture> Texture::createEmpty(int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    std::vector<unsigned char> clear(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    return std::shared_ptr<Texture>(new Texture(w, h, std::move(clear)));
}

void Texture::setReleaseHook(std::function<void(unsigned glName)> hook) {
    std::lock_guard<std::mutex> lock(hookMutex());
    releaseHook() = std::move(hook);
}

}  // namespace eng
