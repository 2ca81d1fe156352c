// The safe area the desktop reports (the view below the phone frame's top strip) and the chat
// notification that slides down to it: the banner comes to rest under the frame's header, not
// over it, at any window size.
#include "host/phone_safe_area.h"

#include <gtest/gtest.h>

#include "engine/core/stage.h"
#include "engine/resources/frame_cache.h"
#include "engine/widgets/image_button.h"
#include "game/app/BackgroundLayer.h"
#include "tests/game/phone/chat_fixture.h"

namespace story_test {
namespace {

constexpr int kNotification = 3;

class PhoneSafeArea : public ChatTest {
  protected:
    void TearDown() override {
        engine::Stage& stage = engine::Stage::instance();
        stage.setViewSize(viewBefore_);
        stage.setSafeArea({});
        ChatTest::TearDown();
    }
    engine::Size viewBefore_ = engine::Stage::instance().viewSize();
};

TEST_F(PhoneSafeArea, TheNotificationRestsUnderThePhoneFramesHeaderAtAnyWindowSize) {
    // The strip left out is the frame's top picture, as tall as it is drawn.
    const auto strip = engine::FrameCache::instance().find(BackgroundLayer::kFrameTop);
    ASSERT_NE(strip, nullptr);
    EXPECT_FLOAT_EQ(strip->originalSize().height, kPhoneStatusStripHeight);

    writeChat({{23, 3, 1, "ゆりです"}});
    writeScript("1",
                {{.text = "一"}, {.action = kNotification, .text = "line_23"}, {.text = "二"}});
    engine::Stage& stage = engine::Stage::instance();
    const float headerBottom = stage.designSize().height - kPhoneStatusStripHeight;
    for (const engine::Size view : {engine::Size{750, 1334}, engine::Size{518, 921},
                                    engine::Size{1500, 2668}, engine::Size{1280, 1334}}) {
        SCOPED_TRACE(std::to_string(view.width) + "x" + std::to_string(view.height));
        stage.setViewSize(view);
        reportPhoneSafeArea();
        const engine::Rect safe = stage.safeAreaRect();
        EXPECT_NEAR(safe.maxY(), headerBottom, 0.5f);
        EXPECT_NEAR(safe.minY(), 0, 0.5f);

        Layer_GamePlay* play = startStory("1", 1);
        advance(2.0);
        tapThroughText();
        engine::ImageButton* banner = play->lineNotification;
        ASSERT_NE(banner, nullptr);
        advance(0.5);  // slid down and holding
        const float bannerTop = banner->position().y + banner->contentSize().height / 2;
        EXPECT_LE(bannerTop, headerBottom) << "under the header";
        EXPECT_GE(bannerTop, headerBottom - 20) << "just under it";
        play->removeFromParent();
        harness().advanceFrames(1);
    }
}

}  // namespace
}  // namespace story_test
