// Shared set-up of the reading menus' tests (settings, name change, dictionary, profiles,
// backlog): the story and pause tests' stage, store, scripts and finders, with the demo pack's tables searched after
// the test's own folder, so a test may write its own dictionary.csv or profile.csv; and the ways
// to find and tap what these screens show.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/stage.h"
#include "engine/render/label.h"
#include "engine/resources/resource_files.h"
#include "engine/services/device.h"
#include "engine/widgets/image_button.h"
#include "game/screens/Layer_Top.h"
#include "tests/game/story/pause_fixture.h"

namespace menus_test {

using story_test::Row;

class MenusTest : public story_test::PauseTest {
  protected:
    void SetUp() override {
        PauseTest::SetUp();
        engine::ResourceFiles::instance().setSearchPaths(
            {folder().string(), story_test::kDemoPack + "/res", story_test::kDemoPack + "/data",
             story_test::kDemoPack});
    }

    // Writes a table into the test's folder, where it is found before the demo pack's.
    void writeTable(const std::string& name, const std::string& text) {
        std::ofstream out(folder() / name, std::ios::binary);
        out << text;
    }

    // The first node below `root` (depth first) that is a label with exactly this text.
    static engine::Label* labelWithText(engine::Node* root, const std::string& text) {
        if (root == nullptr) return nullptr;
        for (engine::Node* child : root->children()) {
            if (auto* label = dynamic_cast<engine::Label*>(child); label && label->text() == text)
                return label;
            if (engine::Label* found = labelWithText(child, text)) return found;
        }
        return nullptr;
    }
    // The image button below `root` whose title or picture is `name`.
    static engine::ImageButton* buttonNamed(engine::Node* root, const std::string& name) {
        if (root == nullptr) return nullptr;
        for (engine::Node* child : root->children()) {
            if (auto* b = dynamic_cast<engine::ImageButton*>(child);
                b && (b->titleText() == name || b->normalImage() == name))
                return b;
            if (engine::ImageButton* found = buttonNamed(child, name)) return found;
        }
        return nullptr;
    }

    static engine::Vec2 centreOf(engine::Node* node) {
        return node->toWorld({node->contentSize().width / 2, node->contentSize().height / 2});
    }

    // The title screen on the root scene, after its entrance.
    Layer_Top* openTitle() {
        Layer_Top* top = Layer_Top::create();
        root()->addChild(top, Layer_Top::kZInRootScene);
        advance(1.0);
        return top;
    }
};

}  // namespace menus_test
