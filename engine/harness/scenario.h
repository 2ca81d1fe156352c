// Scenario scripts: the steps the headless host plays, one per line.
//
//   wait SECONDS                  advance the clock
//   tap X Y                       tap at a design point
//   drag X1 Y1 X2 Y2 SECONDS      drag from one design point to another over that time
//   shot FILE.png                 write a screenshot
//   tree                          print the tree dump
//   type TEXT                     type the rest of the line into the focused text field
//   key NAME                      press a key (Backspace, Delete, Enter, Escape, Tab, Left,
//                                 Right, Up, Down, Home, End; a host may take more names)
//   quit                          stop here
//
// A host may add steps of its own, each a fixed line of words ("ad close"): parseScenario takes
// their list and makes such a line a Host step, which the runner hands back to the host.
//
// A host may also play keys of its own keymap: parseScenario takes a check of the names it knows,
// and a key step keeps the name as written for the runner to hand back.
//
// Lines whose first non-blank character is '#' and blank lines are ignored. Anything else is an
// error naming the line.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/text_input.h"

namespace engine {

struct ScenarioStep {
    enum class Kind { Wait, Tap, Drag, Shot, Tree, Type, KeyPress, Quit, Host };
    Kind kind = Kind::Wait;
    int line = 0;
    double seconds = 0;  // wait, drag
    Vec2 from, to;       // tap (from), drag
    std::string text;    // shot file, typed text, the host step's words
    Key key = Key::Enter;
    std::string keyName;  // key: the name as written
};

struct ScenarioError {
    int line = 0;
    std::string message;
    std::string describe() const;  // "line 3: ..."
};

struct Scenario {
    std::vector<ScenarioStep> steps;
    std::optional<ScenarioError> error;  // the first malformed line; no steps then
};

// Whether the host's keymap knows a key name (any case).
using KeyNameCheck = std::function<bool(const std::string& name)>;

Scenario parseScenario(const std::string& text, const std::vector<std::string>& hostSteps = {},
                       const KeyNameCheck& hostKeys = nullptr);

}  // namespace engine
