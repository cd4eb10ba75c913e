#include "engine/particles/ParticleConfig.h"

#include "engine/particles/PropertyList.h"

namespace eng {
namespace {

float num(const PropertyList& list, const char* key, float fallback = 0) {
    return static_cast<float>(list.number(key, fallback));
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
    auto maxParticles = list.findNumber("maxParticles");
    int type = static_cast<int>(list.number("emitterType", 0));
    if (!maxParticles || *maxParticles < 0 || (type != 0 && type != 1)) return std::nullopt;

    ParticleConfig c;
    c.mode = type == 1 ? Mode::Radius : Mode::Gravity;
    c.duration = num(list, "duration", -1);
    c.maxParticles = static_cast<int>(*maxParticles);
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
    c.blend.src = static_cast<unsigned>(num(list, "blendFuncSource", BlendFunc::kSrcAlpha));
    c.blend.dst =
        static_cast<unsigned>(num(list, "blendFuncDestination", BlendFunc::kOneMinusSrcAlpha));
    c.textureFileName = list.string("textureFileName");
    c.textureImageData = list.string("textureImageData");
    // The whole pool is renewed once per lifespan.
    c.emissionRate = c.lifespan.value > 0 ? c.maxParticles / c.lifespan.value : 0;
    return c;
}

}  // namespace eng
