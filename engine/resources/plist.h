// Plist: a small reader of XML property lists (dict, array, string, integer, real, true, false,
// date, data) over pugixml. Nesting is limited so hostile files cannot exhaust the stack, and any
// malformed input is refused with a reason rather than half-read.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class PlistValue {
  public:
    enum class Kind { String, Integer, Real, Boolean, Date, Data, Array, Dict };
    using Array = std::vector<PlistValue>;
    using Dict = std::vector<std::pair<std::string, PlistValue>>;  // in file order

    PlistValue() = default;                                                // an empty string
    static PlistValue string(std::string text, Kind kind = Kind::String);  // also Date
    static PlistValue integer(int64_t value);
    static PlistValue real(double value);
    static PlistValue boolean(bool value);
    static PlistValue data(std::string bytes);
    static PlistValue array(Array items);
    static PlistValue dict(Dict entries);

    Kind kind() const { return kind_; }
    bool isDict() const { return kind_ == Kind::Dict; }
    bool isArray() const { return kind_ == Kind::Array; }

    // Text of a string or date, decoded bytes of data; empty for other kinds.
    const std::string& text() const { return text_; }
    // Number of an integer, real or boolean; 0 otherwise.
    double number() const;
    int64_t integerValue() const;
    bool truthy() const;  // true, or a non-zero number

    const Array& items() const;   // empty unless an array
    const Dict& entries() const;  // empty unless a dict
    // The entry `key` of a dict, or null (also when this is not a dict).
    const PlistValue* find(std::string_view key) const;

  private:
    Kind kind_ = Kind::String;
    std::string text_;
    double number_ = 0;
    int64_t integer_ = 0;
    std::shared_ptr<Array> array_;
    std::shared_ptr<Dict> dict_;
};

struct PlistResult {
    std::optional<PlistValue> value;  // the top-level object, or nullopt when refused
    std::string error;                // why it was refused
};

constexpr int kPlistMaxDepth = 64;

PlistResult parsePlist(std::string_view xml, int maxDepth = kPlistMaxDepth);

}  // namespace engine
