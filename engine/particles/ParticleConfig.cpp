#include "engine/particles/ParticleConfig.h"

#include <cmath>
#include <limits>

#include "engine/Platform.h"
#include "engine/particles/PropertyList.h"

namespace eng {
namespace {

// Beyond this a pool is a damaged file, not an effect (ours hold a few hundred).
constexpr double kMaxParticlesInFile = 100000;
// GL blend factors are small enumerants.
constexpr double kMaxBlendFactor = 0xFFFF;

// A file's number as a float; a value out of a float's range is damage, and reads as `fallback`.
float num(const PropertyList& list, const char* key, float fallback = 0) {
    double v = list.number(key, fallback);
    if (std::fabs(v) > std::numeric_limits<float>::max()) {
        Platform::instance().log("ParticleConfig: %s %g is out of range, %g used", key, v,
                                 double(fallback));
        return fallback;
    }
    return static_cast<float>(v);
}

// The number's whole part when the number lies in [lo, hi]; nothing when it is missing or out of
// range (checked before the cast: a cast of an out-of-range number has no defined result).
std::optional<int> wholeIn(std::optional<double> v, double lo, double hi) {
    if (!v || !(*v >= lo && *v <= hi)) return std::nullopt;
    return static_cast<int>(*v);
}

unsigned blendFactor(const PropertyList& list, const char* key, unsigned fallback) {
    auto v = list.findNumber(key);
    if (!v) return fallback;
    auto factor = wholeIn(v, 0, kMaxBlendFactor);
    if (factor) return static_cast<unsigned>(*factor);
    Platform::instance().log("ParticleConfig: %s %g is out of range, default used", key, *v);
    return fallback;
}

// Variance keys come in a long and a short spelling ("radialAccelVariance").
Varying varying(const PropertyList& list, const std::string& key,
                const std::string& shortKey = {}) {
    Varying v;
    v.value = num(list, key.c_str());
    std::string varianceKey = key + "Variance";
    if (!list.has(varianceKey) && !shortKey.empty()) varianceKey = shortKey + "Variance";
    v.variance = num(list, varianceKey.c_str());
    return v;
}

Color4F color(const PropertyList& list, const std::string& prefix) {
    return {num(list, (prefix + "Red").c_str()), num(list, (prefix + "Green").c_str()),
            num(list, (prefix + "Blue").c_str()), num(list, (prefix + "Alpha").c_str())};
}

VaryingColor varyingColor(const PropertyList& list, const std::string& name) {
    return {color(list, name), color(list, name + "Variance")};
}

}  // namespace

std::optional<ParticleConfig> ParticleConfig::fromPropertyList(const PropertyList& list) {
    auto maxParticles = wholeIn(list.findNumber("maxParticles"), 0, kMaxParticlesInFile);
    auto type = wholeIn(list.number("emitterType", 0), 0, 1);
    if (!maxParticles || !type) return std::nullopt;

    ParticleConfig c;
    c.mode = *type == 1 ? Mode::Radius : Mode::Gravity;
    c.duration = num(list, "duration", -1);
    c.maxParticles = *maxParticles;
    c.lifespan = varying(list, "particleLifespan");
    c.angle = varying(list, "angle");
    c.speed = varying(list, "speed");
    c.gravity = {num(list, "gravityx"), num(list, "gravityy")};
    c.radialAccel = varying(list, "radialAcceleration", "radialAccel");
    c.tangentialAccel = varying(list, "tangentialAcceleration", "tangentialAccel");
    c.sourcePosition = {num(list, "sourcePositionx"), num(list, "sourcePositiony")};
    c.sourcePositionVariance = {num(list, "sourcePositionVariancex"),
                                num(list, "sourcePositionVariancey")};
    c.startSize = varying(list, "startParticleSize");
    c.finishSize = varying(list, "finishParticleSize");
    c.startColor = varyingColor(list, "startColor");
    c.finishColor = varyingColor(list, "finishColor");
    c.rotationStart = varying(list, "rotationStart");
    c.rotationEnd = varying(list, "rotationEnd");
    c.maxRadius = varying(list, "maxRadius");
    c.minRadius = varying(list, "minRadius");
    c.rotatePerSecond = varying(list, "rotatePerSecond");
    c.blend.src = blendFactor(list, "blendFuncSource", BlendFunc::kSrcAlpha);
    c.blend.dst = blendFactor(list, "blendFuncDestination", BlendFunc::kOneMinusSrcAlpha);
    c.textureFileName = list.string("textureFileName");
    c.textureImageData = list.string("textureImageData");
    // The whole pool is renewed once per lifespan.
    c.emissionRate = c.lifespan.value > 0 ? c.maxParticles / c.lifespan.value : 0;
    return c;
}

}  // namespace eng
