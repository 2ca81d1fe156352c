// ParticleEmitter: births with the definition's variances, the gravity and radius motions, and a
// batch of textured quads per frame.
#include "engine/widgets/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/canvas.h"
#include "engine/render/draw_util.h"
#include "engine/resources/texture.h"
#include "engine/widgets/random_source.h"

namespace engine {

namespace {
constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;

ColorF clamped(ColorF c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}
Color4 premultiplied(Color4 c) {
    // Adding 127 before dividing by 255 rounds to nearest: 101 at alpha 128 gives 13055 / 255, so
    // 51, where plain division would give 50.
    auto times = [a = c.a](uint8_t v) { return static_cast<uint8_t>((v * a + 127) / 255); };
    return {times(c.r), times(c.g), times(c.b), c.a};
}
}  // namespace

ParticleEmitter* ParticleEmitter::create(const std::string& definitionFile) {
    auto definition = loadEmitterDefinition(definitionFile);
    return definition ? create(std::move(definition)) : nullptr;
}

ParticleEmitter* ParticleEmitter::create(std::shared_ptr<const EmitterDefinition> definition) {
    return createAutoreleased<ParticleEmitter>(std::move(definition));
}

bool ParticleEmitter::init(std::shared_ptr<const EmitterDefinition> definition) {
    // The other methods use definition_ unchecked, so a null one must fail here.
    if (!definition) return false;
    definition_ = std::move(definition);
    // update() stops births at maxParticles, so room for that many spares the vector from growing
    // later.
    particles_.reserve(static_cast<size_t>(definition_->maxParticles));
    return true;
}

void ParticleEmitter::setRandomSource(RandomSource* source) {
    // The pointer is kept without ownership, so the source must outlive its use here. Null goes
    // back to the shared source.
    random_ = source;
}

void ParticleEmitter::onStageEnter() {
    Node::onStageEnter();
    // Updating starts on each entry to the stage; for a finished emitter, the next update()
    // switches it off again.
    setUpdating(true);
}

void ParticleEmitter::stop() {
    // Only births end here; living particles keep moving until their time runs out.
    active_ = false;
    emitDebt_ = 0;
}

void ParticleEmitter::reset() {
    particles_.clear();
    active_ = true;
    elapsed_ = 0;
    emitDebt_ = 0;
    // update() may have switched itself off when the last run finished. Off stage this is left to
    // onStageEnter().
    if (isOnStage()) setUpdating(true);
}

void ParticleEmitter::spawn() {
    const EmitterDefinition& d = *definition_;
    RandomSource& rnd = random_ ? *random_ : RandomSource::shared();
    // Each call draws one random number. Reordering the calls in this method changes which value
    // gets which draw, and so the effect produced from a repeatable source.
    auto vary = [&](float base, float variance) { return base + variance * rnd.symmetric(); };
    Particle p;
    p.timeToLive = std::max(0.0f, vary(d.lifespan, d.lifespanVariance));
    // Positions are relative to the emitter, and draw() applies the node's transform, so living
    // particles move along with the node.
    p.position = {d.sourcePositionVariance.x * rnd.symmetric(),
                  d.sourcePositionVariance.y * rnd.symmetric()};

    const ColorF start{
        vary(d.startColor.r, d.startColorVariance.r), vary(d.startColor.g, d.startColorVariance.g),
        vary(d.startColor.b, d.startColorVariance.b), vary(d.startColor.a, d.startColorVariance.a)};
    const ColorF end{vary(d.finishColor.r, d.finishColorVariance.r),
                     vary(d.finishColor.g, d.finishColorVariance.g),
                     vary(d.finishColor.b, d.finishColorVariance.b),
                     vary(d.finishColor.a, d.finishColorVariance.a)};
    p.color = clamped(start);
    const ColorF finish = clamped(end);
    const float life = p.timeToLive > 0 ? p.timeToLive : 1;
    // Change per second between the clamped ends: alpha going from 1 to 0 over 2 seconds gives
    // -0.5.
    p.deltaColor = {(finish.r - p.color.r) / life, (finish.g - p.color.g) / life,
                    (finish.b - p.color.b) / life, (finish.a - p.color.a) / life};

    p.size = std::max(0.0f, vary(d.startSize, d.startSizeVariance));
    // A negative finish size means the particle has no end size of its own, so deltaSize keeps its
    // initial value.
    if (d.finishSize >= 0) {
        const float endSize = std::max(0.0f, vary(d.finishSize, d.finishSizeVariance));
        p.deltaSize = (endSize - p.size) / life;
    }
    p.rotation = vary(d.rotationStart, d.rotationStartVariance);
    p.deltaRotation = (vary(d.rotationEnd, d.rotationEndVariance) - p.rotation) / life;

    const float angle = vary(d.angle, d.angleVariance) * kRadians;
    if (d.mode == EmitterDefinition::Mode::Gravity) {
        const float speed = vary(d.speed, d.speedVariance);
        p.direction = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.radialAccel = vary(d.radialAcceleration, d.radialAccelerationVariance);
        p.tangentialAccel = vary(d.tangentialAcceleration, d.tangentialAccelerationVariance);
    } else {
        // The radius starts at the maximum and reaches the minimum as the lifetime ends, each with
        // its own variance.
        p.radius = vary(d.maxRadius, d.maxRadiusVariance);
        p.deltaRadius = (vary(d.minRadius, d.minRadiusVariance) - p.radius) / life;
        p.angle = angle;
        // Despite its name the field holds radians per second, which advance() adds straight to
        // the angle.
        p.degreesPerSecond = vary(d.rotatePerSecond, d.rotatePerSecondVariance) * kRadians;
    }
    particles_.push_back(p);
}

void ParticleEmitter::advance(Particle& p, float dt) const {
    const EmitterDefinition& d = *definition_;
    if (d.mode == EmitterDefinition::Mode::Gravity) {
        Vec2 radial;
        const float len = p.position.length();
        // A particle exactly on the emitter has no outward direction, and dividing by its zero
        // length must be avoided.
        if (len > 0) radial = p.position / len;
        // The outward direction turned a quarter counterclockwise: (1, 0) becomes (0, 1), so a
        // positive value swirls that way.
        const Vec2 tangential = Vec2{-radial.y, radial.x} * p.tangentialAccel;
        const Vec2 accel = radial * p.radialAccel + tangential + d.gravity;
        // The velocity changes first, so the step below already moves with the new one.
        p.direction = p.direction + accel * dt;
        p.position = p.position + p.direction * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // Rebuilt from angle and radius each step, so the scatter given in spawn() does not last
        // in this mode. The minus signs put angle 0 on the left, at (-radius, 0).
        p.position = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    p.color = clamped({p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                       p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt});
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleEmitter::update(float dt) {
    const EmitterDefinition& d = *definition_;
    if (active_) {
        elapsed_ += dt;
        // Fractions of a birth carry over between frames: a rate of 50 with dt 0.05 adds 2.5, so
        // two are born and 0.5 waits.
        emitDebt_ += d.emissionRate() * dt;
        while (emitDebt_ >= 1 && particleCount() < d.maxParticles) {
            spawn();
            emitDebt_ -= 1;
        }
        // While the emitter is full the debt would keep growing and burst out once places came
        // free, so at most one birth is kept waiting.
        if (particleCount() >= d.maxParticles) emitDebt_ = std::min(emitDebt_, 1.0f);
        // A negative duration emits without end. The test follows the births, so the frame that
        // reaches the duration still emits.
        if (d.duration >= 0 && elapsed_ >= d.duration) stop();
    }
    // Particles born in this update are aged and moved by the full dt too. Expired ones skip the
    // move and are erased below.
    for (Particle& p : particles_) {
        p.timeToLive -= dt;
        if (p.timeToLive > 0) advance(p, dt);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= 0; });
    if (isFinished()) {
        setUpdating(false);
        // Removal may release the last hold on this emitter, so it stays the final step and no
        // member is used after it.
        if (removeWhenFinished_ && parent()) removeFromParent();
    }
}

void ParticleEmitter::draw(Canvas& canvas, const DrawContext& ctx) {
    if (particles_.empty()) return;
    const auto& texture = definition_->texture;
    const PixelSource source = texture ? texture->pixelSource() : PixelSource{};
    const float tw = texture ? static_cast<float>(texture->width()) : 0;
    const float th = texture ? static_cast<float>(texture->height()) : 0;
    const BlendMode mode = definition_->blendMode();
    const Color4 base = quadColor(ctx);
    std::vector<Quad> quads;
    quads.reserve(particles_.size());
    for (const Particle& p : particles_) {
        // Particles of no size or full transparency would show nothing, so they cost no quad.
        if (p.size <= 0 || p.color.a <= 0) continue;
        const float h = p.size / 2;
        // Rotation is clockwise in degrees, as for nodes.
        const float c = std::cos(-p.rotation * kRadians), s = std::sin(-p.rotation * kRadians);
        const Vec2 local[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        Quad q;
        for (int k = 0; k < 4; ++k) {
            const Vec2 r{local[k].x * c - local[k].y * s, local[k].x * s + local[k].y * c};
            // The corner is turned about the particle's own centre, then moved to its position,
            // then taken through the node's transform.
            q.corners[k] = ctx.world.apply(p.position + r);
        }
        // The lower corners take the picture's last row, as texel rows count downwards.
        q.texels[0] = {0, th};
        q.texels[1] = {tw, th};
        q.texels[2] = {tw, 0};
        q.texels[3] = {0, 0};
        auto channel = [](float v, uint8_t k) {
            // The particle's share scales the node's channel, and adding 0.5 rounds: 0.5 of 255
            // gives 128.
            return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * k + 0.5f);
        };
        q.color = {channel(p.color.r, base.r), channel(p.color.g, base.g),
                   channel(p.color.b, base.b), channel(p.color.a, base.a)};
        // ONE, ONE_MINUS_SRC_ALPHA expects premultiplied colours: the definition's colours are
        // straight, so they are multiplied here, and a particle fading out fades its light too.
        if (mode == BlendMode::Premultiplied) q.color = premultiplied(q.color);
        quads.push_back(q);
    }
    // Living particles may all have been skipped above, leaving nothing to send.
    if (quads.empty()) return;
    // Without a texture the source is null and the texel coordinates are zero, so the quads carry
    // just their colours.
    canvas.drawQuads(texture ? &source : nullptr, quads.data(), quads.size(), mode);
}

std::string ParticleEmitter::describe() const {
    return std::to_string(particles_.size()) + " particles" + (active_ ? ", emitting" : "");
}

}  // namespace engine
