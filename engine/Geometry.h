/*
 * Plain value types for points, sizes, rectangles, colours and 2D affine transforms, in floats
 * apart from the byte colour. Rectangles are stored as a corner and a size, and their tests work
 * on the derived edges. Transforms compose with operator*, map points with apply and boxes with
 * applyRect, and inverse leads back the other way. Nothing here validates its input or keeps
 * shared state.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact comparison with no tolerance, so results of float arithmetic that look alike may
    // differ.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

// The size must not be negative: origin is taken as the lowest corner, and intersectsCircle passes
// the edges to std::clamp, which is undefined when the low bound exceeds the high one.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    float minX() const { return origin.x; }
    float maxX() const { return origin.x + size.width; }
    float minY() const { return origin.y; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width / 2; }
    float midY() const { return origin.y + size.height / 2; }
    Vec2 center() const { return {midX(), midY()}; }

    // Edges count: a point on the border is inside.
    bool containsPoint(Vec2 p) const {
        // Any comparison with NaN is false, so a NaN point is outside every rectangle;
        // Affine::inverse relies on this.
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Touching edges meet.
    bool intersectsRect(const Rect& o) const {
        // Negates the four ways to lie apart. Spans 0..10 and 10..20 meet, because 10 < 10 is
        // false.
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    // A circle meets the rectangle when its closest point is within the radius (touching meets).
    bool intersectsCircle(Vec2 c, float radius) const {
        float nx = std::clamp(c.x, minX(), maxX());
        float ny = std::clamp(c.y, minY(), maxY());
        float dx = c.x - nx, dy = c.y - ny;
        // Squares are compared to spare the root. For a box 0..10 on both axes, centre (13, 14)
        // and radius 5, the closest point is (10, 10), and 9 + 16 <= 25 meets.
        return dx * dx + dy * dy <= radius * radius;
    }
    Rect unionWith(const Rect& o) const {
        // An empty rectangle still counts through its origin: (0,0,0,0) with (10,10,5,5) gives
        // (0,0,15,15).
        float x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
        float x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

struct Color4B {
    unsigned char r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color4F&) const = default;
};

// 2D affine transform: [a c tx; b d ty].
struct Affine {
    // The defaults are the identity.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this applied after `inner`.
    Affine operator*(const Affine& in) const {
        // Order matters. Scale 2 times a move by 5 gives tx = 10, so x = 1 maps to 12; the move
        // times the scale maps it to 7.
        return {a * in.a + c * in.b, b * in.a + d * in.b,        a * in.c + c * in.d,
                b * in.c + d * in.d, a * in.tx + c * in.ty + tx, b * in.tx + d * in.ty + ty};
    }
    // A transform that squashes everything (a node at scale 0) has no inverse: every point maps
    // to NaN, which no rectangle contains, so such a node can never be touched.
    Affine inverse() const {
        float det = a * d - b * c;
        if (det == 0) {
            float nan = std::numeric_limits<float>::quiet_NaN();
            return {nan, nan, nan, nan, nan, nan};
        }
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The translation is undone through the inverted linear part: scale 2 with tx = 10 gives
        // ia = 0.5 and a new tx of -5, which takes 12 back to 1.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    Rect applyRect(const Rect& r) const;
};

inline Rect Affine::applyRect(const Rect& r) const {
    // A rotation or flip can make any corner the lowest, so all four are mapped. A quarter turn
    // (a=0, b=1, c=-1, d=0) turns (0,0,10,20) into (-20,0,20,10).
    Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                 apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
    // Starts from a real corner; starting from zero would stretch the box to the origin.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace eng
