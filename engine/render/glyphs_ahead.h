// Glyphs ahead: a text a label will show soon, made ready in its font in idle time (the stage's
// idle work): each letter's advance, the kerning of each pair and the drawn glyph in the font's
// atlas, so the label that shows it is laid out and drawn without waiting for the font library
// (which loads each new glyph from the font file). A font file's face may be opened ahead too.
// Nothing drawn changes: the same glyphs are made, only earlier.
#pragma once

#include <string>

namespace engine {

// Queues the text's glyphs in the font of that file at that size (rounded as a label rounds it).
void prepareGlyphsAhead(const std::string& fontFile, float size, const std::string& utf8);
// Queues the opening of the font file's face.
void openFontAhead(const std::string& fontFile);

}  // namespace engine
