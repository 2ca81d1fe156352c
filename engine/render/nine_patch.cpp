// Nine-patch border parsing and the shared cache of nine-slice pictures.
#include "engine/render/nine_patch.h"

#include <map>
#include <tuple>

#include "engine/render/font_cache.h"
#include "engine/resources/sprite_frame.h"

namespace engine {
namespace {

// A marker pixel: opaque black.
bool isMark(uint32_t rgba) {
    // Red, green and blue must all be exactly zero, while alpha passes from 128 up: 0x00000080 is
    // a mark, 0x0000007F and 0x010000FF are not.
    return (rgba & 0xFFFFFF00u) == 0 && (rgba & 0xFFu) >= 128;
}

}  // namespace

PixelSource NinePatchPicture::source() const {
    PixelSource s;
    s.id = id;
    // The version can stay fixed because every picture made here gets a new id and is shared as
    // const; different pixels arrive under a different id.
    s.version = 1;
    s.width = picture.width();
    s.height = picture.height();
    s.rgba = picture.data();
    return s;
}

Insets thirdsOf(int width, int height) {
    return {width / 3.0f, height / 3.0f, width / 3.0f, height / 3.0f};
}

bool isNinePatchName(const std::string& name) {
    static const std::string suffix = ".9.png";
    // Strictly longer, so a bare ".9.png" with nothing before the suffix does not count. The
    // comparison is case-sensitive.
    return name.size() > suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::optional<NinePatchPicture> parseNinePatch(const Image& withBorder) {
    const int w = withBorder.width(), h = withBorder.height();
    if (w < 3 || h < 3) return std::nullopt;
    NinePatchPicture result;
    result.picture = withBorder.crop({1, 1, w - 2, h - 2});
    const int pw = w - 2, ph = h - 2;
    // The starting value for both axes; each axis below overwrites its own pair only if it finds a
    // mark.
    result.insets = thirdsOf(pw, ph);
    int first = -1, last = -1;
    // The corner pixels are skipped. Only the outermost marks count, so unmarked gaps between them
    // still belong to the stretchable middle.
    for (int x = 1; x < w - 1; ++x) {
        if (!isMark(withBorder.pixel(x, 0))) continue;
        if (first < 0) first = x;
        last = x;
    }
    if (first >= 0) {
        // x counts the border column, the insets do not. With w = 12 (pw = 10) and marks at x = 4
        // to 7, left is 3 and right is 10 - 7 = 3, leaving 4 columns to stretch.
        result.insets.left = static_cast<float>(first - 1);
        result.insets.right = static_cast<float>(pw - last);
    }
    first = last = -1;
    for (int y = 1; y < h - 1; ++y) {
        if (!isMark(withBorder.pixel(0, y))) continue;
        if (first < 0) first = y;
        last = y;
    }
    if (first >= 0) {
        result.insets.top = static_cast<float>(first - 1);
        result.insets.bottom = static_cast<float>(ph - last);
    }
    result.id = newRenderPictureId();
    return result;
}

namespace {

std::shared_ptr<const NinePatchPicture> cachedUpright(const SpriteFrame& frame, bool asNinePatch) {
    // Keyed by the texture's identity and version and the frame's place in it, so a reloaded
    // texture or another frame of the same name makes a fresh picture.
    using Key = std::tuple<uint64_t, uint64_t, std::string, int, int, int, int, bool, bool>;
    // Weak pointers keep the cache from holding pictures alive: one lives as long as some caller
    // keeps the returned pointer, and is rebuilt on the next request after that.
    static std::map<Key, std::weak_ptr<const NinePatchPicture>> cache;
    if (!frame.texture()) return nullptr;
    const PixelRect r = frame.rect();
    Key key{frame.texture()->id(),
            frame.texture()->version(),
            frame.name(),
            r.x,
            r.y,
            r.width,
            r.height,
            frame.rotated(),
            asNinePatch};
    auto it = cache.find(key);
    if (it != cache.end()) {
        if (auto live = it->second.lock()) return live;
    }
    // Forget pictures nobody holds any more before adding one.
    for (auto i = cache.begin(); i != cache.end();) i = i->second.expired() ? cache.erase(i) : ++i;

    Image upright = frame.extractUpright();
    std::shared_ptr<NinePatchPicture> made;
    if (asNinePatch && isNinePatchName(frame.name())) {
        // An image too small to parse leaves `made` null and takes the plain path below, keeping
        // all its pixels.
        if (auto parsed = parseNinePatch(upright))
            made = std::make_shared<NinePatchPicture>(*parsed);
    }
    if (!made) {
        made = std::make_shared<NinePatchPicture>();
        // The size has to be read before the move on the next line empties `upright`.
        made->insets = thirdsOf(upright.width(), upright.height());
        made->picture = std::move(upright);
        made->id = newRenderPictureId();
    }
    cache[key] = made;
    return made;
}

}  // namespace

std::shared_ptr<const NinePatchPicture> ninePatchOf(const SpriteFrame& frame) {
    return cachedUpright(frame, true);
}

std::shared_ptr<const NinePatchPicture> uprightPictureOf(const SpriteFrame& frame) {
    return cachedUpright(frame, false);
}

}  // namespace engine
