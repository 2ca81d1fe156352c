// Shared set-up of the pause menu's tests: a story player on a short talk scene and the ways to
// find, open and tap the pause menu and the quit confirmation over it.
#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/services/device.h"
#include "engine/widgets/image_button.h"
#include "game/screens/Layer_PauseGame.h"
#include "game/screens/Layer_StopGamePlay.h"
#include "story_fixture.h"

namespace story_test {

class PauseTest : public StoryTest {
  protected:
    void SetUp() override {
        StoryTest::SetUp();
        engine::Device::instance().clearRecord();
    }

    // A scene of three talk steps, played from step 1 with its text fully shown.
    Layer_GamePlay* startTalkScene() {
        writeScript("3", {{.action = 8, .text = "一つ目の台詞"},
                          {.action = 8, .text = "二つ目の台詞"},
                          {.action = 8, .text = "三つ目の台詞"}});
        Layer_GamePlay* play = startStory("3", 1);
        if (Utils::getInstance().isRunningActionText()) tapStory();
        return play;
    }

    // The first child of `parent` of the given type, or null.
    template <class T>
    static T* childOfType(engine::Node* parent) {
        if (parent == nullptr) return nullptr;
        for (engine::Node* child : parent->children()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }
    template <class T>
    static int countOfType(engine::Node* parent) {
        int n = 0;
        for (engine::Node* child : parent->children()) n += dynamic_cast<T*>(child) != nullptr;
        return n;
    }

    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        harness().tap(
            node->toWorld({node->contentSize().width / 2, node->contentSize().height / 2}));
    }

    // Opens the pause menu with the story's pause button, after its entrance pulse.
    Layer_PauseGame* openPauseMenu(Layer_GamePlay* play) {
        tapNode(play->findChild(Layer_GamePlay::kTagPauseButton));
        advance(1.0);
        return childOfType<Layer_PauseGame>(play);
    }
    // Opens the pause menu and, through its quit button, the confirmation.
    Layer_StopGamePlay* openConfirmation(Layer_GamePlay* play) {
        Layer_PauseGame* menu = openPauseMenu(play);
        if (menu == nullptr) return nullptr;
        tapNode(menu->quitButton());
        advance(1.0);
        return childOfType<Layer_StopGamePlay>(play);
    }

    static const engine::DeviceRecord& device() { return engine::Device::instance().record(); }
};

}  // namespace story_test
