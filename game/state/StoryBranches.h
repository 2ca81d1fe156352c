// Branch scenes: a branch's id is its parent chapter's id followed by one letter ("2A" of "2").
// Only the ids the chapter table lists count, so a side story such as "RURI2" or the chapter
// "10" is never taken for a branch of "RURI" or "1".
#pragma once

#include <string>
#include <string_view>

bool isBranchScene(std::string_view scene);
// The parent chapter of a branch; the empty text for any other id.
std::string parentSceneOf(std::string_view scene);
