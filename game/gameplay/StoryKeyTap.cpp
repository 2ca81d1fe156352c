// The keyboard's tap on the story: a touch queued below the lower-left corner of the view.
#include "game/gameplay/StoryKeyTap.h"

#include "engine/core/stage.h"

bool queueStoryTapFromKeyboard() {
    engine::Stage& stage = engine::Stage::instance();
    if (stage.textFocus() != nullptr) return false;
    const engine::Rect visible = stage.visibleRect();
    const engine::Vec2 outside =
        stage.designToView({visible.origin.x - 100, visible.origin.y - 100});
    stage.queueTouchDown(kKeyboardTouchId, outside);
    stage.queueTouchUp(kKeyboardTouchId, outside);
    return true;
}
