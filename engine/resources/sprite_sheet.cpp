// Reading a texture packer's property-list sheet into frame descriptions.
#include "engine/resources/sprite_sheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/resources/plist.h"

namespace engine {

namespace {

// Frames wider or taller than this are refused: no real sheet has them, and the untrimmed size
// decides how much an upright copy allocates.
constexpr double kMaxFrameSide = 16384;

// Reads "{a,b}" or "{{a,b},{c,d}}" (spaces allowed) into `count` numbers.
bool parseBraced(std::string_view text, double* out, int count) {
    // Blanks are dropped first so the grammar below need not allow for them: "{ {2, 2}, {64, 32}
    // }" is parsed as "{{2,2},{64,32}}".
    std::string compact;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact.push_back(c);
    std::string_view s = compact;
    auto expect = [&s](char c) {
        if (s.empty() || s.front() != c) return false;
        s.remove_prefix(1);
        return true;
    };
    // Consumes only the number's own characters and leaves the comma or brace for expect.
    // from_chars would accept "inf" and "nan", hence the finite check.
    auto number = [&s](double& value) {
        if (!s.empty() && s.front() == '+') s.remove_prefix(1);
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        if (ec != std::errc() || !std::isfinite(value)) return false;
        s.remove_prefix(static_cast<size_t>(end - s.data()));
        return true;
    };
    // The && chain matters: each step eats from the front of s, and the first mismatch stops the
    // rest. out may be partly filled by then, so it counts only on success.
    auto pair = [&](double* two) {
        return expect('{') && number(two[0]) && expect(',') && number(two[1]) && expect('}');
    };
    // Any count other than 2 is read as the four-number form, so out must have room for four.
    bool ok = count == 2
                  ? pair(out)
                  : (expect('{') && pair(out) && expect(',') && pair(out + 2) && expect('}'));
    // Leftover text is an error, so "{1,2}3" fails.
    return ok && s.empty();
}

bool isWhole(double v) {
    return v == std::floor(v);
}

// Reads one frame entry. It keeps references to the name and fields, so it must not outlive the
// property list; parseSpriteSheet uses it as a temporary for a single read call. The layout
// readers leave their reason in why_, and read turns it into the caller's problem text.
class FrameReader {
  public:
    FrameReader(const std::string& name, const PlistValue& fields) : name_(name), fields_(fields) {}

    std::optional<SheetFrame> read(std::string& problem) {
        SheetFrame frame;
        frame.name = name_;
        if (!fields_.isDict()) return refuse(problem, "is not a dict");
        // The layout is chosen by the keys present, not by the sheet's format number. Order
        // matters: an entry with both "frame" and "x" is read by readFormat1And2.
        bool ok = fields_.find("textureRect") ? readFormat3(frame)
                  : fields_.find("frame")     ? readFormat1And2(frame)
                  : fields_.find("x")         ? readFormat0(frame)
                                              : (why_ = "has no rectangle", false);
        if (!ok) return refuse(problem, why_);
        // A missing untrimmed size arrives as zeros and means the frame was not trimmed. One
        // non-positive side replaces both: a size of 0 x 32 with a 64 x 30 rectangle becomes 64 x
        // 30.
        if (frame.originalSize.width <= 0 || frame.originalSize.height <= 0)
            frame.originalSize =
                Size(static_cast<float>(frame.rect.width), static_cast<float>(frame.rect.height));
        // setRect limits only the trimmed rectangle; this size comes from separate keys and needs
        // its own check.
        if (frame.originalSize.width > kMaxFrameSide || frame.originalSize.height > kMaxFrameSide)
            return refuse(problem, "has an untrimmed size beyond " +
                                       std::to_string(static_cast<int>(kMaxFrameSide)) + " pixels");
        return frame;
    }

  private:
    std::optional<SheetFrame> refuse(std::string& problem, const std::string& why) {
        problem = "frame '" + name_ + "' " + why + "; skipped";
        return std::nullopt;
    }

    bool fail(std::string why) {
        why_ = std::move(why);
        return false;
    }

    // A rectangle of whole, non-negative pixels no larger than the limit.
    bool setRect(SheetFrame& frame, const double* v) {
        // v holds x, y, width, height. Corners may reach 65536 (4 * 16384), while the sides get
        // the tighter limit below. Checking before the casts keeps each value within int range.
        for (int i = 0; i < 4; ++i)
            if (!isWhole(v[i]) || v[i] < 0 || v[i] > kMaxFrameSide * 4)
                return fail("has a rectangle that is not whole pixels inside the texture");
        if (v[2] > kMaxFrameSide || v[3] > kMaxFrameSide) return fail("is too large");
        frame.rect = PixelRect{static_cast<int>(v[0]), static_cast<int>(v[1]),
                               static_cast<int>(v[2]), static_cast<int>(v[3])};
        return true;
    }

    bool braced(const char* key, double* out, int count, bool required) {
        const PlistValue* value = fields_.find(key);
        // An absent optional key succeeds and leaves out untouched, so the zeros the callers start
        // with act as the default.
        if (!value) return !required || fail(std::string("has no ") + key);
        if (value->kind() != PlistValue::Kind::String || !parseBraced(value->text(), out, count))
            return fail(std::string("has an unreadable ") + key + " '" + value->text() + "'");
        return true;
    }

    bool numberField(const char* key, double& out, bool required) {
        const PlistValue* value = fields_.find(key);
        if (!value) return !required || fail(std::string("has no ") + key);
        // Booleans are refused although number() would give 1 or 0 for them.
        bool numeric =
            value->kind() == PlistValue::Kind::Integer || value->kind() == PlistValue::Kind::Real;
        if (!numeric || !std::isfinite(value->number()))
            return fail(std::string("has a non-numeric ") + key);
        out = value->number();
        return true;
    }

