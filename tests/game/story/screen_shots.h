// Pictures of single screens inside the phone frame: the root scene run headless with its first
// screen (the caution notice) taken away, and pictures of the view written to a folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/harness/harness.h"
#include "game/app/GameScene.h"

namespace screen_shots {

// The running root scene holding only what stays under every screen (the phone frame and the
// root scene's notices), or null when it cannot be made.
inline engine::Node* rootSceneWithoutFirstScreen(engine::Harness& harness) {
    engine::Node* scene = GameScene::createScene();
    if (scene == nullptr) return nullptr;
    harness.runScene(scene);
    harness.advanceFrames(2);
    for (engine::Node* child : std::vector<engine::Node*>(scene->children())) {
        if (child->typeName() == "Layer_Caution") child->removeFromParent();
    }
    return scene;
}

// Writes the view as FOLDER/NAME.png and checks that it holds a picture.
inline void writeShot(engine::Harness& harness, const std::string& folder,
                      const std::string& name) {
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name + ".png";
    ASSERT_TRUE(harness.screenshot(path));
    EXPECT_GT(std::filesystem::file_size(path), 10000u) << path;
}

}  // namespace screen_shots
