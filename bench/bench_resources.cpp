// Sheet loading speed: a 2,000-frame property-list sheet (written here, packer style, format 2
// with trimmed and rotated frames) read into the frame cache. The texture is made beforehand,
// so the figures cover the property list and the frames only; decoding a texture is measured
// on its own.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <string>

#include "engine/resources/frame_cache.h"
#include "engine/resources/image.h"
#include "engine/resources/sprite_sheet.h"
#include "engine/resources/texture.h"

namespace {

constexpr int kFrames = 2000;
constexpr int kTextureSide = 2048;

std::string makeSheet(int frames) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple Computer//"
        "DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n  <dict>\n    <key>frames</key>\n    <dict>\n";
    for (int i = 0; i < frames; ++i) {
        // 40x40 cells on the texture, frames of up to 36x32 trimmed from 40x40.
        int x = (i % 50) * 40, y = (i / 50) * 40;
        int w = 20 + i % 17, h = 16 + i % 13;
        bool rotated = i % 3 == 0;
        std::string n = std::to_string(i);
        xml += "      <key>novel/story/img_" + n + ".png</key>\n      <dict>\n";
        xml += "        <key>frame</key>\n        <string>{{" + std::to_string(x) + "," +
               std::to_string(y) + "},{" + std::to_string(w) + "," + std::to_string(h) +
               "}}</string>\n";
        xml += "        <key>offset</key>\n        <string>{" + std::to_string(i % 5) + ".5,-" +
               std::to_string(i % 3) + ".5}</string>\n";
        xml += std::string("        <key>rotated</key>\n        <") + (rotated ? "true" : "false") +
               "/>\n";
        xml += "        <key>sourceColorRect</key>\n        <string>{{1,2},{" + std::to_string(w) +
               "," + std::to_string(h) + "}}</string>\n";
        xml += "        <key>sourceSize</key>\n        <string>{40,40}</string>\n      </dict>\n";
    }
    xml +=
        "    </dict>\n    <key>metadata</key>\n    <dict>\n      <key>format</key>\n"
        "      <integer>2</integer>\n      <key>realTextureFileName</key>\n"
        "      <string></string>\n      <key>textureFileName</key>\n"
        "      <string>bench.png</string>\n    </dict>\n  </dict>\n</plist>\n";
    return xml;
}

void BM_ParseSheet2000(benchmark::State& state) {
    const std::string xml = makeSheet(kFrames);
    for (auto _ : state) {
        engine::SpriteSheet sheet = engine::parseSpriteSheet(xml);
        benchmark::DoNotOptimize(sheet.frames.data());
        if (sheet.frames.size() != kFrames) state.SkipWithError("frames lost");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_ParseSheet2000)->Unit(benchmark::kMillisecond);

// What a screen pays in loadSpriteFrameCached for one sheet whose texture is already decoded:
// add the sheet's frames, then remove them again.
void BM_AddAndRemoveSheet2000(benchmark::State& state) {
    const std::string xml = makeSheet(kFrames);
    auto texture = engine::Texture::create(engine::Image(kTextureSide, kTextureSide), "bench");
    engine::FrameCache cache;
    for (auto _ : state) {
        cache.addSheetData("bench.plist", xml, texture);
        if (cache.frameCount() != kFrames) state.SkipWithError("frames lost");
        cache.removeSheet("bench.plist");
    }
}
BENCHMARK(BM_AddAndRemoveSheet2000)->Unit(benchmark::kMillisecond);

void BM_FindFrame(benchmark::State& state) {
    const std::string xml = makeSheet(kFrames);
    auto texture = engine::Texture::create(engine::Image(kTextureSide, kTextureSide), "bench");
    engine::FrameCache cache;
    cache.addSheetData("bench.plist", xml, texture);
    int i = 0;
    for (auto _ : state) {
        auto frame = cache.find("novel/story/img_" + std::to_string(i++ % kFrames) + ".png");
        benchmark::DoNotOptimize(frame.get());
    }
}
BENCHMARK(BM_FindFrame);

// Decoding a 1024x1024 PNG texture, measured apart from the sheet.
void BM_DecodePngTexture1024(benchmark::State& state) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 1024, 1024, 32, SDL_PIXELFORMAT_RGBA32);
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024 * 4; ++x)
            pixels[y * surface->pitch + x] = static_cast<uint8_t>((x / 4) ^ y ^ (x % 4 * 85));
    std::string png(16 << 20, '\0');
    SDL_RWops* out = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    IMG_SavePNG_RW(surface, out, 0);
    png.resize(static_cast<size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(surface);
    for (auto _ : state) {
        auto image = engine::Image::decode(png);
        if (!image) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image->data());
    }
}
BENCHMARK(BM_DecodePngTexture1024)->Unit(benchmark::kMillisecond);

}  // namespace
