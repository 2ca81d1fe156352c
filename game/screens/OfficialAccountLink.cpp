// Reads the official-account link from the content pack.
#include "game/screens/OfficialAccountLink.h"

#include "game/screens/PackLink.h"

std::string officialAccountLink() {
    return packLink(kOfficialAccountSettingFile, kOfficialAccountDefaultPage);
}
