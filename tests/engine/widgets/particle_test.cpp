// Particle emitters: reading definitions in both modes with textures from a file and embedded
// (gzip and zlib), refusing what is not a definition or would inflate without bound, births up to
// the limit, determinism from the seed, and removal once finished.
#include <gtest/gtest.h>

#include "engine/resources/texture.h"
#include "engine/widgets/emitter_definition.h"
#include "engine/widgets/particle_emitter.h"
#include "engine/widgets/random_source.h"
#include "widget_test_support.h"

using namespace engine;
using namespace engine::test;

namespace {

TEST_F(WidgetTest, GravityDefinitionReadsItsKeysAndTheTextureBesideIt) {
    std::string error;
    auto d = loadEmitterDefinition("gravity.plist", &error);
    // Stops the test here on failure, since the checks below go through the pointer; the reason
    // for the refusal is printed with it.
    ASSERT_NE(d, nullptr) << error;
    EXPECT_EQ(d->mode, EmitterDefinition::Mode::Gravity);
    EXPECT_EQ(d->maxParticles, 40);
    EXPECT_FLOAT_EQ(d->duration, 0.25f);
    EXPECT_FLOAT_EQ(d->lifespan, 0.5f);
    EXPECT_FLOAT_EQ(d->lifespanVariance, 0.1f);
    EXPECT_FLOAT_EQ(d->angle, 90);
    EXPECT_FLOAT_EQ(d->speed, 300);
    EXPECT_EQ(d->gravity, Vec2(0, -600));
    EXPECT_FLOAT_EQ(d->radialAcceleration, 10);
    EXPECT_FLOAT_EQ(d->tangentialAcceleration, -5);
    EXPECT_FLOAT_EQ(d->startColor.g, 0.8f);
    EXPECT_FLOAT_EQ(d->startColorVariance.g, 0.1f);
    EXPECT_FLOAT_EQ(d->finishColor.a, 0);
    EXPECT_FLOAT_EQ(d->startSize, 24);
    EXPECT_FLOAT_EQ(d->finishSize, 4);
    EXPECT_EQ(d->sourcePositionVariance, Vec2(6, 2));
    EXPECT_EQ(d->blendSource, 770);
    EXPECT_TRUE(d->additive());
    // The rate is not a key of its own: 40 particles at most over a life of 0.5 s gives 80 a
    // second.
    EXPECT_FLOAT_EQ(d->emissionRate(), 80);
    ASSERT_NE(d->texture, nullptr);
    EXPECT_EQ(d->texture->width(), 16);
    // Compares the pointers, not the contents: the second load must hand back the same object, so
    // a change made to it would be seen by its other users.
    EXPECT_EQ(loadEmitterDefinition("gravity.plist"), d) << "loaded once, then shared";
}

struct EmbeddedCase {
    const char* file;
    EmitterDefinition::Mode mode;
};

class EmbeddedTextureTest : public WidgetTest,
                            public ::testing::WithParamInterface<EmbeddedCase> {};

TEST_P(EmbeddedTextureTest, TextureComesFromTheEmbeddedCompressedPicture) {
    std::string error;
    auto d = loadEmitterDefinition(GetParam().file, &error);
    ASSERT_NE(d, nullptr) << error;
    EXPECT_EQ(d->mode, GetParam().mode);
    ASSERT_NE(d->texture, nullptr);
    EXPECT_EQ(d->texture->width(), 16);
    EXPECT_EQ(d->texture->height(), 16);
    // The lowest byte of a pixel is its alpha. The picture is 16x16, so (8, 8) lies in the middle.
    EXPECT_EQ(d->texture->image().pixel(8, 8) & 0xFF, 0xFFu) << "opaque in the middle";
    EXPECT_EQ(d->texture->image().pixel(0, 0) & 0xFF, 0u) << "clear in the corner";
}

INSTANTIATE_TEST_SUITE_P(
    Embedded, EmbeddedTextureTest,
    ::testing::Values(EmbeddedCase{"radius_embedded.plist", EmitterDefinition::Mode::Radius},
                      EmbeddedCase{"zlib_embedded.plist", EmitterDefinition::Mode::Gravity}),
    [](const auto& info) {
        // The names are told apart by mode alone. A second case with the same mode would get a
        // duplicate name, which GoogleTest rejects, so it would need a name of its own.
        return info.param.mode == EmitterDefinition::Mode::Radius ? "GzipRadius" : "ZlibGravity";
    });

TEST_F(WidgetTest, RadiusDefinitionKeys) {
    auto d = loadEmitterDefinition("radius_embedded.plist");
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->maxRadius, 80);
    EXPECT_FLOAT_EQ(d->minRadius, 10);
    EXPECT_FLOAT_EQ(d->rotatePerSecond, 180);
    EXPECT_EQ(d->textureFileName, "missing_dot.png") << "the file is missing, the data is used";
}

