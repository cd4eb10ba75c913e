#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/particles/ParticleConfig.h"

namespace eng {

class Texture;

// A particle emitter from a property-list file, drawn as one batch of quads. The emitter's
// position is where particles are born; the file's source position is only its first position.
class ParticleSystemQuad : public Node {
  public:
    enum class PositionType {
        Free,      // particles stay where they were born in the parent's space
        Relative,  // particles move with the emitter
    };
    using Mode = ParticleConfig::Mode;

    // Null (and logged) when the file is missing or is not an emitter file.
    static std::shared_ptr<ParticleSystemQuad> create(const std::string& plistFile);
    static std::shared_ptr<ParticleSystemQuad> createWithConfig(const ParticleConfig& config,
                                                                std::shared_ptr<Texture> texture);
    // Particles draw their randomness from a generator of their own, one per run (its engine's),
    // so that emitters do not shift the game's random numbers; fixed seed by default. Seeds the
    // current run's.
    static void seedRandom(uint32_t seed);

    bool initWithConfig(const ParticleConfig& config, std::shared_ptr<Texture> texture);

    // Off by default: when on, a finished emitter leaves its parent once its particles are gone.
    void setAutoRemoveOnFinish(bool on) { autoRemoveOnFinish_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    void setDuration(float seconds) { config_.duration = seconds; }
    float getDuration() const { return config_.duration; }
    void setEmissionRate(float perSecond) { config_.emissionRate = perSecond; }
    float getEmissionRate() const { return config_.emissionRate; }
    int getTotalParticles() const { return config_.maxParticles; }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    Mode getEmitterMode() const { return config_.mode; }
    const ParticleConfig& getConfig() const { return config_; }

    // Stops emitting; living particles play out.
    void stopSystem();
    // Clears all particles and starts emitting again from time 0.
    void resetSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    // Where particle i is drawn, in the emitter's own space.
    Vec2 getParticlePosition(int index) const;
    float getParticleSize(int index) const { return particles_.at(index).size; }

    void setTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    const std::shared_ptr<Texture>& getTexture() const { return texture_; }
    void setBlendFunc(BlendFunc blend) { config_.blend = blend; }
    BlendFunc getBlendFunc() const { return config_.blend; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& toWorld, float opacity) override;
    std::string describeContent() const override { return file_; }

  private:
    struct Particle {
        Vec2 pos;     // from the birth point, in the emitter's axes
        Vec2 origin;  // free: the birth point in the parent's space
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        Vec2 velocity;  // gravity mode
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0;  // radius mode (angle in radians)
        float radius = 0, deltaRadius = 0;
    };

    void emit(float dt);
    void addParticle();
    void advance(Particle& p, float dt) const;
    Vec2 birthPointInNodeSpace(const Particle& p, const Affine& parentToNode) const;
    BlendFunc premultipliedBlend() const;

    ParticleConfig config_;
    std::shared_ptr<Texture> texture_;
    std::string file_;
    std::vector<Particle> particles_;
    PositionType positionType_ = PositionType::Free;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    double elapsed_ = 0;
    double emitCounter_ = 0;
};

}  // namespace eng
