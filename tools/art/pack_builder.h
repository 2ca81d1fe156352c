// Pack builder: turns an art recipe into the pictures of a content pack: one texture and one
// format-2 property list per sheet, loose picture files (nine-patches), the touch particle's
// definition and texture, and on request a contact sheet of every frame with its name.
#pragma once

#include <string>
#include <vector>

#include "tools/art/recipe.h"

namespace art {

struct BuildOptions {
    std::string fontPath;      // font for captions and the contact sheet
    std::string resDirectory;  // where the sheets and files are written
    std::string contactSheet;  // PNG path, empty for none
};

// Writes everything; returns the problems found (empty on success).
std::vector<std::string> buildPictures(const std::vector<FrameRecipe>& frames,
                                       const BuildOptions& options);

// Packs the PNG pictures an author drew, every "*.png" file of `folder` (in name order), into the
// sheet `sheetStem` under options.resDirectory: each becomes the frame of its file name, its
// transparent margins trimmed as a silhouette's are, in the same texture and property-list
// format as the recipe's sheets. A contact sheet is written when options.contactSheet names one.
// Returns the problems found (empty on success); a folder without pictures is one.
std::vector<std::string> packPictureFolder(const std::string& folder, const std::string& sheetStem,
                                           const BuildOptions& options);

// The particle emitter definition of the touch effect, naming `textureFile` as its texture.
std::string particlePlist(const std::string& textureFile);

}  // namespace art
