// Shared set-up of the timeline and web search tests: the story fixture with the phone apps'
// sheets loaded, a folder of the test's own tables searched before everything else, and finders
// for the parts of a post item.
#pragma once

#include <string>
#include <vector>

#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/resources/resource_files.h"
#include "story_fixture.h"

namespace story_test {

class PhoneAppTest : public StoryTest {
  protected:
    static constexpr const char* kSheets[] = {"novel_fake_0001.plist", "novel_fake_0002.plist",
                                              "novel_fake_0003.plist", "novel_fake_0004.plist",
                                              "novel_story_0019.plist"};

    void SetUp() override {
        StoryTest::SetUp();
        ASSERT_FALSE(tables_.path().empty());
        auto& files = engine::ResourceFiles::instance();
        std::vector<std::string> paths = files.searchPaths();
        paths.insert(paths.begin(), tables_.path());
        paths.push_back(kDemoPack + "/data");  // the demo's tables after the test's own
        files.setSearchPaths(paths);
        for (const char* sheet : kSheets) Utils::loadUpSpriteFrameCached(sheet);
        game().setUserName("アオイ");
    }
    void TearDown() override {
        for (const char* sheet : kSheets) Utils::removeSpriteFrameCached(sheet);
        StoryTest::TearDown();
    }

    // Writes the timeline file: the header and then these data rows.
    void writePosts(const std::vector<std::string>& rows) {
        std::string text = "id,avatar,name,handle,text,day,image,comments,retweets,likes\n";
        for (const std::string& row : rows) text += row + "\n";
        tables_.write("twitter_data.csv", text);
    }

    static engine::Sprite* spriteIn(engine::Node* parent, const std::string& frame) {
        for (engine::Node* child : parent->children()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->describe() == frame) return sprite;
        }
        return nullptr;
    }
    static engine::Label* labelIn(engine::Node* parent, const std::string& text) {
        for (engine::Node* child : parent->children()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            if (label && label->text() == text) return label;
        }
        return nullptr;
    }
    static float bottom(const engine::Node* n) {
        return n->position().y - n->contentSize().height / 2;
    }
    static float top(const engine::Node* n) { return n->position().y + n->contentSize().height / 2; }
    static float left(const engine::Node* n) {
        return n->position().x - n->contentSize().width / 2;
    }
    static float right(const engine::Node* n) {
        return n->position().x + n->contentSize().width / 2;
    }

  private:
    TempFolder tables_{"hb_phone_tables"};
};

}  // namespace story_test
