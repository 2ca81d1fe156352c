// EmitterDefinition: reading the keys of an emitter property list, the texture from its file or
// from the embedded compressed picture, and the per-name cache of loaded definitions.
#include "engine/widgets/emitter_definition.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/resources/image.h"
#include "engine/resources/plist.h"
#include "engine/resources/resource_files.h"
#include "engine/resources/texture.h"

namespace engine {

namespace {

// Turns property-list text into an EmitterDefinition and shares the loaded results by name.
// loadEmitterDefinition() looks in the cache, then resolves and reads the file and passes the text
// to parseEmitterDefinition(). That pulls the values through number(), color() and text(), which
// supply defaults and bounds, and then looks for a texture: first a picture file, then embedded
// data that goes through base64 decoding, inflating and image decoding. A missing texture is no
// error; the definition is returned with a null one.
constexpr float kMaxMagnitude = 1e6f;  // seconds, sizes, speeds and angles beyond this are refused

// GL blend factors as emitter files write them.
constexpr int kGlOne = 1;
constexpr int kGlOneMinusSrcAlpha = 771;

// Takes real numbers and numbers written as strings. A string counts by its leading number, so
// "12px" gives 12, while text without one, infinities and NaN give the fallback. Larger values are
// clamped, 5e7 to 1e6, which also keeps the later casts to int in range.
float number(const PlistValue& dict, std::string_view key, float fallback = 0) {
    const PlistValue* v = dict.find(key);
    if (!v) return fallback;
    double n = 0;
    if (v->kind() == PlistValue::Kind::String) {
        char* end = nullptr;
        n = std::strtod(v->text().c_str(), &end);
        if (end == v->text().c_str()) return fallback;
    } else {
        n = v->number();
    }
    if (!std::isfinite(n)) return fallback;
    return static_cast<float>(
        std::clamp(n, -static_cast<double>(kMaxMagnitude), static_cast<double>(kMaxMagnitude)));
}

// Joins the prefix and the channel name into a key such as startColorRed. A missing channel reads
// as 0, alpha included, and a negative variance becomes 0.
ColorF color(const PlistValue& dict, const std::string& prefix) {
    auto channel = [&](const char* name) {
        return std::clamp(number(dict, prefix + name), 0.0f, 1.0f);
    };
    return {channel("Red"), channel("Green"), channel("Blue"), channel("Alpha")};
}

std::string text(const PlistValue& dict, std::string_view key) {
    const PlistValue* v = dict.find(key);
    return v ? v->text() : std::string();
}

// The folder of the definition file wins over the search paths. Each failure returns null, which
// lets the parser go on to the embedded picture.
std::shared_ptr<Texture> textureFromFile(const std::string& name, const std::string& sourceName) {
    if (name.empty()) return nullptr;
    auto& files = ResourceFiles::instance();
    std::optional<std::string> path;
    if (!sourceName.empty()) path = files.resolveBeside(sourceName, name);
    if (!path) path = files.resolve(name);
    if (!path) return nullptr;
    auto bytes = ResourceFiles::readResolved(*path);
    if (!bytes) return nullptr;
    auto image = Image::decode(*bytes);
    return image ? Texture::create(std::move(*image), name) : nullptr;
}

std::shared_ptr<Texture> textureFromData(const std::string& data, const std::string& name) {
    if (data.empty()) return nullptr;
    auto raw = decodeBase64Text(data);
    if (!raw) return nullptr;
    // The size limit applies here, before the image decoder sees the bytes.
    auto bytes = inflateIfCompressed(*raw, EmitterDefinition::kMaxTextureBytes);
    if (!bytes) return nullptr;
    auto image = Image::decode(*bytes);
    return image ? Texture::create(std::move(*image), name.empty() ? "embedded particle" : name)
                 : nullptr;
}

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    // Both the standard and the URL-safe alphabet are accepted, even mixed in one text.
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
}

}  // namespace

