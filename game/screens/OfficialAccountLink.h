// The link to the game's official account, a setting of the content pack: the first line of
// the pack file "official_account.txt" (found through the resource search paths, e.g. in
// data/). A pack without that file links to its own page "official_account.html" as a file:
// link (res/official_account.html under the content root when the page is missing too).
#pragma once

#include <string>

inline constexpr const char* kOfficialAccountSettingFile = "official_account.txt";
inline constexpr const char* kOfficialAccountDefaultPage = "official_account.html";

std::string officialAccountLink();
