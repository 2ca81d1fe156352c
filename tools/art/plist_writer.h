// Writes a packed sheet as the XML property list (format 2) that texture packers produce:
// frames/frame/offset/rotated/sourceColorRect/sourceSize per frame, then the metadata.
#pragma once

#include <string>

#include "tools/art/packer.h"

namespace art {

std::string sheetPlist(const PackedSheet& sheet, const std::string& textureFileName);

std::string xmlEscape(const std::string& text);

}  // namespace art
