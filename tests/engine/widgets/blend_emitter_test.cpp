// Particle blending: the blend factors of a definition choose the canvas mode, and an emitter
// draws its particles in that mode (two overlapping additive particles add their light).
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/offscreen_canvas.h"
#include "engine/widgets/emitter_definition.h"
#include "engine/widgets/particle_emitter.h"

using namespace engine;

namespace {

constexpr int kGlOne = 1, kGlSrcAlpha = 770, kGlOneMinusSrcAlpha = 771, kGlDstColor = 774;

TEST(EmitterBlend, FactorsChooseTheCanvasMode) {
    const struct {
        int source, destination;
        BlendMode mode;
    } cases[] = {
        {kGlSrcAlpha, kGlOne, BlendMode::Additive},
        {kGlOne, kGlOne, BlendMode::Additive},
        {kGlOne, kGlOneMinusSrcAlpha, BlendMode::Premultiplied},
        {kGlSrcAlpha, kGlOneMinusSrcAlpha, BlendMode::Normal},
        {kGlDstColor, kGlOneMinusSrcAlpha, BlendMode::Normal},
        {0, 0, BlendMode::Normal},  // no blend keys in the file
    };
    for (const auto& c : cases) {
        EmitterDefinition d;
        d.blendSource = c.source;
        d.blendDestination = c.destination;
        EXPECT_EQ(d.blendMode(), c.mode) << c.source << ", " << c.destination;
        EXPECT_EQ(d.additive(), c.mode == BlendMode::Additive);
    }
    auto parsed = parseEmitterDefinition(
        "<plist><dict><key>maxParticles</key><integer>1</integer>"
        "<key>blendFuncSource</key><integer>1</integer>"
        "<key>blendFuncDestination</key><integer>771</integer></dict></plist>",
        "");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->blendMode(), BlendMode::Premultiplied);
}

// A definition whose particles sit still at the emitter: one grey square of side 20 each,
// without a texture, in a constant colour.
std::shared_ptr<const EmitterDefinition> stillSquares(int source, int destination, ColorF colour) {
    EmitterDefinition d;
    d.maxParticles = 2;
    d.lifespan = 1;
    d.startColor = d.finishColor = colour;
    d.startSize = 20;
    d.blendSource = source;
    d.blendDestination = destination;
    return std::make_shared<const EmitterDefinition>(d);
}

struct ParticleBlendCase {
    const char* name;
    int source, destination;
    ColorF colour;
    uint8_t opacity;
    int single, overlap;  // grey level over black where one particle lies, and where both do
};

class ParticleBlendTest : public ::testing::TestWithParam<ParticleBlendCase> {};

TEST_P(ParticleBlendTest, OverlappingParticlesBlendByTheDefinition) {
    const ParticleBlendCase& c = GetParam();
    auto definition = stillSquares(c.source, c.destination, c.colour);
    Retained<Node> root(Node::create());
    root->setOpacity(c.opacity);
    root->setCascadesOpacity(true);
    for (float x : {20.0f, 30.0f}) {
        ParticleEmitter* emitter = ParticleEmitter::create(definition);
        ASSERT_NE(emitter, nullptr);
        emitter->setPosition(x, 16);
        emitter->update(0.5f);  // half a life at two per life: one particle, at the centre
        ASSERT_EQ(emitter->particleCount(), 1);
        root->addChild(emitter);
    }
    auto canvas = OffscreenCanvas::create(50, 32);
    ASSERT_NE(canvas, nullptr);
    canvas->beginFrame({0, 0, 0, 255});
    root->visit(*canvas, DrawContext{});
    canvas->endFrame();
    const CapturedImage img = canvas->readPixels();
    auto grey = [&](int x) { return img.rgba[(static_cast<size_t>(16) * img.width + x) * 4 + 1]; };
    EXPECT_NEAR(grey(14), c.single, 2) << "the left particle alone";
    EXPECT_NEAR(grey(25), c.overlap, 2) << "both particles";
    EXPECT_NEAR(grey(36), c.single, 2) << "the right particle alone";
    EXPECT_EQ(grey(45), 0) << "beyond both";
}

INSTANTIATE_TEST_SUITE_P(
    Emitter, ParticleBlendTest,
    ::testing::Values(
        ParticleBlendCase{
            "Normal", kGlSrcAlpha, kGlOneMinusSrcAlpha, {0.4f, 0.4f, 0.4f, 1}, 255, 102, 102},
        ParticleBlendCase{"Additive", kGlSrcAlpha, kGlOne, {0.4f, 0.4f, 0.4f, 1}, 255, 102, 204},
        ParticleBlendCase{
            "AdditiveHalfAlpha", kGlSrcAlpha, kGlOne, {0.4f, 0.4f, 0.4f, 0.5f}, 255, 51, 102},
        ParticleBlendCase{
            "AdditiveFadedNode", kGlSrcAlpha, kGlOne, {0.4f, 0.4f, 0.4f, 1}, 128, 51, 102},
        ParticleBlendCase{"NormalHalfAlpha",
                          kGlSrcAlpha,
                          kGlOneMinusSrcAlpha,
                          {0.4f, 0.4f, 0.4f, 0.5f},
                          255,
                          51,
                          77},
        // The straight colours are premultiplied for the mode: the same as normal blending,
        // with no light left over where the alpha is low.
        ParticleBlendCase{
            "Premultiplied", kGlOne, kGlOneMinusSrcAlpha, {0.4f, 0.4f, 0.4f, 0.5f}, 255, 51, 77},
        ParticleBlendCase{"PremultipliedFadedNode",
                          kGlOne,
                          kGlOneMinusSrcAlpha,
                          {0.4f, 0.4f, 0.4f, 0.5f},
                          128,
                          26,
                          45},
        ParticleBlendCase{"PremultipliedNearlyClearIsFaint",
                          kGlOne,
                          kGlOneMinusSrcAlpha,
                          {1, 1, 1, 0.01f},
                          255,
                          3,
                          5}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
