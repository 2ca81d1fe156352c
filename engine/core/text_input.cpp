// Key names and the focus hand-back of a destroyed text input sink.
#include "engine/core/text_input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "engine/core/stage.h"

namespace engine {

namespace {
// Maps keys to names and back through one table searched from the top, and takes a dying sink out
// of the stage's focus. Lookup by name lowers both sides first, so "enter" and "ENTER" both give
// Key::Enter, and an unknown name gives nullopt.
constexpr std::array<std::pair<Key, const char*>, 11> kKeyNames{{
    {Key::Backspace, "Backspace"},
    {Key::Delete, "Delete"},
    {Key::Enter, "Enter"},
    {Key::Escape, "Escape"},
    {Key::Tab, "Tab"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::Home, "Home"},
    {Key::End, "End"},
}};

std::string lowered(std::string text) {
    // std::tolower is undefined for negative values other than EOF, so each char goes through
    // unsigned char first.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
}  // namespace

std::optional<Key> keyFromName(const std::string& name) {
    const std::string wanted = lowered(name);
    for (const auto& [key, text] : kKeyNames)
        if (lowered(text) == wanted) return key;
    return std::nullopt;
}

const char* keyName(Key key) {
    for (const auto& [k, text] : kKeyNames)
        if (k == key) return text;
    return "?";
}

// The derived part is already gone here, so the pointer is good for comparing but not for calling
// insertText or keyPressed.
TextInputSink::~TextInputSink() {
    Stage::instance().dropTextFocus(this);
}

}  // namespace engine
