#pragma once

#include <optional>
#include <string>

#include "engine/Geometry.h"
#include "engine/Sprite.h"

namespace eng {

class PropertyList;

// A value and how far each particle may stray from it (value ± variance, uniformly).
struct Varying {
    float value = 0;
    float variance = 0;
};

struct VaryingColor {
    Color4F value{0, 0, 0, 0};
    Color4F variance{0, 0, 0, 0};
};

// Everything an emitter file says, in the file's own units: pixels, seconds, degrees
// (angles counter-clockwise from the x axis, y up; particle spin clockwise like nodes).
struct ParticleConfig {
    enum class Mode { Gravity = 0, Radius = 1 };

    Mode mode = Mode::Gravity;
    float duration = -1;  // -1: for ever
    int maxParticles = 0;
    float emissionRate = 0;  // particles per second
    Varying lifespan, angle, speed;
    Vec2 gravity;
    Varying radialAccel, tangentialAccel;
    Vec2 sourcePosition, sourcePositionVariance;
    Varying startSize, finishSize;  // finishSize -1: stays at the start size
    VaryingColor startColor, finishColor;
    Varying rotationStart, rotationEnd;
    Varying maxRadius, minRadius, rotatePerSecond;  // radius mode: from max to min radius
    BlendFunc blend{BlendFunc::kSrcAlpha, BlendFunc::kOneMinusSrcAlpha};
    std::string textureFileName;
    std::string textureImageData;  // base64 of a gzip-compressed picture

    // Null when the list is not an emitter (no particle count, or one out of range, an unknown
    // emitter type). Other values out of range are logged and read as their defaults.
    static std::optional<ParticleConfig> fromPropertyList(const PropertyList& list);
};

}  // namespace eng
