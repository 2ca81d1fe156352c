// Parsing scenario scripts into steps, with the line number of the first malformed line.
#include "engine/harness/scenario.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace engine {

// Turns script text into steps line by line: each line is trimmed, split into words and matched
// against the built-in commands, then against the host's steps. A fresh Parser per line checks the
// arguments and keeps the first complaint, which parseScenario looks at once the branch has run. A
// branch may therefore carry on after a failure, since its step is thrown away. The first line
// with an error ends the parse, so a script yields either its steps or one error.
std::string ScenarioError::describe() const {
    return "line " + std::to_string(line) + ": " + message;
}

namespace {

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::optional<double> number(const std::string& word) {
    double value = 0;
    const char* last = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), last, value);
    // The whole word must parse: "5px" leaves a rest and "1e400" is out of range. from_chars
    // accepts "inf" and "nan", so the finite test refuses them.
    if (ec != std::errc() || ptr != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool endsWithPng(const std::string& name) {
    // A bare ".png" has no name before the extension and is refused; "a.PNG" passes, as the tail
    // is lowered first.
    if (name.size() <= 4) return false;
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return tail == ".png";
}

// Bounds that keep every step's frame count and coordinates well inside their types.
constexpr double kMaxSeconds = 24 * 60 * 60;  // a day
constexpr double kMaxCoordinate = 1e6;        // design units either way from the origin

struct Parser {
    int line;
    std::optional<ScenarioError> error;

    void fail(std::string message) {
        // The first complaint wins: a drag with a far point and a negative time reports the point.
        if (!error) error = ScenarioError{line, std::move(message)};
    }
    // The arguments as numbers, or an error naming the command and its expected form.
    std::vector<double> numbers(const std::vector<std::string>& args, size_t count,
                                const char* usage) {
        // args[0] is the command itself, hence the extra one: "tap 10 20" has three words for
        // count 2. An empty result means an error is already recorded, so callers test for it
        // before indexing.
        if (args.size() != count + 1) {
            fail(std::string("expected \"") + usage + "\"");
            return {};
        }
        std::vector<double> out;
        for (size_t i = 1; i < args.size(); ++i) {
            auto value = number(args[i]);
            if (!value) {
                fail("\"" + args[i] + "\" is not a number (expected \"" + usage + "\")");
                return {};
            }
            out.push_back(*value);
        }
        return out;
    }
    // Checks a step's time: 0 up to a day.
    void seconds(const char* command, double value) {
        if (value < 0) fail(std::string(command) + " needs a time of 0 seconds or more");
        if (value > kMaxSeconds)
            fail(std::string(command) + " takes at most a day (86400 seconds)");
    }
    Vec2 point(double x, double y) {
        if (std::fabs(x) > kMaxCoordinate || std::fabs(y) > kMaxCoordinate)
            fail("a point lies more than 1000000 units from the origin");
        // The clamp matters even after a failure: a double such as 1e300 does not fit a float, and
        // converting it would be undefined.
        return {static_cast<float>(std::clamp(x, -kMaxCoordinate, kMaxCoordinate)),
                static_cast<float>(std::clamp(y, -kMaxCoordinate, kMaxCoordinate))};
    }
    void noArguments(const std::vector<std::string>& args) {
        if (args.size() != 1) fail("\"" + args[0] + "\" takes no arguments");
    }
};

// The host step the words spell, written with single spaces.
std::optional<std::string> hostStepFor(const std::vector<std::string>& args,
                                       const std::vector<std::string>& hostSteps) {
    std::string joined;
    for (const std::string& w : args) joined += (joined.empty() ? "" : " ") + w;
    for (const std::string& step : hostSteps) {
        // Compared word by word, so the spacing on either side does not matter.
        if (words(step) == args) return joined;
    }
    return std::nullopt;
}

// The host steps whose first word is `command`, quoted and joined by " or " (empty for none).
std::string hostStepsStartingWith(const std::string& command,
                                  const std::vector<std::string>& hostSteps) {
    std::string expected;
    for (const std::string& step : hostSteps) {
        const std::vector<std::string> w = words(step);
        if (w.empty() || w[0] != command) continue;
        expected += (expected.empty() ? "\"" : " or \"") + step + "\"";
    }
    return expected;
}

}  // namespace

