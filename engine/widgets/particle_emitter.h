// ParticleEmitter: a node that plays an EmitterDefinition. While active it gives birth to
// particles at the definition's rate (up to maxParticles alive at once) and moves, colours, sizes
// and turns each one over its life; it stops emitting after the definition's duration (never for
// a negative one). Particles live in the emitter's own space, centred on its position. Once it
// has stopped and the last particle has died, it can remove itself from its parent.
//
// Random numbers come from a RandomSource (the shared one unless another is given), so a run on
// the virtual clock repeats exactly. Particles are drawn in one batch in the definition's blend
// mode: additive ones add their light; premultiplied ones have their colours multiplied by their
// alpha first, as that mode expects.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/widgets/emitter_definition.h"

namespace engine {

class RandomSource;

class ParticleEmitter : public Node {
  public:
    // Null when the file cannot be read as an emitter definition.
    static ParticleEmitter* create(const std::string& definitionFile);
    static ParticleEmitter* create(std::shared_ptr<const EmitterDefinition> definition);
    bool init(std::shared_ptr<const EmitterDefinition> definition);

    const EmitterDefinition& definition() const { return *definition_; }
    void setRandomSource(RandomSource* source);  // not owned; null: the shared source
    void setRemoveWhenFinished(bool on) { removeWhenFinished_ = on; }
    bool removesWhenFinished() const { return removeWhenFinished_; }

    bool isActive() const { return active_; }  // still emitting
    bool isFinished() const { return !active_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    void stop();   // no more births; living particles play out
    void reset();  // kills every particle and starts emitting again

    struct Particle {
        Vec2 position, direction;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
        ColorF color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    void update(float dt) override;
    void onStageEnter() override;
    void draw(Canvas& canvas, const DrawContext& ctx) override;
    std::string typeName() const override { return "ParticleEmitter"; }
    std::string describe() const override;

  private:
    void spawn();
    void advance(Particle& p, float dt) const;

    std::shared_ptr<const EmitterDefinition> definition_;
    RandomSource* random_ = nullptr;
    std::vector<Particle> particles_;
    bool active_ = true;
    bool removeWhenFinished_ = false;
    double elapsed_ = 0;
    float emitDebt_ = 0;  // births owed
};

}  // namespace engine
