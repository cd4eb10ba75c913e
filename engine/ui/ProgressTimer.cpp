/*
 * Draws the filled part of a sprite's picture as a single quad. The percentage, midpoint and
 * change rate are clamped when set; filledRect() turns them into a rectangle, and draw() cuts the
 * matching piece out of the sprite's texture. The sprite supplies texture, flips, colour and
 * blending but is not drawn itself, and it must be set before drawing.
 */
#include "engine/ui/ProgressTimer.h"

#include <algorithm>

#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace eng {
namespace {

float unit(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// The shown interval of one direction, as fractions of the length: `shown` of it, placed so that
// the midpoint keeps its relative place (0 fills from the start, 1 from the end).
std::pair<float, float> shownInterval(float midpoint, float rate, float fraction) {
    // At a fraction of 0.25 and a rate of 1, midpoint 0 gives 0 to 0.25, midpoint 0.5 gives 0.375
    // to 0.625 and midpoint 1 gives 0.75 to 1. A rate of 0 gives 0 to 1 at any fraction.
    float shown = (1 - rate) + fraction * rate;
    float start = midpoint * (1 - shown);
    return {start, start + shown};
}

}  // namespace

std::shared_ptr<ProgressTimer> ProgressTimer::create(std::shared_ptr<Sprite> sprite) {
    auto timer = std::make_shared<ProgressTimer>();
    return timer->initWithSprite(std::move(sprite)) ? timer : nullptr;
}

ProgressTimer::ProgressTimer() {
    setAnchorPoint({0.5f, 0.5f});
}

bool ProgressTimer::initWithSprite(std::shared_ptr<Sprite> sprite) {
    if (!sprite) return false;
    sprite_ = std::move(sprite);
    setContentSize(sprite_->getContentSize());
    return true;
}

void ProgressTimer::setMidpoint(Vec2 midpoint) {
    midpoint_ = {unit(midpoint.x), unit(midpoint.y)};
}

void ProgressTimer::setBarChangeRate(Vec2 rate) {
    changeRate_ = {unit(rate.x), unit(rate.y)};
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

Rect ProgressTimer::filledRect() const {
    float fraction = percentage_ / 100;
    auto [x0, x1] = shownInterval(midpoint_.x, changeRate_.x, fraction);
    auto [y0, y1] = shownInterval(midpoint_.y, changeRate_.y, fraction);
    Size cs = getContentSize();
    return {x0 * cs.width, y0 * cs.height, (x1 - x0) * cs.width, (y1 - y0) * cs.height};
}

void ProgressTimer::draw(Renderer& renderer, const Affine& toWorld, float opacity) {
    const auto& texture = sprite_->getTexture();
    Rect fill = filledRect();
    Size cs = getContentSize();
    if (!texture || opacity <= 0 || fill.size.width <= 0 || fill.size.height <= 0) return;
    if (cs.width <= 0 || cs.height <= 0) return;
    float tw = static_cast<float>(texture->pixelsWide());
    float th = static_cast<float>(texture->pixelsHigh());
    const Rect& tr = sprite_->getTextureRect();
    // Content x runs with the picture's columns; content y up runs against its rows.
    auto u = [&](float x) {
        float f = x / cs.width;
        // Mirrors the picture inside the bar; the filled area itself stays where it is.
        if (sprite_->isFlippedX()) f = 1 - f;
        return (tr.minX() + f * tr.size.width) / tw;
    };
    auto v = [&](float y) {
        float f = y / cs.height;
        if (sprite_->isFlippedY()) f = 1 - f;
        // For a texture rect from row 10 to row 50 in a texture 100 high, the bottom of the
        // content maps to 0.5 and the top to 0.1.
        return (tr.maxY() - f * tr.size.height) / th;
    };
    Quad q;
    const Vec2 corners[4] = {{fill.minX(), fill.minY()},
                             {fill.maxX(), fill.minY()},
                             {fill.minX(), fill.maxY()},
                             {fill.maxX(), fill.maxY()}};
    for (int i = 0; i < 4; ++i) {
        q.pos[i] = toWorld.apply(corners[i]);
        q.uv[i] = {u(corners[i].x), v(corners[i].y)};
    }
    Color4B own = getColor(), pic = sprite_->getColor();
    // The bar's colour times the sprite's, scaled by the opacity as premultiplied blending
    // expects.
    auto channel = [&](unsigned char a, unsigned char b) {
        return a / 255.0f * b / 255.0f * opacity;
    };
    q.color = {channel(own.r, pic.r), channel(own.g, pic.g), channel(own.b, pic.b), opacity};
    renderer.submitQuads(texture, &q, 1, sprite_->getBlendFunc(), sprite_->getColorMask());
}

std::string ProgressTimer::describeContent() const {
    return sprite_->getFileName();
}

}  // namespace eng
