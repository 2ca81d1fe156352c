// XML property lists read into PlistValue trees over pugixml.
#include "engine/resources/plist.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>

namespace engine {

namespace {

// Turns property-list XML into a tree of PlistValue nodes. parsePlist lets pugixml build the
// document, steps inside a <plist> wrapper if there is one, and hands one element to Reader, which
// recurses through dicts and arrays and converts leaf text with the parse helpers. A failure at
// any depth returns nullopt up the whole chain, so no partial tree comes out, and Reader keeps the
// reason. Finished values are read through accessors that give neutral results for the wrong kind;
// these two empty containers let items() and entries() return a reference even when there is
// nothing to refer to.
const PlistValue::Array kNoItems;
const PlistValue::Dict kNoEntries;

// The result is a view into the caller's buffer and must not outlive it. Blank text has to return
// early, because substr would throw on npos.
std::string_view trimmed(std::string_view text) {
    const char* space = " \t\r\n";
    size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// from_chars takes a minus but neither a plus nor leading blanks, so both are removed first. " +42
// " gives 42, while "42px" or a number beyond int64_t fails. On "42px" out has already been
// written, so use it only after a true result.
bool parseInteger(std::string_view text, int64_t& out) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool parseReal(std::string_view text, double& out) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    // The default format also accepts exponents, "inf" and "nan", so a parsed real may be
    // non-finite; PlistValue::real and the sheet reader check for that.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Each digit adds 6 bits, and once 8 or more are waiting the top 8 leave as a byte. For "TWFu" the
// digits 19, 22, 5, 46 give 77 after the second digit (1238 >> 4), then 97 and 110.
bool decodeBase64(std::string_view text, std::string& out) {
    uint32_t bits = 0;
    int count = 0;
    bool padding = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        int digit = base64Digit(c);
        // Once '=' has been seen, only more '=' or blanks may follow.
        if (digit < 0 || padding) return false;
        // Old bits simply shift off the top of the unsigned word; at most the low 12 still matter
        // here.
        bits = (bits << 6) | static_cast<uint32_t>(digit);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<char>((bits >> count) & 0xff));
        }
    }
    return true;
}

class Reader {
  public:
    explicit Reader(int maxDepth) : maxDepth_(maxDepth) {}

    std::optional<PlistValue> read(const pugi::xml_node& node, int depth) {
        // The top element enters at depth 1 and leaves count as a level too, so with a limit of 64
        // a string inside the 64th nested container is refused. The test comes before any
        // recursion, which is what bounds the stack.
        if (depth > maxDepth_)
            return fail("nested deeper than " + std::to_string(maxDepth_) + " levels");
        const char* tag = node.name();
        if (std::strcmp(tag, "dict") == 0) return readDict(node, depth);
        if (std::strcmp(tag, "array") == 0) return readArray(node, depth);
        // text() below looks only at direct text, so without this check an element nested in a
        // leaf would be dropped silently.
        if (hasElementChild(node)) return fail(std::string("<") + tag + "> holds elements");
        std::string_view text = node.text().get();
        if (std::strcmp(tag, "string") == 0) return PlistValue::string(std::string(text));
        if (std::strcmp(tag, "date") == 0)
            return PlistValue::string(std::string(trimmed(text)), PlistValue::Kind::Date);
        if (std::strcmp(tag, "true") == 0) return PlistValue::boolean(true);
        if (std::strcmp(tag, "false") == 0) return PlistValue::boolean(false);
        if (std::strcmp(tag, "integer") == 0) {
            int64_t value = 0;
            if (!parseInteger(text, value))
                return fail("bad <integer> '" + std::string(text) + "'");
            return PlistValue::integer(value);
        }
        if (std::strcmp(tag, "real") == 0) {
            double value = 0;
            if (!parseReal(text, value)) return fail("bad <real> '" + std::string(text) + "'");
            return PlistValue::real(value);
        }
        if (std::strcmp(tag, "data") == 0) {
            std::string bytes;
            if (!decodeBase64(text, bytes)) return fail("bad base64 in <data>");
            return PlistValue::data(std::move(bytes));
        }
        return fail(std::string("unknown element <") + tag + ">");
    }

    const std::string& error() const { return error_; }

