// A character's profile row.
#include "game/screens/ProfileData.h"

#include <algorithm>

#include "game/storydata/CellNumber.h"
#include "game/storydata/CsvParser.h"

namespace {

// A cell reading 300 gives 255 and one reading -20 gives 0.
int colourChannel(std::string_view cell) {
    return std::clamp(cellNumber(cell), 0, 255);
}

}  // namespace

// The row object is autoreleased: a caller that keeps it must retain it, as Layout_Profile does
// through its Retained member.
ProfileData* ProfileData::create() {
    return engine::createAutoreleased<ProfileData>();
}

void ProfileData::parseDataFromCSV(CsvParser* parser, int row) {
    // A negative row has to stop here, since the cast below would turn -1 into row 4294967295.
    // Resetting every field keeps an earlier row's values from showing through.
    if (parser == nullptr || row < 0) {
        profileName_.clear();
        profileAvatar_.clear();
        profileHobby_.clear();
        profileBiography_.clear();
        profileDescription_.clear();
        nameColorRed_ = nameColorGreen_ = nameColorBlue_ = 255;
        return;
    }
    const auto r = static_cast<uint32_t>(row);
    profileName_ = parser->getData(r, 0);
    profileAvatar_ = parser->getData(r, 1);
    profileBiography_ = parser->getData(r, 2);
    profileHobby_ = parser->getData(r, 3);
    profileDescription_ = parser->getData(r, 4);
    nameColorRed_ = colourChannel(parser->getData(r, 5));
    nameColorGreen_ = colourChannel(parser->getData(r, 6));
    nameColorBlue_ = colourChannel(parser->getData(r, 7));
}
