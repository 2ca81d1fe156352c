// The tree dump: one node per line, indented two spaces per depth,
//   TypeName tag=N z=N pos=(x,y) size=(w,h) visible=1 opacity=255 "describe()"
// with numbers of at most two decimals (trailing zeros cut) and the quoted part only when
// describe() is not empty (backslash, quote and line breaks escaped as \\ \" \n \r \t).
#pragma once

#include <string>

#include "engine/core/display_text.h"
#include "engine/core/node.h"

namespace engine {

std::string dumpTree(const Node* root);

}  // namespace engine
