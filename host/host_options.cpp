// Parsing and documenting the host program's command line.
#include "host/host_options.h"

#include <charconv>
#include <cmath>

namespace {

// Accepts plain digits that fill the whole text. from_chars skips no spaces and takes no plus
// sign, and the check on ptr refuses a tail, so "12px" fails although 12 was read. Empty text and
// a number too large for int come back as an error in ec; "0" and "-5" parse but fall to the range
// check.
std::optional<int> positiveInt(const std::string& text) {
    int value = 0;
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), last, value);
    if (ec != std::errc() || ptr != last || value <= 0) return std::nullopt;
    return value;
}

// Splits at the first x of either case, so "750X1334" gives 750 and 1334. A second x stays in the
// height and makes it fail: "1x2x3" leaves "2x3", which is no number. A missing side is empty text
// and fails too. Each side must lie between 1 and 16384.
std::optional<engine::Size> parseSize(const std::string& text) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    auto w = positiveInt(text.substr(0, x));
    auto h = positiveInt(text.substr(x + 1));
    if (!w || !h || *w > 16384 || *h > 16384) return std::nullopt;
    return engine::Size(static_cast<float>(*w), static_cast<float>(*h));
}

std::optional<float> parseDensity(const std::string& text) {
    float value = 0;
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), last, value);
    // from_chars also reads "inf" and "nan" as floats, hence the isfinite test; "2.5" and "1e1"
    // pass, "2.5dp" stops before the end and is refused.
    if (ec != std::errc() || ptr != last || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

}  // namespace

// Walks the arguments once, stopping at the first bad one, then checks which options go together.
// Those checks wait until the loop is over, so the order of the options on the command line
// doesn't matter. An option given twice keeps its last value. When error is set, the options may
// be half filled and are not meant to be used.
HostOptionsResult parseHostOptions(const std::vector<std::string>& args) {
    HostOptionsResult result;
    HostOptions& o = result.options;
    // The choose field already starts at 1, so an explicit "--choose 1" can't be told from the
    // default by its value; this flag remembers that it was given.
    bool chooseGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only the first '=' splits, so "--out=a=b.png" has the value "a=b.png". A single-dash
        // argument is left whole: "-h=1" is not "-h" and ends as an unknown option.
        if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // Taking the next argument moves i past it, so a branch must call this once at most. The
        // next argument is taken whatever it looks like: "--scenario --demo" names a file
        // "--demo". An inline value may be empty, as in "--out=", which is different from having
        // none.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };
        auto fail = [&](const std::string& message) {
            result.error = message;
            return result;
        };
        if (name == "--headless" || name == "--help" || name == "-h" || name == "--demo") {
            // Without this check "--demo=no" would switch the demo on.
            if (inlineValue) return fail(name + " takes no value");
            (name == "--headless" ? o.headless : name == "--demo" ? o.demo : o.help) = true;
        } else if (name == "--size") {
            auto v = value();
            if (!v) return fail("--size needs a value WxH");
            o.viewSize = parseSize(*v);
            if (!o.viewSize)
                return fail("--size: \"" + *v + "\" is not WxH with positive whole numbers");
        } else if (name == "--density") {
            auto v = value();
            if (!v) return fail("--density needs a number");
            o.density = parseDensity(*v);
            if (!o.density) return fail("--density: \"" + *v + "\" is not a positive number");
        } else if (name == "--ads") {
            auto v = value();
            if (!v || (*v != "fill" && *v != "none" && *v != "slow"))
                return fail("--ads needs fill, none or slow");
            o.ads = *v;
        } else if (name == "--scenario" || name == "--content" || name == "--data-dir" ||
                   name == "--tour" || name == "--out") {
            auto v = value();
            // Empty text is refused because an empty field means "not given" in the checks below
            // and to the program that reads the options.
            if (!v || v->empty()) return fail(name + " needs a path");
            (name == "--scenario"  ? o.scenarioFile
             : name == "--content" ? o.contentDir
             : name == "--tour"    ? o.tourFile
             : name == "--out"     ? o.outFile
                                   : o.dataDir) = *v;
        } else if (name == "--storyboard") {
            auto v = value();
            if (!v || v->empty()) return fail("--storyboard needs a scene id (\"2A\")");
            o.storyboardScene = *v;
        } else if (name == "--choose") {
            auto v = value();
            if (!v || (*v != "1" && *v != "2" && *v != "both"))
                return fail("--choose takes 1, 2 or both");
            o.choose = *v == "1" ? 1 : *v == "2" ? 2 : kChooseBoth;
            chooseGiven = true;
        } else if (name == "--scene") {
            auto v = value();
            if (!v || v->empty()) return fail("--scene needs a scene id (\"2A\")");
            o.startScene = *v;
        } else if (name == "--step") {
            auto v = value();
            // Zero is refused here, which keeps startStep 0 free to mean that no step was given.
            const std::optional<int> step = v ? positiveInt(*v) : std::nullopt;
            if (!step) return fail("--step needs a row number, 1 or more");
            o.startStep = *step;
        } else {
            // Prints the argument as typed, with any "=value", since name has lost that part by
            // now; i still points at it because no value was taken.
            return fail("unknown option \"" + args[i] + "\"");
        }
    }
    // The tour and the storyboard are headless runs of their own.
    const auto refuse = [&](const std::string& message) {
        result.error = message;
        return result;
    };
    const bool storyboard = !o.storyboardScene.empty();
    // The first rule broken decides the message. For example, "--scene 2A --storyboard 2A --out
    // a.png" passes the storyboard rules and is refused by the last check, the one about --scene.
    if (!o.tourFile.empty() && storyboard) return refuse("--tour and --storyboard go alone");
    if (storyboard && o.outFile.empty()) return refuse("--storyboard needs --out FILE.png");
    if (!storyboard && (chooseGiven || !o.outFile.empty()))
        return refuse("--choose and --out belong to --storyboard");
    if ((!o.tourFile.empty() || storyboard) && (!o.scenarioFile.empty() || o.demo))
        return refuse("--tour and --storyboard play the game without --scenario or --demo");
    if (o.startStep > 0 && o.startScene.empty()) return refuse("--step belongs to --scene");
    if (!o.startScene.empty() && (!o.tourFile.empty() || storyboard || o.demo))
        return refuse("--scene plays the game: not with --tour, --storyboard or --demo");
    // Set after parsing, so these runs count as headless without --headless on the command line,
    // and whoever reads the flag needs no test for them.
    if (!o.tourFile.empty() || storyboard) o.headless = true;
    return result;
}