    bool flag(const char* key) const {
        const PlistValue* value = fields_.find(key);
        // A missing key means false. <true/> and non-zero numbers count as set, but text such as
        // "true" does not.
        return value && value->truthy();
    }

    // This layout stores each number under its own key. It reads no rotation flag, so
    // frame.rotated keeps its initial value.
    bool readFormat0(SheetFrame& frame) {
        double rect[4] = {}, offset[2] = {}, original[2] = {};
        if (!numberField("x", rect[0], true) || !numberField("y", rect[1], true) ||
            !numberField("width", rect[2], true) || !numberField("height", rect[3], true) ||
            !numberField("offsetX", offset[0], false) ||
            !numberField("offsetY", offset[1], false) ||
            !numberField("originalWidth", original[0], false) ||
            !numberField("originalHeight", original[1], false))
            return false;
        frame.offset = Vec2(static_cast<float>(offset[0]), static_cast<float>(offset[1]));
        // Some exporters write the untrimmed size negated; its magnitude is what counts.
        frame.originalSize = Size(static_cast<float>(std::fabs(original[0])),
                                  static_cast<float>(std::fabs(original[1])));
        return setRect(frame, rect);
    }

    bool readFormat1And2(SheetFrame& frame) {
        double rect[4] = {}, offset[2] = {}, original[2] = {};
        if (!braced("frame", rect, 4, true) || !braced("offset", offset, 2, false) ||
            !braced("sourceSize", original, 2, false))
            return false;
        // Read only after the braced fields have parsed; a failed frame is discarded whole, so
        // fields already filled in do no harm.
        frame.rotated = flag("rotated");
        frame.offset = Vec2(static_cast<float>(offset[0]), static_cast<float>(offset[1]));
        // Unlike readFormat0, the sign is kept, so a negative side makes read fall back to the
        // trimmed size.
        frame.originalSize = Size(static_cast<float>(original[0]), static_cast<float>(original[1]));
        return setRect(frame, rect);
    }

    // Same steps as readFormat1And2 under different key names; a change to one usually belongs in
    // the other.
    bool readFormat3(SheetFrame& frame) {
        double rect[4] = {}, offset[2] = {}, original[2] = {};
        if (!braced("textureRect", rect, 4, true) || !braced("spriteOffset", offset, 2, false) ||
            !braced("spriteSourceSize", original, 2, false))
            return false;
        frame.rotated = flag("textureRotated");
        frame.offset = Vec2(static_cast<float>(offset[0]), static_cast<float>(offset[1]));
        frame.originalSize = Size(static_cast<float>(original[0]), static_cast<float>(original[1]));
        return setRect(frame, rect);
    }

    const std::string& name_;
    const PlistValue& fields_;
    std::string why_;
};

// Tries the keys in order of preference; an empty or non-text value falls through to the next. If
// metadata is not a dict, find gives null and the result is empty.
std::string textureNameOf(const PlistValue* metadata) {
    if (!metadata) return {};
    for (const char* key : {"realTextureFileName", "textureFileName"}) {
        const PlistValue* value = metadata->find(key);
        if (value && value->kind() == PlistValue::Kind::String && !value->text().empty())
            return value->text();
    }
    return {};
}

}  // namespace

// Problems come in two grades: without a parsed list or a "frames" dict the sheet returns early
// with readable not set here, while later problems cost at most the frame concerned.
SpriteSheet parseSpriteSheet(std::string_view plistXml) {
    SpriteSheet sheet;
    PlistResult parsed = parsePlist(plistXml);
    if (!parsed.value) {
        sheet.problems.push_back("unreadable property list: " + parsed.error);
        return sheet;
    }
    // root, frames and metadata all point into parsed, which must stay alive until the loop ends.
    const PlistValue& root = *parsed.value;
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDict()) {
        sheet.problems.push_back("not a sprite sheet: no 'frames' dict");
        return sheet;
    }
    sheet.readable = true;
    const PlistValue* metadata = root.find("metadata");
    if (metadata) {
        // Clamped while still 64-bit, so a huge number cannot wrap into a valid format: 5000000000
        // becomes 1000 and is reported as unknown. A format given as text reads as 0.
        if (const PlistValue* format = metadata->find("format"))
            sheet.format = static_cast<int>(std::clamp<int64_t>(format->integerValue(), -1, 1000));
        if (sheet.format < 0 || sheet.format > 3)
            sheet.problems.push_back("unknown sheet format " + std::to_string(sheet.format) +
                                     "; frames read by their keys");
    }
    sheet.textureName = textureNameOf(metadata);

    for (const auto& [name, fields] : frames->entries()) {
        std::string problem;
        auto frame = FrameReader(name, fields).read(problem);
        if (!frame) {
            sheet.problems.push_back(problem);
            continue;
        }
        // Format 3 may list further names for the same picture.
        const PlistValue* aliases = fields.find("aliases");
        // Copied rather than moved, because the aliases below are still made from *frame.
        sheet.frames.push_back(*frame);
        if (aliases) {
            // items() is empty when aliases is not an array, so a malformed entry adds no names
            // and the frame itself stays.
            for (const PlistValue& alias : aliases->items()) {
                if (alias.kind() != PlistValue::Kind::String || alias.text().empty()) continue;
                // An alias shares the rectangle, offset and rotation and differs only in name.
                SheetFrame copy = *frame;
                copy.name = alias.text();
                sheet.frames.push_back(std::move(copy));
            }
        }
    }
    return sheet;
}

}  // namespace engine