std::optional<std::string> decodeBase64Text(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3 / 4);
    uint32_t buffer = 0;
    int bits = 0;
    int padding = 0;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int v = base64Value(c);
        if (v < 0 || padding > 0) return std::nullopt;  // bad character, or data after padding
        // Six bits come in per character and a byte goes out once eight are held. For "TWE=", 19
        // and 22 make 1238 with 12 bits, so 1238 >> 4 gives 77, 'M'; adding 4 leaves 10 bits and
        // gives 97, 'a'. Bits already written stay in the buffer above the rest, and the 0xFF mask
        // drops them.
        buffer = (buffer << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    // Six bits left over mean a lone last character, too little for a byte. Two or four left are
    // normal, so text without its padding still decodes.
    if (padding > 2 || bits >= 6) return std::nullopt;
    return out;
}

std::optional<std::string> inflateIfCompressed(const std::string& bytes, size_t limit) {
    // Data shorter than two bytes reads as 0, 0, matches neither header and is returned unchanged.
    const auto b0 = bytes.size() > 1 ? static_cast<unsigned char>(bytes[0]) : 0;
    const auto b1 = bytes.size() > 1 ? static_cast<unsigned char>(bytes[1]) : 0;
    const bool gzip = b0 == 0x1F && b1 == 0x8B;
    // A zlib header has 8 (deflate) in the low four bits of its first byte and is a multiple of 31
    // as a big-endian pair: 0x789C is 30876, or 31 * 996. A bare PNG starts with 0x89, fails the
    // first test and passes through as plain data.
    const bool zlib = (b0 & 0x0F) == 8 && ((b0 << 8) | b1) % 31 == 0;
    if (!gzip && !zlib) return bytes;

    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return std::nullopt;  // +32: either header
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char chunk[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(chunk, sizeof chunk - stream.avail_out);
        // Tested after each chunk, so the output outgrows the limit by at most 16384 bytes before
        // the work is dropped.
        if (out.size() > limit) {
            rc = Z_MEM_ERROR;
            break;
        }
        // Room left in the chunk shows that inflate has nothing more to give. With a full chunk,
        // output may still be pending even though the input is used up, so the loop goes round
        // again.
        if (rc == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            rc = Z_DATA_ERROR;  // input ended before the stream did
            break;
        }
    }
    inflateEnd(&stream);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

BlendMode EmitterDefinition::blendMode() const {
    // The destination is tested first, so ONE with ONE is additive whatever the source says.
    // Missing factors read as 0 and blend normally.
    if (blendDestination == kGlOne) return BlendMode::Additive;
    if (blendSource == kGlOne && blendDestination == kGlOneMinusSrcAlpha)
        return BlendMode::Premultiplied;
    return BlendMode::Normal;
}

std::optional<EmitterDefinition> parseEmitterDefinition(std::string_view plist,
                                                        const std::string& sourceName,
                                                        std::string* error) {
    auto fail = [&](std::string why) -> std::optional<EmitterDefinition> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    PlistResult parsed = parsePlist(plist);
    if (!parsed.value) return fail("not a property list: " + parsed.error);
    // Refers into parsed, which has to stay alive until the last key is read.
    const PlistValue& d = *parsed.value;
    if (!d.isDict()) return fail("the top level is not a dictionary");
    if (!d.find("maxParticles")) return fail("no maxParticles: not an emitter definition");

    EmitterDefinition e;
    // The cast cuts off fractions, and every value other than 1 means gravity mode.
    e.mode = static_cast<int>(number(d, "emitterType")) == 1 ? EmitterDefinition::Mode::Radius
                                                             : EmitterDefinition::Mode::Gravity;
    // 20000 becomes 5000 and -3 becomes 0.
    e.maxParticles = std::clamp(static_cast<int>(number(d, "maxParticles")), 0,
                                EmitterDefinition::kMaxParticles);
    e.duration = number(d, "duration", -1);
    // A negative lifespan becomes 0, for which emissionRate() returns 0 instead of dividing.
    e.lifespan = std::max(0.0f, number(d, "particleLifespan"));
    e.lifespanVariance = std::fabs(number(d, "particleLifespanVariance"));
    e.angle = number(d, "angle");
    e.angleVariance = number(d, "angleVariance");
    e.sourcePositionVariance = {number(d, "sourcePositionVariancex"),
                                number(d, "sourcePositionVariancey")};

    e.speed = number(d, "speed");
    e.speedVariance = number(d, "speedVariance");
    e.gravity = {number(d, "gravityx"), number(d, "gravityy")};
    e.radialAcceleration = number(d, "radialAcceleration");
    // This key and tangentialAccelVariance are shorter than the field names. Keys are matched as
    // written, so a respelled one would silently read as 0.
    e.radialAccelerationVariance = number(d, "radialAccelVariance");
    e.tangentialAcceleration = number(d, "tangentialAcceleration");
    e.tangentialAccelerationVariance = number(d, "tangentialAccelVariance");

    e.maxRadius = number(d, "maxRadius");
    e.maxRadiusVariance = number(d, "maxRadiusVariance");
    e.minRadius = number(d, "minRadius");
    e.minRadiusVariance = number(d, "minRadiusVariance");
    e.rotatePerSecond = number(d, "rotatePerSecond");
    e.rotatePerSecondVariance = number(d, "rotatePerSecondVariance");

    e.startColor = color(d, "startColor");
    e.startColorVariance = color(d, "startColorVariance");
    e.finishColor = color(d, "finishColor");
    e.finishColorVariance = color(d, "finishColorVariance");
    e.startSize = std::max(0.0f, number(d, "startParticleSize"));
    e.startSizeVariance = number(d, "startParticleSizeVariance");
    e.finishSize = number(d, "finishParticleSize", -1);
    e.finishSizeVariance = number(d, "finishParticleSizeVariance");
    e.rotationStart = number(d, "rotationStart");
    e.rotationStartVariance = number(d, "rotationStartVariance");
    e.rotationEnd = number(d, "rotationEnd");
    e.rotationEndVariance = number(d, "rotationEndVariance");

    e.blendSource = static_cast<int>(number(d, "blendFuncSource"));
    e.blendDestination = static_cast<int>(number(d, "blendFuncDestination"));

    e.textureFileName = text(d, "textureFileName");
    e.texture = textureFromFile(e.textureFileName, sourceName);
    if (!e.texture) e.texture = textureFromData(text(d, "textureImageData"), e.textureFileName);
    return e;
}

namespace {
std::map<std::string, std::shared_ptr<const EmitterDefinition>>& definitionCache() {
    static std::map<std::string, std::shared_ptr<const EmitterDefinition>> cache;
    return cache;
}
}  // namespace

// The cache key is the name as asked for, not the resolved path. Failures are not stored, so a
// later call tries the file again.
std::shared_ptr<const EmitterDefinition> loadEmitterDefinition(const std::string& file,
                                                               std::string* error) {
    auto& cache = definitionCache();
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    auto path = ResourceFiles::instance().resolve(file);
    if (!path) {
        if (error) *error = "no such file: " + file;
        return nullptr;
    }
    auto bytes = ResourceFiles::readResolved(*path);
    if (!bytes) {
        if (error) *error = "cannot read " + file;
        return nullptr;
    }
    // Passes the resolved path, so that the texture is looked for beside the file actually read.
    auto parsed = parseEmitterDefinition(*bytes, *path, error);
    if (!parsed) return nullptr;
    auto shared = std::make_shared<const EmitterDefinition>(std::move(*parsed));
    cache[file] = shared;
    return shared;
}

void forgetEmitterDefinitions() {
    // Only the cache's references go; definitions still held elsewhere live on, and the next load
    // reads the file again.
    definitionCache().clear();
}

}  // namespace engine
