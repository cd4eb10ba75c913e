/*
 * Holds a picture's pixels on the CPU side and brings them back when they are missing. An empty
 * pixels_ means "not loaded": pixels() and mutablePixels() then call loadPixels, and uploaded()
 * empties it again except for textures made from pixels. The factories refuse sizes below 1, so a
 * loaded picture is never empty. Only the release hook is guarded by a mutex; the pixel state has
 * no lock of its own.
 */
#include "engine/Texture.h"

#include <algorithm>
#include <mutex>

#include "engine/DecodeJob.h"
#include "engine/DecodeQueue.h"
#include "engine/Image.h"
#include "engine/Platform.h"

namespace eng {
namespace {

std::mutex& hookMutex() {
    static std::mutex m;
    return m;
}

// Read and replaced only under hookMutex().
std::function<void(unsigned, bool)>& releaseHook() {
    static std::function<void(unsigned, bool)> hook;
    return hook;
}

}  // namespace

Texture::Texture(Kind kind, int w, int h, std::vector<unsigned char> pixels)
    : kind_(kind), width_(w), height_(h), pixels_(std::move(pixels)) {}

Texture::~Texture() {
    if (glName_ == 0) return;
    // The hook is copied under the lock and called outside it, so it may call setReleaseHook or
    // destroy another texture without a deadlock.
    std::function<void(unsigned, bool)> hook;
    {
        std::lock_guard<std::mutex> lock(hookMutex());
        hook = releaseHook();
    }
    if (hook) hook(glName_, inAtlas());
}

std::shared_ptr<Texture> Texture::create(Image&& image) {
    int w = image.width(), h = image.height();
    if (w <= 0 || h <= 0) return nullptr;
    image.premultiply();
    return std::shared_ptr<Texture>(new Texture(Kind::Pixels, w, h, image.releaseRgba()));
}

std::shared_ptr<Texture> Texture::createEmpty(int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    // The casts come before the multiplication: 30000 x 30000 x 4 is 3.6 billion, more than an int
    // holds.
    std::vector<unsigned char> clear(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    return std::shared_ptr<Texture>(new Texture(Kind::Pixels, w, h, std::move(clear)));
}

std::shared_ptr<Texture> Texture::createSolid(Color4B colour, int w, int h) {
    auto texture = createEmpty(w, h);
    if (!texture) return nullptr;
    auto& px = texture->mutablePixels();
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        // Premultiplies and rounds down: red 200 at alpha 128 is stored as 25600 / 255 = 100.
        px[i] = static_cast<unsigned char>(colour.r * colour.a / 255);
        px[i + 1] = static_cast<unsigned char>(colour.g * colour.a / 255);
        px[i + 2] = static_cast<unsigned char>(colour.b * colour.a / 255);
        px[i + 3] = colour.a;
    }
    texture->markDirty();
    return texture;
}

std::shared_ptr<Texture> Texture::createRenderTarget(int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    return std::shared_ptr<Texture>(new Texture(Kind::RenderTarget, w, h, {}));
}

// The size is the caller's word; loadPixels checks the pixels against it. With a null decode,
// loadPixels reads the file itself.
std::shared_ptr<Texture> Texture::createFromFile(std::string path, int w, int h,
                                                 std::shared_ptr<DecodeJob> decode) {
    if (w <= 0 || h <= 0) return nullptr;
    std::shared_ptr<Texture> texture(new Texture(Kind::File, w, h, {}));
    texture->path_ = std::move(path);
    texture->decode_ = std::move(decode);
    return texture;
}

const std::vector<unsigned char>& Texture::pixels() const {
    if (pixels_.empty()) loadPixels();
    return pixels_;
}

std::vector<unsigned char>& Texture::mutablePixels() {
    if (pixels_.empty()) loadPixels();
    // Cleared after the load, because loadPixels sets both flags.
    oneColour_ = false;
    opaque_ = false;  // whatever is changed by hand may see through
    return pixels_;
}

bool Texture::decodeFinished() const {
    return !decode_ || decode_->finished();
}

void Texture::hurryDecode() const {
    if (decode_ && !decode_->finished()) DecodeQueue::instance().hurry(decode_);
}

// A file that no longer decodes (changed or removed since its header was read) shows as
// transparent rather than as whatever GL had in the memory.
void Texture::loadPixels() const {
    if (kind_ == Kind::File) {
        if (decode_) {
            DecodedPicture decoded = decode_->take();
            pixels_ = std::move(decoded.rgba);
            oneColour_ = decoded.oneColour;
            opaque_ = decoded.opaque;
            // The job's result has been moved out, so any later load goes to the file.
            decode_.reset();
        } else {
            Image image;
            // A file whose size has changed is refused, since width_ and height_ are fixed and
            // callers rely on them.
            if (image.initWithFile(path_) && image.width() == width_ && image.height() == height_) {
                image.premultiply();
                pixels_ = image.releaseRgba();
                oneColour_ = Image::isOneColour(pixels_);
            }
            opaque_ = Image::isOpaque(pixels_);
        }
        // One test catches a failed decode, an unreadable file and a wrong size alike.
        if (pixels_.size() != byteSize()) {
            Platform::instance().log("Texture: cannot decode \"%s\"", path_.c_str());
            pixels_.assign(byteSize(), 0);
            oneColour_ = true;
            opaque_ = false;
        }
        return;
    }
    pixels_.assign(byteSize(), 0);
}

void Texture::uploaded() {
    dirty_ = false;
    if (kind_ == Kind::Pixels) return;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity, which
    // cpuBytes() counts.
    std::vector<unsigned char>().swap(pixels_);
}

void Texture::keepReadBack(std::vector<unsigned char> rgba) {
    // A buffer of the wrong size is ignored and the old pixels stay.
    if (rgba.size() != byteSize()) return;
    pixels_ = std::move(rgba);
    dirty_ = true;
}

// Needs a texture placed in an atlas, as it divides by the page size. A picture 64 wide at x 128
// of a 1024 page maps u 0.5 to (128 + 32) / 1024 = 0.15625. Clamping keeps coordinates outside
// 0..1 from reaching the neighbours.
Vec2 Texture::atlasUv(Vec2 uv) const {
    float page = static_cast<float>(atlasPage_);
    float u = std::clamp(uv.x, 0.0f, 1.0f), v = std::clamp(uv.y, 0.0f, 1.0f);
    return {(atlasX_ + u * width_) / page, (atlasY_ + v * height_) / page};
}

void Texture::setReleaseHook(std::function<void(unsigned glName, bool shared)> hook) {
    std::lock_guard<std::mutex> lock(hookMutex());
    releaseHook() = std::move(hook);
}

}  // namespace eng
