// What the property-list fuzzer does with one input: read it as a sheet onto a small texture,
// then touch every frame it produced the way a sprite would. Shared by the libFuzzer target and
// the seed test, so every committed seed also runs in the ordinary test command.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/resources/frame_cache.h"
#include "engine/resources/plist.h"
#include "engine/resources/sprite_sheet.h"

namespace hbfuzz {

inline void fuzzOnePlist(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::parsePlist(text);
    engine::SpriteSheet sheet = engine::parseSpriteSheet(text);

    engine::FrameCache cache;
    cache.setProblemSink([](const std::string&) {});
    auto texture = engine::Texture::create(engine::Image(16, 16), "fuzz");
    cache.addSheetData("fuzz.plist", text, texture);
    for (const engine::SheetFrame& entry : sheet.frames) {
        auto frame = cache.find(entry.name);
        if (!frame) continue;
        engine::Vec2 texels[4];
        frame->uprightTexels(texels);
        frame->placementInOriginal();
        // Upright copies allocate the untrimmed size; keep them small here.
        if (frame->originalSize().width * frame->originalSize().height <= 4096)
            frame->extractUpright();
    }
    cache.removeSheet("fuzz.plist");
}

}  // namespace hbfuzz
