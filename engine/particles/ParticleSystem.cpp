/*
 * Runs a pool of particles described by a ParticleConfig and draws them as textured quads in one
 * batch. Both ways of creating a system end in initWithConfig, whose resetSystem call leaves it
 * emitting. Each update adds new particles, then ages, moves and removes them; draw changes
 * nothing. The random choices for a particle are all made in addParticle, and advance merely
 * applies the rates stored there. Positions are offsets from the emitter's place at birth, and
 * birthPointInNodeSpace supplies that place when drawing.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "engine/Platform.h"
#include "engine/Renderer.h"
#include "engine/particles/ParticleTextures.h"
#include "engine/particles/PropertyList.h"

namespace eng {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kSameAsStart = -1;  // finish size -1: particles keep their start size

// Uniform in [-1, 1].
float random11(std::mt19937& random) {
    return std::uniform_real_distribution<float>(-1.0f, 1.0f)(random);
}

// One draw per call, so the number and order of calls decide what a seed produces. A value of 5
// with variance 2 gives about 3 to 7.
float vary(const Varying& v, std::mt19937& random) {
    return v.value + v.variance * random11(random);
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

Color4F varyColor(const VaryingColor& c, std::mt19937& random) {
    // Each channel has its own draw, and braces evaluate left to right, which fixes the order as
    // red, green, blue, alpha.
    return {clamp01(c.value.r + c.variance.r * random11(random)),
            clamp01(c.value.g + c.variance.g * random11(random)),
            clamp01(c.value.b + c.variance.b * random11(random)),
            clamp01(c.value.a + c.variance.a * random11(random))};
}

Vec2 rotateClockwise(Vec2 v, float cs, float sn) {
    // With y up, a quarter turn (cs 0, sn 1) takes (1, 0) to (0, -1).
    return {v.x * cs + v.y * sn, -v.x * sn + v.y * cs};
}

}  // namespace

void ParticleSystemQuad::seedRandom(uint32_t seed) {
    // The generator belongs to the engine, not to one system, so reseeding affects all systems
    // that draw from it.
    Engine::current().particleRandom().seed(seed);
}

std::shared_ptr<ParticleSystemQuad> ParticleSystemQuad::create(const std::string& plistFile) {
    auto& files = FileUtils::instance();
    std::string path = files.fullPathForFilename(plistFile);
    auto data = files.getData(path);
    if (!data) {
        Platform::instance().log("ParticleSystem: cannot read %s", plistFile.c_str());
        return nullptr;
    }
    auto list = PropertyList::parse(std::string(data->begin(), data->end()));
    // A file that does not parse and one that parses but holds no emitter end in the same log line
    // and null.
    auto config = list ? ParticleConfig::fromPropertyList(*list) : std::nullopt;
    if (!config) {
        Platform::instance().log("ParticleSystem: %s is not a particle file", plistFile.c_str());
        return nullptr;
    }
    auto system = createWithConfig(*config, ParticleTextures::forEmitter(*config, path));
    if (system) system->file_ = plistFile;
    return system;
}

std::shared_ptr<ParticleSystemQuad> ParticleSystemQuad::createWithConfig(
    const ParticleConfig& config, std::shared_ptr<Texture> texture) {
    auto system = std::make_shared<ParticleSystemQuad>();
    return system->initWithConfig(config, std::move(texture)) ? system : nullptr;
}

bool ParticleSystemQuad::initWithConfig(const ParticleConfig& config,
                                        std::shared_ptr<Texture> texture) {
    config_ = config;
    texture_ = texture ? std::move(texture) : ParticleTextures::softDot();
    // The source position becomes the node's own position, which is why addParticle uses just its
    // variance.
    setPosition(config.sourcePosition);
    // The cap limits the memory set aside up front, not the pool: maxParticles may be larger, and
    // the vector then grows.
    particles_.reserve(static_cast<size_t>(std::min(config.maxParticles, 1024)));
    resetSystem();
    return true;
}

void ParticleSystemQuad::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystemQuad::stopSystem() {
    // Living particles are kept and play out their time, unlike in resetSystem, which drops them.
    active_ = false;
    emitCounter_ = 0;
}

void ParticleSystemQuad::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystemQuad::update(float dt) {
    // Emitting comes first, so newborn particles are aged by the same dt. One whose life is no
    // longer than dt is gone before it is drawn.
    if (active_ && config_.emissionRate > 0) emit(dt);
    for (auto& p : particles_) {
        p.timeToLive -= dt;
        if (p.timeToLive > 0) advance(p, dt);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= 0; });
    if (!active_ && particles_.empty() && autoRemoveOnFinish_ && getParent()) {
        removeFromParent();  // may release this node: nothing may follow
    }
}

void ParticleSystemQuad::emit(float dt) {
    // At 50 particles a second the interval is 0.02, so a frame of 0.05 adds two and carries 0.01
    // over to the next.
    const double interval = 1.0 / config_.emissionRate;
    if (getParticleCount() < config_.maxParticles) emitCounter_ += dt;
    // A little slack so that frame sums which round down still give whole particles.
    while (getParticleCount() < config_.maxParticles && emitCounter_ >= interval - 1e-9) {
        addParticle();
        emitCounter_ -= interval;
    }
    // A full pool saves up no time; otherwise the first free place would set off a burst.
    if (getParticleCount() >= config_.maxParticles) emitCounter_ = 0;
    elapsed_ += dt;
    // Tested after emitting, so the frame that passes the end still adds its particles. A negative
    // duration never ends.
    if (config_.duration >= 0 && elapsed_ > config_.duration) stopSystem();
}

void ParticleSystemQuad::addParticle() {
    // The run's own draws: the same seed gives the same particles.
    std::mt19937& random = engine().particleRandom();
    const ParticleConfig& c = config_;
    Particle p;
    p.timeToLive = std::max(0.0f, vary(c.lifespan, random));
    p.pos = {c.sourcePositionVariance.x * random11(random),
             c.sourcePositionVariance.y * random11(random)};
    // The emitter's place in its parent's space, kept so that the particle can stay behind when
    // the emitter moves.
    p.origin = getPosition();

    // A divisor for the rates below; 1 avoids dividing by zero for a particle that is removed in
    // this same update anyway.
    float life = p.timeToLive > 0 ? p.timeToLive : 1;
    Color4F start = varyColor(c.startColor, random), end = varyColor(c.finishColor, random);
    p.color = start;
    // Change per second: red from 1 to 0 over a life of 2 gives -0.5.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    p.size = std::max(0.0f, vary(c.startSize, random));
    if (c.finishSize.value != kSameAsStart) {
        p.deltaSize = (std::max(0.0f, vary(c.finishSize, random)) - p.size) / life;
    }
    p.rotation = vary(c.rotationStart, random);
    p.deltaRotation = (vary(c.rotationEnd, random) - p.rotation) / life;

    float angle = vary(c.angle, random) * kDegToRad;
    if (c.mode == Mode::Gravity) {
        float speed = vary(c.speed, random);
        p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = vary(c.radialAccel, random);
        p.tangentialAccel = vary(c.tangentialAccel, random);
    } else {
        p.radius = vary(c.maxRadius, random);
        p.deltaRadius = (vary(c.minRadius, random) - p.radius) / life;
        p.angle = angle;
        // Holds radians per second despite its name, since advance adds it to an angle in radians.
        p.degreesPerSecond = vary(c.rotatePerSecond, random) * kDegToRad;
        // Replaces the offset drawn above: in this mode the place comes from angle and radius
        // alone. Angle 0 lies to the left of the centre.
        p.pos = Vec2(-std::cos(angle), -std::sin(angle)) * p.radius;
    }
    particles_.push_back(p);
}

void ParticleSystemQuad::advance(Particle& p, float dt) const {
    if (config_.mode == Mode::Gravity) {
        Vec2 radial;
        float length = p.pos.length();
        // Exactly at the birth point there is no direction; radial stays zero and gravity acts
        // alone.
        if (length > 0) radial = p.pos / length;
        Vec2 tangential(-radial.y, radial.x);
        // At (10, 0) with radial -50, tangential 20 and gravity (0, -100), this gives (-50, -80).
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
        p.velocity += accel * dt;
        p.pos += p.velocity * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.pos = Vec2(-std::cos(p.angle), -std::sin(p.angle)) * p.radius;
    }
    // Colours may step past 0 or 1 here; draw clamps them.
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

Vec2 ParticleSystemQuad::birthPointInNodeSpace(const Particle& p,
                                               const Affine& parentToNode) const {
    if (positionType_ == PositionType::Relative) return {};
    // Undoes the node's present transform, which toWorld applies again in draw, so the birth point
    // stays put in the parent. If the node has simply moved from x = 100 to 130, the result is x =
    // -30.
    return parentToNode.apply(p.origin);
}

Vec2 ParticleSystemQuad::getParticlePosition(int index) const {
    const Particle& p = particles_.at(index);
    return birthPointInNodeSpace(p, getNodeToParentTransform().inverse()) + p.pos;
}

BlendFunc ParticleSystemQuad::premultipliedBlend() const {
    // Textures and the colours below are premultiplied, so "source alpha" becomes "one".
    BlendFunc b = config_.blend;
    if (b.src == BlendFunc::kSrcAlpha) b.src = BlendFunc::kOne;
    return b;
}

void ParticleSystemQuad::draw(Renderer& renderer, const Affine& toWorld, float opacity) {
    if (particles_.empty() || !texture_ || opacity <= 0) return;
    // Inverted once per draw, as it is the same for the whole pool.
    const Affine parentToNode = getNodeToParentTransform().inverse();
    std::vector<Quad> quads;
    quads.reserve(particles_.size());
    for (const Particle& p : particles_) {
        Vec2 centre = birthPointInNodeSpace(p, parentToNode) + p.pos;
        float half = p.size / 2;
        float rad = p.rotation * kDegToRad;
        float cs = std::cos(rad), sn = std::sin(rad);
        const Vec2 corners[4] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
        Quad q;
        for (int i = 0; i < 4; ++i)
            q.pos[i] = toWorld.apply(centre + rotateClockwise(corners[i], cs, sn));
        // Follows the order of `corners`: the bottom left comes first and takes v = 1, because v
        // runs downwards.
        q.uv[0] = {0, 1};
        q.uv[1] = {1, 1};
        q.uv[2] = {0, 0};
        q.uv[3] = {1, 0};
        // Premultiplied: alpha 0.5 at opacity 0.5 gives 0.25, and a full red is scaled to 0.25 as
        // well.
        float a = clamp01(p.color.a) * opacity;
        q.color = {clamp01(p.color.r) * a, clamp01(p.color.g) * a, clamp01(p.color.b) * a, a};
        quads.push_back(q);
    }
    renderer.submitQuads(texture_, quads.data(), quads.size(), premultipliedBlend(), ColorMask{});
}

}  // namespace eng
