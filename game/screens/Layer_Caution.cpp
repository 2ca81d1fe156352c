// The caution screen.
#include "game/screens/Layer_Caution.h"

#include "engine/core/action.h"
#include "engine/core/stage.h"
#include "engine/core/touch.h"
#include "engine/render/color_layer.h"
#include "engine/render/sprite.h"
#include "engine/resources/frame_cache.h"
#include "game/base/HandOver.h"
#include "game/base/LaterPictures.h"
#include "game/base/Utils.h"
#include "game/screens/ScreenResources.h"

namespace act = engine::act;

// Runs the notice on two action chains: one on the black layer, which fades in, adds the notice
// and fades out, and one on the notice, which waits and then leaves for the title. A tap cuts the
// first chain short or runs ahead of the second. Both routes end in goToTop, which lets one call
// through.
Layer_Caution* Layer_Caution::create() {
    return createScreen<Layer_Caution>();
}

void Layer_Caution::loadSpriteFrameCached() {
    Layer_Base::loadSpriteFrameCached();
    // Loaded here for the notice and kept: the title screen uses the same sheet and unloads it.
    Utils::loadUpSpriteFrameCached(kTopSheet);
    // Its pictures show after the intro fade: they decode once the first frame is out.
    after("decode_title_sheet", later_pictures::kDelaySeconds,
          [](float) { engine::FrameCache::instance().prefetchSheet(kTopSheet); });
}

void Layer_Caution::constructLayout() {
    Layer_Base::constructLayout();
    isTouchMoved = false;
    isGoingToTop = false;

    auto* listener = engine::TouchHandler::create();
    listener->setSwallows(true);
    listener->began = [this](engine::Touch& t) { return onTouchBegan(t); };
    listener->moved = [this](engine::Touch& t) { onTouchMoved(t); };
    listener->ended = [this](engine::Touch& t) { onTouchEnded(t); };
    engine::Stage::instance().touches().attach(listener, this);

    screenCover->setOpacity(255);
    screenCover->setVisible(true);

    introFadeLayer = engine::ColorLayer::create({0, 0, 0, 255});
    introFadeLayer->setOpacity(0);
    addChild(introFadeLayer, kZIntroFade);
    // The notice is added at 0.5 + 2.0 = 2.5 s, while the layer above it is still black, and the
    // fade-out then uncovers it by 3.0 s.
    introFadeLayer->startAction(
        act::chain({act::fadeIn(kIntroFadeSeconds), act::delay(kIntroBlackSeconds),
                    act::call([this] { addImageCaution(); }), act::fadeOut(kIntroFadeSeconds)}));
}

void Layer_Caution::addImageCaution() {
    auto* notice = spriteOrEmpty("img_caution.png");
    notice->setPosition(screenOrigin.x + screenSize.width / 2,
                        screenOrigin.y + screenSize.height / 2);
    addChild(notice, kZCautionImage, kTagCautionImage);
    // The wait counts from the moment the notice is added, so an untouched screen starts to leave
    // at about 5 s.
    notice->startAction(act::chain({act::delay(kNoticeSeconds), act::call([this] { goToTop(); })}));
}

void Layer_Caution::goToTop() {
    // The timer and a tap can both get here; the flag keeps the second from starting another
    // change.
    if (isGoingToTop) return;
    isGoingToTop = true;
    animateChangeLayer([this] { hand_over::toTitleAfterCaution(*this); }, nullptr);
}

bool Layer_Caution::onTouchBegan(engine::Touch& touch) {
    touchStartPoint = touch.location;
    return true;
}

void Layer_Caution::onTouchMoved(engine::Touch& touch) {
    // Judged afresh at each move against the start point: a finger that goes 30 away and returns
    // to within 20 counts as a tap again.
    isTouchMoved = (touch.location - touchStartPoint).length() >= kSwipeDistance;
}

void Layer_Caution::onTouchEnded(engine::Touch& /*touch*/) {
    if (isTouchMoved) {
        isTouchMoved = false;
        return;
    }
    if (introFadeLayer->actionCount() > 0) {
        introFadeLayer->stopActions();
        introFadeLayer->setVisible(false);
        // Stopping the chain also drops its pending call, so the notice is added here, unless the
        // tap came during the fade-out, when it is already up.
        if (!findChild(kTagCautionImage)) addImageCaution();
        return;
    }
    if (findChild(kTagCautionImage)) goToTop();
}
