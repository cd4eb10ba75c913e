/*
 * Holds a picture in a texture that nodes are drawn into and that a sprite child shows. Drawing is
 * handed to the active GLRenderer: begin(), then clears and visits, then one of the end calls,
 * which differ in when the group is drawn. clear() also settles the kind of alpha, which decides
 * the sprite's blend and how pixels are converted for saving. Without a renderer drawing does
 * nothing, while clears and reads work on the texture's CPU pixels.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/render/GLRenderer.h"

namespace eng {
namespace {

constexpr BlendFunc kPremultipliedBlend{BlendFunc::kOne, BlendFunc::kOneMinusSrcAlpha};
constexpr BlendFunc kStraightBlend{BlendFunc::kSrcAlpha, BlendFunc::kOneMinusSrcAlpha};

// Rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255. Clamping
// comes first because the cast can't hold values outside the byte range.
unsigned char toByte(float c) {
    return static_cast<unsigned char>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::create(int w, int h) {
    auto rt = std::make_shared<RenderTexture>();
    return rt->initWithSize(w, h) ? rt : nullptr;
}

bool RenderTexture::initWithSize(int w, int h) {
    texture_ = Texture::createRenderTarget(w, h);
    if (!texture_) return false;
    sprite_ = Sprite::createWithTexture(texture_);
    if (!sprite_) return false;
    Size size = texture_->getContentSize();
    setContentSize(size);
    setAnchorPoint({0.5f, 0.5f});
    sprite_->setPosition(size.width / 2, size.height / 2);
    addChild(sprite_);
    return true;
}

void RenderTexture::clear(Color4F color) {
    premultipliedContent_ = color.a < 1.0f;
    sprite_->setBlendFunc(premultipliedContent_ ? kPremultipliedBlend : kStraightBlend);
    if (auto* renderer = GLRenderer::active())
        renderer->clearTexture(texture_, color);
    else
        clearWithoutGL(color);
}

// With no GL nothing can be drawn, but a cleared picture can still be saved.
void RenderTexture::clearWithoutGL(Color4F color) {
    auto& px = texture_->mutablePixels();
    unsigned char c[4] = {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
    for (size_t i = 0; i + 3 < px.size(); i += 4) std::copy(c, c + 4, px.begin() + i);
    // While the dirty mark stands, readPixels() returns these pixels, and a GL context that comes
    // later uploads them instead of clearing the target.
    texture_->markDirty();
}

void RenderTexture::begin() {
    if (auto* renderer = GLRenderer::active()) renderer->beginTextureDrawing(texture_);
}

void RenderTexture::end() {
    if (auto* renderer = GLRenderer::active())
        renderer->endTextureDrawing(texture_, GLRenderer::Redraw::Always);
}

bool RenderTexture::endUnlessHeld(int rowsAFrame) {
    auto* renderer = GLRenderer::active();
    return renderer &&
           renderer->endTextureDrawing(texture_, GLRenderer::Redraw::UnlessHeld, rowsAFrame);
}

bool RenderTexture::endUnlessHeldFromNextFrame(int rowsAFrame) {
    auto* renderer = GLRenderer::active();
    return renderer && renderer->endTextureDrawing(texture_, GLRenderer::Redraw::UnlessHeld,
                                                   rowsAFrame, GLRenderer::FirstBand::NextFrame);
}

bool RenderTexture::endWhenSettled() {
    auto* renderer = GLRenderer::active();
    return renderer && renderer->endTextureDrawing(texture_, GLRenderer::Redraw::WhenSettled);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    // begin() has to come first, so that the clear joins the group instead of being drawn on its
    // own.
    begin();
    clear({r, g, b, a});
}

void RenderTexture::visit(Node& node) {
    auto* renderer = GLRenderer::active();
    if (!renderer) return;
    // Moves the source origin to pixel (0, 0): with an origin of (300, 200), a point at (310, 205)
    // lands on (10, 5).
    Affine toPixels;
    toPixels.tx = -sourceOrigin_.x;
    toPixels.ty = -sourceOrigin_.y;
    renderer->drawSubtreeToTexture(node, toPixels, texture_, false, {});
}

void RenderTexture::draw(Node& node) {
    begin();
    visit(node);
    end();
}

std::vector<unsigned char> RenderTexture::readPixels() const {
    auto* renderer = GLRenderer::active();
    // A dirty texture's CPU pixels have not reached GL yet, so they are the ones to return.
    if (!renderer || texture_->isDirty()) return texture_->pixels();
    return renderer->readTexturePixels(texture_);
}

bool RenderTexture::readPixelRows(int first, int count, unsigned char* into) const {
    int w = texture_->pixelsWide(), h = texture_->pixelsHigh();
    // Empty ranges and ranges past the last row are refused: with 50 rows, first 40 and count 10
    // pass, count 11 does not.
    if (!into || first < 0 || count <= 0 || first + count > h) return false;
    auto* renderer = GLRenderer::active();
    if (renderer && !texture_->isDirty())
        return renderer->readTextureRows(texture_, first, count, into);
    const auto& px = texture_->pixels();
    size_t row = static_cast<size_t>(w) * 4;
    if (px.size() < row * static_cast<size_t>(first + count)) return false;
    std::copy(px.begin() + static_cast<ptrdiff_t>(row * first),
              px.begin() + static_cast<ptrdiff_t>(row * (first + count)), into);
    return true;
}

std::vector<unsigned char> RenderTexture::straightPixels() const {
    std::vector<unsigned char> px = readPixels();
    if (premultipliedContent_) Image::unpremultiply(px);
    return px;
}

std::vector<unsigned char> RenderTexture::pixelsOverBlack() const {
    std::vector<unsigned char> px = readPixels();
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        unsigned a = px[i + 3];
        // Over black a colour becomes colour times alpha, which premultiplied pixels hold already,
        // so only straight ones are multiplied. Adding 127 rounds to the nearest: 200 at alpha 128
        // gives (25600 + 127) / 255 = 100.
        if (!premultipliedContent_) {
            for (size_t k = 0; k < 3; ++k)
                px[i + k] = static_cast<unsigned char>((px[i + k] * a + 127) / 255);
        }
        px[i + 3] = 255;
    }
    return px;
}

bool RenderTexture::saveToFile(const std::string& name, bool png) {
    int w = texture_->pixelsWide(), h = texture_->pixelsHigh();
    if (png) {
        std::vector<unsigned char> px = straightPixels();
        // A short read fails the size test, and the && then keeps the encoder from running past
        // the buffer: 100x50 needs exactly 20000 bytes.
        return px.size() == static_cast<size_t>(w) * h * 4 && Image::savePNG(name, w, h, px.data());
    }
    std::vector<unsigned char> px = pixelsOverBlack();
    return px.size() == static_cast<size_t>(w) * h * 4 && Image::saveJPEG(name, w, h, px.data());
}

}  // namespace eng