// Written by hand, not built from the parser: an option, default or limit changed in
// parseHostOptions has to be changed in this text as well.
std::string hostUsage(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "\n"
           "Runs Hollowbright in a window, or headless on a virtual clock.\n"
           "\n"
           "Options:\n"
           "  --headless         no window: steps a virtual 60 fps clock. Without --scenario it\n"
           "                     runs 2 seconds, prints the tree dump and writes the screenshot\n"
           "                     hollowbright-headless.png in the current folder.\n"
           "  --size WxH         view size in pixels (default 750x1334; a window is shrunk to fit\n"
           "                     the display unless the size is given)\n"
           "  --scenario FILE    plays the steps in FILE, one per line, then exits (also in a\n"
           "                     window, on the virtual clock). Steps: wait SECONDS, tap X Y,\n"
           "                     drag X1 Y1 X2 Y2 SECONDS, shot FILE.png, tree, type TEXT,\n"
           "                     key NAME (through the window's keymap: Enter, Escape,\n"
           "                     Space, PageUp, 1 ...), ad close, ads, log, quit. Points are\n"
           "                     design units (750x1334, y up); '#' starts a comment line. A\n"
           "                     malformed line exits with code 2.\n"
           "  --content DIR      folder of the story content (default: the demo pack the build\n"
           "                     makes)\n"
           "  --demo             shows the engine's demo scene instead of the game\n"
           "  --data-dir DIR     folder of the persistent store (store.sqlite3)\n"
           "  --density N        screen density reported to the game (pixels per dp)\n"
           "  --ads MODE         the house ads' stand-in network: fill (the default: every ad\n"
           "                     loads on the next frame), none (no ad ever loads) or slow (ads\n"
           "                     load after 6 seconds)\n"
           "  --tour FILE.png    plays the game headless from its first screen as a player\n"
           "                     would and writes one contact sheet of the screens it meets\n"
           "  --storyboard SCENE plays one scene headless, tapping through every step, and\n"
           "                     writes a contact sheet of one cell a step (file, row, kind)\n"
           "  --choose 1|2|both  the option a storyboard takes at a choice (default 1); both\n"
           "                     plays the scene once with each, on one sheet\n"
           "  --scene ID         starts the story at scene ID (data/ID章.csv), begun as a\n"
           "                     chapter starts, on a store of its own unless --data-dir is given\n"
           "  --step N           with --scene: starts at the script's row N instead\n"
           "  --out FILE.png     where the storyboard's sheet goes\n"
           "  --help             this text\n"
           "\n"
           "While the story plays, a script edited on disk is read again at the next step.\n"
           "\n"
           "Exit codes: 0 done, 1 a failure while running (window, screenshot, a storyboard's\n"
           "story that stops), 2 bad options or scenario, or a --scene, --step or storyboard\n"
           "scene the pack lacks.\n";
}
