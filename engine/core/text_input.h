// Keyboard input for text fields: typed text and editing keys go to the one sink that has the
// focus (a text box while it is being edited). A sink that is destroyed loses the focus by itself.
#pragma once

#include <optional>
#include <string>

namespace engine {

enum class Key { Backspace, Delete, Enter, Escape, Tab, Left, Right, Up, Down, Home, End };

// Key from its name as written in scenarios ("Backspace", "Enter", ...), case-insensitive.
std::optional<Key> keyFromName(const std::string& name);
const char* keyName(Key key);

class TextInputSink {
  public:
    TextInputSink() = default;
    TextInputSink(const TextInputSink&) = delete;
    TextInputSink& operator=(const TextInputSink&) = delete;
    virtual ~TextInputSink();

    virtual void insertText(const std::string& utf8) = 0;
    virtual void keyPressed(Key key) = 0;
};

}  // namespace engine
