// Shared set-up of the widget tests: a harness on the design size with the fixtures and the
// system's Noto CJK fonts on the search path, solid-colour sprite frames made in memory, a
// recorder of what reaches a full-screen handler beneath the widgets, and the comparison of a
// screenshot with a reference PNG (HB_UPDATE_REFERENCES=1 writes the references again).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/harness/harness.h"

namespace engine::test {

inline const std::string kWidgetFixtures = std::string(HB_TEST_FIXTURES) + "/widgets";
inline const std::string kFont = "NotoSansCJK-Regular.ttc";

// Registers a frame of one colour under `name` in the frame cache.
void addSolidFrame(const std::string& name, int width, int height, uint32_t rgba);

class WidgetTest : public ::testing::Test {
  protected:
    explicit WidgetTest(HarnessOptions options = {});
    ~WidgetTest() override;

    // A full-screen handler at the bottom of the order that claims every touch it is offered.
    void listenBeneath();
    // Tap / drag helpers that also settle the frame's work.
    void tap(Vec2 at) { harness.tap(at); }
    // Single touch events at design points, each followed by `frames` frames.
    void down(Vec2 at, int frames = 1);
    void move(Vec2 at, int frames = 1);
    void up(Vec2 at, int frames = 1);

    Harness harness;
    Node* scene = nullptr;
    std::vector<std::string> beneath;  // what the handler beneath heard
};

// Compares the screenshot `produced` (a PNG path) with tests/fixtures/widgets/<name>.png.
::testing::AssertionResult matchesWidgetReference(const std::string& produced,
                                                  const std::string& name, int tolerance = 8);

}  // namespace engine::test
