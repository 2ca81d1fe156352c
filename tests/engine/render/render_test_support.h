// Shared set-up of the render tests: resource paths (fixtures and the system's Noto CJK fonts),
// drawing a node tree into an offscreen canvas, and comparing the pixels with a reference PNG.
//
// References live in tests/fixtures/render. To write them again after an intended change, run
// the suite with HB_UPDATE_REFERENCES=1 and look at the new PNGs before committing them. On a
// mismatch the produced image is written under the build folder and its path is printed.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/node.h"
#include "engine/render/offscreen_canvas.h"

namespace engine::test {

inline const std::string kFixtures = HB_TEST_FIXTURES;
inline const std::string kSans = "NotoSansCJK-Regular.ttc";

// Points the resource files at the fixtures and the font folder; design = view = the given size.
void useTestResources(Size design);

// Draws `root` (not necessarily on stage) into a fresh offscreen canvas.
CapturedImage renderTree(Node* root, int width, int height, Size design = {},
                         Color4 clear = {0, 0, 0, 255});

// Pixels of the image as 0xRRGGBBAA.
uint32_t pixelAt(const CapturedImage& image, int x, int y);

// Compares with tests/fixtures/render/<name>.png: every channel within `tolerance`.
::testing::AssertionResult matchesReference(const CapturedImage& image, const std::string& name,
                                            int tolerance = 8);

}  // namespace engine::test
