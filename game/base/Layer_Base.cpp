// Layer_Base: set-up order, the phone-screen measurement and the screen change.
#include "game/base/Layer_Base.h"

#include "engine/core/action.h"
#include "engine/core/stage.h"
#include "engine/core/touch.h"
#include "game/base/PhoneScreen.h"
#include "game/base/VisibleRect.h"
#include "game/state/AccessSettings.h"

// Builds a screen in a fixed order and later hands over to the next one under a black cover.
// init() calls the virtual loading and layout steps, so a subclass's overrides run from here, with
// the sheets loaded before the layout uses them. A screen change lives mostly on the parent, which
// carries both the cover and the timed steps. The layer and those steps share one small record,
// through which onStageExit() can call off a hand-over that has not happened yet.
bool Layer_Base::init() {
    if (!engine::Node::init()) return false;
    setContentSize(VisibleRect::getVisibleRect().size);
    isChangingLayer = false;
    loadSpriteFrameCached();
    constructLayout();
    return true;
}

void Layer_Base::onStageExit() {
    // A change whose hand-over has not come yet would run it for a layer that has gone.
    if (pendingChange_ && !pendingChange_->beforeDone) pendingChange_->cancelled = true;
    removeSpriteFrameCached();
    engine::Node::onStageExit();
}

void Layer_Base::constructLayout() {
    phoneScreenSprite = makePhoneScreenPicture();
    addChild(phoneScreenSprite, 0);
    phoneScreenSprite->setVisible(false);

    // The picture is measured although it stays hidden. If its frame is missing its size is 0, so
    // the origin falls on the visible centre and the cover below is empty too.
    const engine::Rect screen = phoneScreenRectOf(*phoneScreenSprite);
    screenOrigin = screen.origin;
    screenSize = screen.size;

    screenCover = engine::ColorLayer::create({0, 0, 0, 255}, screenSize);
    screenCover->setPosition(screenOrigin);
    addChild(screenCover, 0);
    screenCover->setVisible(false);
}

void Layer_Base::animateChangeLayer(Callback before, Callback after) {
    if (isChangingLayer) return;
    // With no parent there is nothing to carry the cover or the timers, so isChangingLayer stays
    // false.
    if (parent() == nullptr) {
        if (before) before();
        if (after) after();
        return;
    }
    isChangingLayer = true;
    engine::Node* host = parent();

    const engine::Rect visible = VisibleRect::getVisibleRect();
    // Starts fully transparent. The host owns it, so it finishes fading and removes itself even
    // after this layer has gone.
    engine::ColorLayer* cover = engine::ColorLayer::create({0, 0, 0, 0}, visible.size);
    cover->setPosition(visible.origin);
    host->addChild(cover, kChangeCoverZOrder);
    // Read once and used for both the cover and the timed steps, so the hand-over falls exactly at
    // full black.
    const double fade = access_options::fadeSeconds(kChangeFadeSeconds);
    cover->startAction(engine::act::chain(
        {engine::act::fadeIn(fade), engine::act::fadeOut(fade), engine::act::removeSelf()}));
    runChangeOnParent(std::move(before), std::move(after), fade);
}

void Layer_Base::replaceInParent(const ScreenMaker& makeNext, int zOrder) {
    engine::Node* root = parent();
    if (root == nullptr) return;
    if (engine::Node* next = makeNext()) root->addChild(next, zOrder);
    // Comes last because it may release the final reference to this layer; no member may be used
    // after it. A next screen that could not be made does not stop the removal.
    removeFromParent();
}

// The hand-over runs on the parent, which outlives a layer that `before` removes. The layer is
// only reached through a weak handle; the shared record tells whether it left too early.
void Layer_Base::runChangeOnParent(Callback before, Callback after, double fadeSeconds) {
    // Shared with both steps below, so they can still read it after the layer is deleted.
    auto change = std::make_shared<PendingChange>();
    pendingChange_ = change;
    engine::Weak<Layer_Base> self(this);

    auto atFullBlack = [self, change, before = std::move(before)] {
        if (change->cancelled || self.get() == nullptr) {
            // Also covers a layer that was deleted without being cancelled first; the mark keeps
            // atEnd from calling `after`.
            change->cancelled = true;
            return;
        }
        // Must be set before the call: `before` may remove this layer, and onStageExit() would
        // otherwise cancel the change and `after` would never run.
        change->beforeDone = true;
        if (before) before();
    };
    auto atEnd = [self, change, after = std::move(after)] {
        // The layer may be gone by now if `before` removed it; `after` still runs. A surviving
        // layer is cleared first, so `after` can start another change.
        if (Layer_Base* layer = self.get()) {
            layer->isChangingLayer = false;
            if (layer->pendingChange_ == change) layer->pendingChange_.reset();
        }
        if (!change->cancelled && after) after();
    };
    parent()->startAction(engine::act::chain(
        {engine::act::delay(fadeSeconds), engine::act::call(std::move(atFullBlack)),
         engine::act::delay(fadeSeconds), engine::act::call(std::move(atEnd))}));
}

engine::TouchHandler* Layer_Base::swallowEveryTouch() {
    auto* handler = engine::TouchHandler::create();
    handler->setSwallows(true);
    handler->began = [](engine::Touch&) { return true; };
    handler->moved = [](engine::Touch&) {};
    handler->ended = [](engine::Touch&) {};
    engine::Stage::instance().touches().attach(handler, this);
    return handler;
}
