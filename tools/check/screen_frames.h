// The sheets each screen of the game has loaded when it draws, and the fixed pictures, fonts
// and sounds the screens name (those that the data tables do not name).
#pragma once

#include <string>
#include <vector>

#include "game/storydata/PackSettings.h"
#include "tools/check/pack_index.h"

namespace check {

// Every sheet file a pack must have.
std::vector<std::string> allSheetFiles();

SheetSet commonSheets();
SheetSet titleSheets();
// The story player's sheets; the animation sheet only for the prologue.
SheetSet storySheets(bool prologue);
SheetSet settingSheets();
SheetSet profileSheets();
SheetSet archiveSheets();
// The end-of-chapter screen loads nothing: the story player builds it while its sheets are loaded.
SheetSet endOfChapterSheets();

struct FixedFrame {
    std::string frame;
    std::vector<SheetSet> openers;  // the frame must be visible under each of these
    std::string user;               // the screen that asks for it, for messages
};

// The fixed pictures, the chapter buttons of the settings' story lines among them.
std::vector<FixedFrame> fixedFrames(const PackSettings& settings);

std::vector<std::string> fixedFonts();
// The game's own sounds; `music` for those played as the music stream.
struct FixedSound {
    std::string name;
    bool music = false;
};
std::vector<FixedSound> fixedSounds();

}  // namespace check