TEST_F(WidgetTest, WhatIsNotADefinitionIsRefusedWithAReason) {
    // The texts fail at successive steps: no property list, a list whose root is an array, and a
    // dictionary lacking a required key. The reason is only searched for within the message, so
    // the wording around it may change.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"not xml at all", "property list"},
        {"<plist><array/></plist>", "dictionary"},
        {"<plist><dict><key>angle</key><real>1</real></dict></plist>", "maxParticles"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseEmitterDefinition(c.text, "", &error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(loadEmitterDefinition("no_such.plist", &error), nullptr);
    EXPECT_NE(error.find("no_such.plist"), std::string::npos);
    EXPECT_EQ(ParticleEmitter::create("no_such.plist"), nullptr);
}

TEST_F(WidgetTest, HostileValuesAreBounded) {
    // Out-of-range numbers are clamped and do not cause a refusal: the count drops to the limit, a
    // life of -3 becomes 0 and a colour of 7 becomes 1. A picture that cannot be decoded only
    // leaves the texture null.
    auto d = parseEmitterDefinition(
        "<plist><dict><key>maxParticles</key><integer>99999999</integer>"
        "<key>particleLifespan</key><real>-3</real><key>startColorRed</key><real>7</real>"
        "<key>textureImageData</key><string>@@@not base64</string></dict></plist>",
        "");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->maxParticles, EmitterDefinition::kMaxParticles);
    EXPECT_EQ(d->lifespan, 0);
    EXPECT_EQ(d->startColor.r, 1);
    EXPECT_EQ(d->texture, nullptr);
    auto bomb = loadEmitterDefinition("bomb.plist");
    ASSERT_NE(bomb, nullptr) << "the definition stays usable";
    EXPECT_EQ(bomb->texture, nullptr) << "a picture inflating past the limit is refused";
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end: 4 header bytes and 7 letters make 11. Data that starts like gzip but does not inflate
    // is refused, while data with no such start, as in the next check, comes back unchanged.
    EXPECT_FALSE(inflateIfCompressed(std::string("\x1f\x8b\x08\x00garbage", 11), 1000));
    EXPECT_EQ(inflateIfCompressed("plain bytes", 1000), "plain bytes");
    // Blanks and line breaks within the text are skipped, but anything after the padding makes the
    // whole text invalid.
    EXPECT_EQ(decodeBase64Text("aGVs bG8=\n"), "hello");
    EXPECT_FALSE(decodeBase64Text("aGVsbG8=x"));
}

TEST_F(WidgetTest, EmitterBirthsAtItsRateUpToTheLimitThenRemovesItselfWhenDone) {
    auto* emitter = ParticleEmitter::create("gravity.plist");
    ASSERT_NE(emitter, nullptr);
    // Off unless asked for: without this call the finished emitter would stay in the scene and the
    // last check would fail.
    emitter->setRemoveWhenFinished(true);
    emitter->setPosition(375, 667);
    scene->addChild(emitter, 9);
    harness.advanceFrames(6);  // 0.1 s at 80 per second
    // 6 frames are 0.1 s, and 0.1 x 80 = 8 births.
    EXPECT_EQ(emitter->particleCount(), 8);
    EXPECT_TRUE(emitter->isActive());
    harness.advanceFrames(9);  // 0.25 s: the emission ends
    EXPECT_FALSE(emitter->isActive());
    // 0.25 s x 80 = 20 births, below the limit of 40. The shortest life is 0.5 - 0.1 = 0.4 s, so
    // none has died yet and the count equals the births.
    EXPECT_EQ(emitter->particleCount(), 20);
    // Gravity pulls the particles down after their upward start.
    harness.advanceFrames(10);
    ASSERT_GT(emitter->particleCount(), 0);
    harness.advanceSeconds(0.7);  // past the longest life (0.6 s)
    // Asks the scene and not the emitter, which has left it by now, so its pointer should no
    // longer be used.
    EXPECT_EQ(scene->children().size(), 0u);
}

TEST_F(WidgetTest, SameSeedSameParticles) {
    // Plays one emitter from its first birth with a fresh source and returns the particles' x
    // positions. The source is set before any frame runs, so the births draw from the seed.
    auto run = [&](uint32_t seed) {
        RandomSource random(seed);
        auto* emitter = ParticleEmitter::create("radius_embedded.plist");
        emitter->setRandomSource(&random);
        scene->addChild(emitter);
        harness.advanceFrames(12);
        std::vector<float> xs;
        for (const auto& p : emitter->particles()) xs.push_back(p.position.x);
        // The emitter was given the address of a local source, so it leaves the scene before that
        // source goes out of scope.
        emitter->removeFromParent();
        return xs;
    };
    const auto a = run(7), b = run(7), c = run(8);
    // Two empty lists would compare equal, so the comparison is worth something only if particles
    // were born.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(WidgetTest, RadiusParticlesCircleInwards) {
    auto* emitter = ParticleEmitter::create("radius_embedded.plist");
    scene->addChild(emitter);
    harness.advanceFrames(2);
    ASSERT_GT(emitter->particleCount(), 0);
    // Positions are relative to the emitter, so the length is the distance from its centre. It
    // starts near the definition's largest radius, 80, and shrinks towards 10.
    const float start = emitter->particles().front().position.length();
    EXPECT_NEAR(start, 80, 6);  // a frame or two of shrinking already
    harness.advanceFrames(12);
    EXPECT_LT(emitter->particles().front().position.length(), start - 10);
    EXPECT_FALSE(emitter->isFinished());
    // Stopping ends the births only; the particles already there live out their time, and the
    // emitter is finished after the last one.
    emitter->stop();
    harness.advanceSeconds(1);
    EXPECT_TRUE(emitter->isFinished());
    EXPECT_EQ(emitter->parent(), scene) << "stays unless told to remove itself";
}

}  // namespace