  private:
    // The first reason is kept, so the innermost cause survives while nullopt travels outward.
    std::optional<PlistValue> fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        return std::nullopt;
    }

    static bool hasElementChild(const pugi::xml_node& node) {
        for (pugi::xml_node child : node.children())
            if (child.type() == pugi::node_element) return true;
        return false;
    }

    // Only elements count inside containers; text there must be blank.
    static bool strayText(const pugi::xml_node& child) {
        return (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) &&
               !trimmed(child.value()).empty();
    }

    std::optional<PlistValue> readArray(const pugi::xml_node& node, int depth) {
        PlistValue::Array items;
        for (pugi::xml_node child : node.children()) {
            if (strayText(child)) return fail("text inside <array>");
            if (child.type() != pugi::node_element) continue;
            auto item = read(child, depth + 1);
            // read has already recorded the reason, so nothing is added here.
            if (!item) return std::nullopt;
            items.push_back(std::move(*item));
        }
        return PlistValue::array(std::move(items));
    }

    std::optional<PlistValue> readDict(const pugi::xml_node& node, int depth) {
        PlistValue::Dict entries;
        // Holds the key still waiting for its value; its presence decides whether the next element
        // is read as a key or a value.
        std::optional<std::string> key;
        for (pugi::xml_node child : node.children()) {
            if (strayText(child)) return fail("text inside <dict>");
            if (child.type() != pugi::node_element) continue;
            if (!key) {
                if (std::strcmp(child.name(), "key") != 0)
                    return fail(std::string("<dict> has <") + child.name() +
                                "> where a <key> belongs");
                key = child.text().get();
                continue;
            }
            auto value = read(child, depth + 1);
            if (!value) return std::nullopt;
            // Repeated keys are all kept in file order; find returns the first of them.
            entries.emplace_back(std::move(*key), std::move(*value));
            // A moved-from optional still counts as set, so without the reset the next <key> would
            // be read as a value.
            key.reset();
        }
        if (key) return fail("<key>" + *key + "</key> has no value");
        return PlistValue::dict(std::move(entries));
    }

    int maxDepth_;
    std::string error_;
};

}  // namespace

PlistValue PlistValue::string(std::string text, Kind kind) {
    PlistValue v;
    // Any kind other than Date becomes String, so this factory cannot label text as a number or
    // container.
    v.kind_ = kind == Kind::Date ? Kind::Date : Kind::String;
    v.text_ = std::move(text);
    return v;
}

PlistValue PlistValue::integer(int64_t value) {
    PlistValue v;
    v.kind_ = Kind::Integer;
    v.integer_ = value;
    // Both forms are stored so either accessor works; beyond 2^53 the double may be rounded, while
    // integer_ stays exact.
    v.number_ = static_cast<double>(value);
    return v;
}

PlistValue PlistValue::real(double value) {
    PlistValue v;
    v.kind_ = Kind::Real;
    v.number_ = value;
    // Casting a double outside the int64_t range is undefined, and the bound lies just below 2^63.
    // 2.9 becomes 2, -2.9 becomes -2, and NaN, infinities and huge values become 0.
    v.integer_ =
        std::isfinite(value) && std::fabs(value) < 9.2e18 ? static_cast<int64_t>(value) : 0;
    return v;
}

PlistValue PlistValue::boolean(bool value) {
    PlistValue v = integer(value ? 1 : 0);
    v.kind_ = Kind::Boolean;
    return v;
}

PlistValue PlistValue::data(std::string bytes) {
    PlistValue v;
    v.kind_ = Kind::Data;
    v.text_ = std::move(bytes);
    return v;
}

PlistValue PlistValue::array(Array items) {
    PlistValue v;
    v.kind_ = Kind::Array;
    // Copies of a PlistValue share this array instead of duplicating the subtree; the accessors
    // are const, so the sharing does not show.
    v.array_ = std::make_shared<Array>(std::move(items));
    return v;
}

PlistValue PlistValue::dict(Dict entries) {
    PlistValue v;
    v.kind_ = Kind::Dict;
    v.dict_ = std::make_shared<Dict>(std::move(entries));
    return v;
}

double PlistValue::number() const {
    bool numeric = kind_ == Kind::Integer || kind_ == Kind::Real || kind_ == Kind::Boolean;
    return numeric ? number_ : 0;
}

int64_t PlistValue::integerValue() const {
    bool numeric = kind_ == Kind::Integer || kind_ == Kind::Real || kind_ == Kind::Boolean;
    return numeric ? integer_ : 0;
}

bool PlistValue::truthy() const {
    // Only numeric kinds can be true: a <string> holding "true" gives 0 and so reads as false.
    return number() != 0;
}

const PlistValue::Array& PlistValue::items() const {
    return array_ ? *array_ : kNoItems;
}

const PlistValue::Dict& PlistValue::entries() const {
    return dict_ ? *dict_ : kNoEntries;
}

// Linear scan. The pointer refers into the shared dict and stays valid while some PlistValue still
// holds it.
const PlistValue* PlistValue::find(std::string_view key) const {
    for (const auto& [name, value] : entries())
        if (name == key) return &value;
    return nullptr;
}

PlistResult parsePlist(std::string_view xml, int maxDepth) {
    PlistResult result;
    pugi::xml_document document;
    // pugixml parses without recursion and never expands entities declared in a DOCTYPE.
    pugi::xml_parse_result parsed =
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        result.error = std::string("not well-formed XML (") + parsed.description() + " at byte " +
                       std::to_string(parsed.offset) + ")";
        return result;
    }
    pugi::xml_node top = document.document_element();
    if (!top) {
        result.error = "no root element";
        return result;
    }
    // The wrapper is optional, and since reading starts at its child it does not use up a nesting
    // level.
    if (std::strcmp(top.name(), "plist") == 0) {
        pugi::xml_node inner =
            top.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
        if (!inner) {
            result.error = "empty <plist>";
            return result;
        }
        top = inner;
    }
    Reader reader(maxDepth);
    result.value = reader.read(top, 1);
    if (!result.value) result.error = reader.error();
    return result;
}

}  // namespace engine