Scenario parseScenario(const std::string& text, const std::vector<std::string>& hostSteps,
                       const KeyNameCheck& hostKeys) {
    Scenario scenario;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        // Counted before blank lines and comments are skipped, so the number matches the line in
        // the script.
        ++lineNumber;
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> args = words(line);
        const std::string& command = args[0];
        Parser p{lineNumber, std::nullopt};
        ScenarioStep step;
        step.line = lineNumber;
        if (command == "wait") {
            auto n = p.numbers(args, 1, "wait SECONDS");
            step.kind = ScenarioStep::Kind::Wait;
            if (!n.empty()) {
                p.seconds("wait", n[0]);
                step.seconds = n[0];
            }
        } else if (command == "tap") {
            auto n = p.numbers(args, 2, "tap X Y");
            step.kind = ScenarioStep::Kind::Tap;
            if (!n.empty()) step.from = p.point(n[0], n[1]);
        } else if (command == "drag") {
            auto n = p.numbers(args, 5, "drag X1 Y1 X2 Y2 SECONDS");
            step.kind = ScenarioStep::Kind::Drag;
            if (!n.empty()) {
                step.from = p.point(n[0], n[1]);
                step.to = p.point(n[2], n[3]);
                p.seconds("drag", n[4]);
                step.seconds = n[4];
            }
        } else if (command == "shot") {
            step.kind = ScenarioStep::Kind::Shot;
            // Taken from the line rather than from args, so a name with inner spaces such as "my
            // shot.png" stays whole.
            step.text = trim(line.substr(command.size()));
            if (!endsWithPng(step.text)) p.fail("expected \"shot FILE.png\"");
        } else if (command == "tree") {
            step.kind = ScenarioStep::Kind::Tree;
            p.noArguments(args);
        } else if (command == "type") {
            step.kind = ScenarioStep::Kind::Type;
            // The text as written, after the single space that follows the command.
            const size_t at = raw.find("type") + 4;
            // Cut from raw, not the trimmed line, so trailing spaces are kept. With two spaces
            // after the command, the second belongs to the text. A bare "type" ends at raw.size()
            // and gives an empty string instead of a substr past the end.
            step.text = at < raw.size() ? raw.substr(at + 1) : std::string();
            // getline removes only the newline, so a script with CRLF line ends would otherwise
            // type a carriage return.
            if (!step.text.empty() && step.text.back() == '\r') step.text.pop_back();
            if (trim(step.text).empty()) p.fail("expected \"type TEXT\"");
        } else if (command == "key") {
            step.kind = ScenarioStep::Kind::KeyPress;
            if (args.size() != 2) {
                p.fail("expected \"key NAME\"");
            } else if (hostKeys && hostKeys(args[1])) {
                // The host's names come before the built-in ones. key keeps its default Enter
                // here, so only keyName tells which key was meant.
                step.keyName = args[1];
            } else if (auto key = keyFromName(args[1])) {
                step.key = *key;
                step.keyName = args[1];
            } else {
                p.fail("unknown key \"" + args[1] + "\"");
            }
        } else if (command == "quit") {
            step.kind = ScenarioStep::Kind::Quit;
            p.noArguments(args);
        } else if (auto host = hostStepFor(args, hostSteps)) {
            // Reached only when no built-in command matched, so a host step whose first word is
            // "wait" or "tap" cannot be spelled in a script.
            step.kind = ScenarioStep::Kind::Host;
            step.text = *host;
        } else if (auto expected = hostStepsStartingWith(command, hostSteps); !expected.empty()) {
            // The first word belongs to a host step but the rest differs: with "ad close" known,
            // "ad open" is answered with the expected form.
            p.fail("expected " + expected);
        } else {
            p.fail("unknown step \"" + command + "\"");
        }
        if (p.error) {
            // Steps from earlier lines go too, so a caller cannot play the first half of a broken
            // script.
            scenario.steps.clear();
            scenario.error = p.error;
            return scenario;
        }
        scenario.steps.push_back(step);
    }
    return scenario;
}

}  // namespace engine
