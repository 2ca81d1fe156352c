// The demo scene of the desktop host: colour layers, sprites from a sheet (one turning, one
// animated frame by frame), a stretched nine-patch bubble with a label, and wrapped Japanese text
// revealed letter by letter (again every few seconds), and the widgets: a stretched button that
// counts its clicks, a list of rows to drag and a row of pages to swipe with their dots. It needs,
// through the resource search paths: the sheet "packed_mixed.plist" (tests/fixtures/resources),
// "bubble.9.png" (tests/fixtures/render) and a CJK font (the game's "fonts/NotoSerifJP-Light.otf",
// else Noto CJK from /usr/share/fonts/opentype/noto); whatever is missing is left out.
#pragma once

#include "engine/core/node.h"

engine::Node* makeDemoScene();
