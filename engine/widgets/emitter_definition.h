// EmitterDefinition: a particle effect as described by an emitter property list (the format that
// particle designer tools export). Two modes: gravity (particles fly off at an angle and speed and
// are pulled by gravity and by radial and tangential acceleration) and radius (particles circle
// the centre while their radius runs from maxRadius to minRadius). The texture comes from
// textureFileName (beside the definition file, else through the search paths) or, failing that,
// from textureImageData: base64 text of a PNG, usually gzip- or zlib-compressed.
//
// The GL blend factors choose how the particles meet the picture beneath (blendMode()).
//
// Missing keys read as 0, except finishParticleSize (-1: as the start size) and duration (-1:
// for ever when missing). Values are kept in sane ranges so a hostile file cannot ask for
// millions of particles or expand a tiny texture into gigabytes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/canvas.h"
#include "engine/core/geometry.h"

namespace engine {

class Texture;

struct ColorF {
    float r = 0, g = 0, b = 0, a = 0;  // 0..1
};

struct EmitterDefinition {
    enum class Mode { Gravity = 0, Radius = 1 };

    Mode mode = Mode::Gravity;
    int maxParticles = 0;
    float duration = -1;  // seconds; negative: emits for ever
    float lifespan = 0, lifespanVariance = 0;
    float angle = 0, angleVariance = 0;  // degrees, counter-clockwise from +x
    Vec2 sourcePositionVariance;

    // Gravity mode.
    float speed = 0, speedVariance = 0;
    Vec2 gravity;
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;

    // Radius mode.
    float maxRadius = 0, maxRadiusVariance = 0;
    float minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;

    ColorF startColor, startColorVariance, finishColor, finishColorVariance;
    float startSize = 0, startSizeVariance = 0;
    float finishSize = -1, finishSizeVariance = 0;  // -1: keeps the start size
    float rotationStart = 0, rotationStartVariance = 0;
    float rotationEnd = 0, rotationEndVariance = 0;

    int blendSource = 0, blendDestination = 0;  // GL blend factors as written in the file
    // The canvas mode nearest to the two factors: a destination factor of ONE adds light;
    // ONE with ONE_MINUS_SRC_ALPHA is premultiplied blending; anything else blends normally.
    BlendMode blendMode() const;
    bool additive() const { return blendMode() == BlendMode::Additive; }

    std::string textureFileName;
    std::shared_ptr<Texture> texture;  // null when neither the file nor the data gave one

    // Particles born per second.
    float emissionRate() const { return lifespan > 0 ? maxParticles / lifespan : 0; }

    static constexpr int kMaxParticles = 5000;
    static constexpr size_t kMaxTextureBytes = 16u << 20;  // inflated embedded picture
};

// Parses the property-list text. `sourceName` is the file it came from (for the texture beside
// it; may be empty). Nullopt with a reason when the text is not an emitter definition.
std::optional<EmitterDefinition> parseEmitterDefinition(std::string_view plist,
                                                        const std::string& sourceName,
                                                        std::string* error = nullptr);

// Reads a definition file through the search paths, once per name (later calls share it).
std::shared_ptr<const EmitterDefinition> loadEmitterDefinition(const std::string& file,
                                                               std::string* error = nullptr);
void forgetEmitterDefinitions();

// Base64 text to bytes (whitespace ignored); nullopt on other characters or bad padding.
std::optional<std::string> decodeBase64Text(std::string_view text);
// Inflates gzip or zlib data (told apart by its header); plain data is returned as it is.
// Nullopt when compressed data is damaged or would exceed `limit` bytes.
std::optional<std::string> inflateIfCompressed(const std::string& bytes, size_t limit);

}  // namespace engine
