/*
 * Shows a texture, or a rectangle of one, as a single quad in the node's own space. The factories
 * build the object, run the matching init and return null when it fails. Setting a texture resets
 * the rectangle and the content size to the whole picture; draw() then turns rectangle, flips,
 * colour and opacity into one quad for the renderer.
 */
#include "engine/Sprite.h"

#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

namespace eng {

std::shared_ptr<Sprite> Sprite::create() {
    auto s = std::make_shared<Sprite>();
    return s->init() ? s : nullptr;
}

std::shared_ptr<Sprite> Sprite::create(const std::string& file) {
    auto s = std::make_shared<Sprite>();
    return s->initWithFile(file) ? s : nullptr;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture> texture) {
    auto s = std::make_shared<Sprite>();
    return s->initWithTexture(std::move(texture)) ? s : nullptr;
}

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

bool Sprite::init() {
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    auto tex = TextureCache::instance().addImage(file);
    if (!tex) return false;
    setTexture(tex);
    file_ = file;
    return true;
}

bool Sprite::initWithTexture(std::shared_ptr<Texture> texture) {
    if (!texture) return false;
    setTexture(std::move(texture));
    return true;
}

bool Sprite::setTexture(const std::string& file) {
    auto tex = TextureCache::instance().addImage(file);
    if (!tex) return false;
    setTexture(tex);
    // Must follow the call above, which sets file_ to the texture's key.
    file_ = file;
    return true;
}

// Null is accepted: the name becomes empty and draw() submits nothing. A rectangle chosen earlier
// is lost, so setTextureRect() belongs after this call.
void Sprite::setTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    file_ = texture_ ? texture_->key() : std::string();
    Size s = texture_ ? texture_->getContentSize() : Size();
    textureRect_ = Rect(0, 0, s.width, s.height);
    setContentSize(s);
}

void Sprite::setTextureRect(const Rect& r) {
    textureRect_ = r;
    setContentSize(r.size);
}

}  // namespace eng

namespace eng {

void Sprite::draw(Renderer& renderer, const Affine& toWorld, float opacity) {
    if (!texture_ || opacity <= 0) return;
    Size cs = getContentSize();
    float tw = static_cast<float>(texture_->pixelsWide());
    float th = static_cast<float>(texture_->pixelsHigh());
    if (tw <= 0 || th <= 0) return;
    // Pixels become 0..1 coordinates: x 32 to 64 in a texture 128 wide gives u 0.25 to 0.5. A flip
    // swaps the ends and leaves the corners where they are.
    float u0 = textureRect_.minX() / tw, u1 = textureRect_.maxX() / tw;
    float v0 = textureRect_.minY() / th, v1 = textureRect_.maxY() / th;
    if (flippedX_) std::swap(u0, u1);
    if (flippedY_) std::swap(v0, v1);
    Quad q;
    q.pos[0] = toWorld.apply({0, 0});
    q.pos[1] = toWorld.apply({cs.width, 0});
    q.pos[2] = toWorld.apply({0, cs.height});
    q.pos[3] = toWorld.apply({cs.width, cs.height});
    // v grows downwards in the picture: the bottom of the quad takes the bottom row (v1).
    q.uv[0] = {u0, v1};
    q.uv[1] = {u1, v1};
    q.uv[2] = {u0, v0};
    q.uv[3] = {u1, v0};
    Color4B c = getColor();
    // Premultiplied like the texture, so opacity scales the colour too: red 255 at opacity 0.5
    // gives 0.5.
    q.color = {c.r / 255.0f * opacity, c.g / 255.0f * opacity, c.b / 255.0f * opacity, opacity};
    renderer.submitQuads(texture_, &q, 1, blend_, mask_);
}

}  // namespace eng
