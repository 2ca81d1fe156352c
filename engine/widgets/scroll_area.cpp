// ScrollArea: the inner container's offset, dragging with a rubber band past the ends, coasting
// after the release, bounces and timed glides, and the take-over of touches from widgets inside.
#include "engine/widgets/scroll_area.h"

#include <algorithm>
#include <cmath>

#include "engine/core/action.h"
#include "engine/core/stage.h"
#include "engine/render/clip_node.h"

namespace engine {

namespace {
constexpr double kVelocityWindow = 0.1;   // seconds of drag samples the release velocity uses
constexpr float kMaxVelocity = 8000;      // offset units per second
// Decay is exponential, so about 8% of the speed is left after one second, and a release at 1000
// units per second coasts roughly 1000 / 2.5 = 400 units in all.
constexpr float kCoastFriction = 2.5f;    // velocity decay per second while coasting
constexpr float kOvershootFriction = 24;  // much stronger decay past an end
// Coasting ends below this speed. A release needs four times as much, 60, before dragReleased
// starts coasting.
constexpr float kStopVelocity = 15;
constexpr double kBounceSeconds = 0.3;
constexpr float kRubberBand = 0.5f;  // share of the finger's movement applied past an end

double stageNow() {
    return Stage::instance().now();
}
}  // namespace

ScrollArea* ScrollArea::create(Size viewSize, ScrollAxis axis) {
    return createAutoreleased<ScrollArea>(viewSize, axis);
}

bool ScrollArea::init(Size viewSize, ScrollAxis axis) {
    if (!Widget::init()) return false;
    axis_ = axis;
    clip_ = ClipNode::create(viewSize);
    if (!clip_) return false;
    inner_ = Node::create();
    inner_->setContentSize(viewSize);
    clip_->addChild(inner_);
    addChild(clip_);
    Node::setContentSize(viewSize);
    setTouchEnabled(true);
    applyOffset(0);
    return true;
}

ScrollArea::~ScrollArea() = default;

// The inner container grows to fill a larger view but does not shrink with a smaller one: with
// view and inner both 300 high, a view of 200 leaves 100 to scroll. The extents are read directly,
// not through maxScrollOffset, so no lazy layout is triggered from here.
void ScrollArea::setContentSize(Size size) {
    Node::setContentSize(size);
    if (!clip_) return;
    clip_->setContentSize(size);
    const Size inner = inner_->contentSize();
    inner_->setContentSize(
        {std::max(inner.width, size.width), std::max(inner.height, size.height)});
    applyOffset(std::clamp(offset_, 0.0f, std::max(0.0f, innerExtent() - viewExtent())));
}

// The offset is applied again even when unchanged, because a vertical container's position depends
// on its height: with a view of 400 and offset 50, growing from 1000 to 1500 moves y from -550 to
// -1050 and the top stays put. During a drag the offset is not clamped, so a pull past an end
// survives. A layOutIfNeeded override can call this without re-entering itself.
void ScrollArea::setInnerSize(Size size) {
    const Size view = contentSize();
    inner_->setContentSize({std::max(size.width, view.width), std::max(size.height, view.height)});
    const float limit = std::max(0.0f, innerExtent() - viewExtent());
    applyOffset(gesture_.dragging ? offset_ : std::clamp(offset_, 0.0f, limit));
}

Size ScrollArea::innerSize() {
    layOutIfNeeded();
    return inner_->contentSize();
}

float ScrollArea::scrollOffset() {
    layOutIfNeeded();
    return offset_;
}

// Runs the lazy layout first, so the limit covers items a subclass places there. An override of
// layOutIfNeeded that called this would re-enter itself.
float ScrollArea::maxScrollOffset() {
    layOutIfNeeded();
    return std::max(0.0f, innerExtent() - viewExtent());
}

// A drag under way goes on from the new offset, since dragTo adds finger movements to the current
// one.
void ScrollArea::setScrollOffset(float offset) {
    stopMotion();
    applyOffset(std::clamp(offset, 0.0f, maxScrollOffset()));
}

void ScrollArea::glideToOffset(float offset, double seconds, bool easeOut) {
    const float target = std::clamp(offset, 0.0f, maxScrollOffset());
    // The gesture stays active with its touch id, so the release still reaches releaseDrag, but
    // with zero velocity; inside the ends that leaves the glide running.
    if (gesture_.dragging) {
        gesture_.dragging = false;
        gesture_.declined = true;  // the rest of this touch no longer drags
    }
    if (seconds <= 0) {
        setScrollOffset(target);
        return;
    }
    // Starting from the current offset lets a new glide replace coasting or an older glide without
    // a jump.
    motion_ = Motion::Gliding;
    glideFrom_ = offset_;
    glideTo_ = target;
    glideStart_ = stageNow();
    glideSeconds_ = seconds;
    glideEaseOut_ = easeOut;
    refreshUpdating();
}

bool ScrollArea::wheelTurned(Vec2 at, float notches) {
    if (axis_ != ScrollAxis::Vertical || notches == 0 || !isPointInside(at)) return false;
    const float most = maxScrollOffset();
    if (most <= 0) return false;
    // Must come before glideToOffset, which would end the drag.
    if (gesture_.dragging) return true;  // the finger holds the list; the wheel waits
    // Counting from the target makes quick notches add up in full: with a glide heading for 240
    // and the offset still at 150, one more notch towards the end aims at 360, not 270.
    const float from = motion_ == Motion::Gliding ? glideTo_ : offset_;
    glideToOffset(std::clamp(from - notches * kWheelStep, 0.0f, most), kWheelGlideSeconds, true);
    return true;
}

void ScrollArea::setClipping(bool on) {
    clip_->setClipping(on);
}
bool ScrollArea::isClipping() const {
    return clip_->isClipping();
}

float ScrollArea::viewExtent() const {
    return axis_ == ScrollAxis::Vertical ? contentSize().height : contentSize().width;
}

float ScrollArea::innerExtent() const {
    const Size s = inner_->contentSize();
    return axis_ == ScrollAxis::Vertical ? s.height : s.width;
}

// Every change of the offset goes through here, and nothing is clamped, so overshoot can show.
// With y up, a view of 400 and an inner height of 1000, offset 0 gives y = -600 (tops aligned) and
// offset 600 gives y = 0 (bottoms aligned).
void ScrollArea::applyOffset(float offset) {
    offset_ = offset;
    if (axis_ == ScrollAxis::Vertical)
        inner_->setPosition(0, contentSize().height - inner_->contentSize().height + offset_);
    else
        inner_->setPosition(-offset_, 0);
}

void ScrollArea::stopMotion() {
    motion_ = Motion::None;
    velocity_ = 0;
    refreshUpdating();
}

// Call after each change of motion_; per-frame updates are switched on just while something moves.
void ScrollArea::refreshUpdating() {
    setUpdating(motion_ != Motion::None);
}

// Glides to the nearer end, so -40 returns to 0. This is an ordinary glide, and glideFinished is
// called when it lands.
void ScrollArea::bounceBack() {
    const float target = std::clamp(offset_, 0.0f, maxScrollOffset());
    if (target == offset_) {
        stopMotion();
        return;
    }
    glideToOffset(target, kBounceSeconds, true);
}

// --- frame update -----------------------------------------------------------------------------

void ScrollArea::update(float dt) {
    // coast reads the extents directly, so the layout has to be up to date before it runs.
    layOutIfNeeded();
    if (motion_ == Motion::Coasting) {
        coast(dt);
        return;
    }
    if (motion_ != Motion::Gliding) return;
    const double elapsed = stageNow() - glideStart_;
    // The tolerance keeps rounding in the clock from delaying the landing by a frame. Motion is
    // stopped before glideFinished, so an override can start another glide there without it being
    // cancelled.
    if (elapsed >= glideSeconds_ - kTimeEpsilon) {
        applyOffset(glideTo_);
        stopMotion();
        glideFinished();
        return;
    }
    double p = std::clamp(elapsed / glideSeconds_, 0.0, 1.0);
    // Cubic easing: halfway through the time, 1 - 0.5³ = 0.875 of the distance is done.
    if (glideEaseOut_) p = 1 - std::pow(1 - p, 3);
    applyOffset(glideFrom_ + static_cast<float>((glideTo_ - glideFrom_) * p));
}

void ScrollArea::coast(float dt) {
    const float limit = std::max(0.0f, innerExtent() - viewExtent());
    float next = offset_ + velocity_ * dt;
    const bool outside = next < 0 || next > limit;
    if (outside && !bounces_) {
        applyOffset(std::clamp(next, 0.0f, limit));
        stopMotion();
        return;
    }
    applyOffset(next);
    // Past an end the speed drops fast but keeps its sign; the way back is left to the bounce
    // glide. That starts below 40 units per second or once the overshoot exceeds a fifth of the
    // view, 80 for a view of 400.
    if (outside) {
        velocity_ *= std::exp(-kOvershootFriction * dt);
        const float overshoot = next < 0 ? -next : next - limit;
        if (std::fabs(velocity_) < 40 || overshoot > viewExtent() / 5) bounceBack();
        return;
    }
    // Using dt in the exponent makes the speed loss the same for one long frame as for two half as
    // long.
    velocity_ *= std::exp(-kCoastFriction * dt);
    if (std::fabs(velocity_) < kStopVelocity) stopMotion();
}

// --- gestures ---------------------------------------------------------------------------------

void ScrollArea::beginGesture(Touch& touch, bool viaDescendant) {
    // Putting a finger down catches a moving list. If that interrupts a bounce, the offset stays
    // outside until releaseDrag sends it back. startOffset is therefore read after the stop.
    stopMotion();
    gesture_ = Gesture{};
    gesture_.id = touch.id;
    gesture_.active = true;
    gesture_.viaDescendant = viaDescendant;
    gesture_.start = gesture_.last = touch.location;
    gesture_.startOffset = offset_;
}

// Compares the larger of the two axis distances with the slop, not the straight-line distance: a
// move of (8, 8) does not pass. A tie counts as along the axis. alongAxis is written just when the
// result is true.
bool ScrollArea::passedSlop(const Touch& touch, bool* alongAxis) const {
    const Vec2 d = touch.location - gesture_.start;
    const float along = std::fabs(axis_ == ScrollAxis::Vertical ? d.y : d.x);
    const float across = std::fabs(axis_ == ScrollAxis::Vertical ? d.x : d.y);
    if (std::max(along, across) <= kDragSlop) return false;
    *alongAxis = along >= across;
    return true;
}

void ScrollArea::startDragging(const Touch& touch) {
    gesture_.dragging = true;
    // Measuring from here drops the slop distance, so the content does not jump when the drag
    // begins.
    gesture_.last = touch.location;
    gesture_.samples.clear();
    gesture_.samples.push_back({stageNow(), offset_});
}

void ScrollArea::dragTo(const Touch& touch) {
    const Vec2 d = touch.location - gesture_.last;
    gesture_.last = touch.location;
    // The content follows the finger: moving up raises a vertical offset, moving left raises a
    // horizontal one.
    float delta = axis_ == ScrollAxis::Vertical ? d.y : -d.x;
    const float limit = maxScrollOffset();
    float next = offset_ + delta;
    // The current offset is tested too, so resistance also applies on the way back. A crossing
    // step is halved as a whole: from 4, a delta of -10 gives -1, not -6.
    if (next < 0 || next > limit || offset_ < 0 || offset_ > limit) {
        if (bounces_) {
            next = offset_ + delta * kRubberBand;
        } else {
            next = std::clamp(next, 0.0f, limit);
        }
    }
    applyOffset(next);
    const double now = stageNow();
    gesture_.samples.push_back({now, offset_});
    // Two samples are kept however old the first is, because releaseVelocity needs a pair.
    while (gesture_.samples.size() > 2 && gesture_.samples.front().time < now - kVelocityWindow)
        gesture_.samples.pop_front();
}

float ScrollArea::releaseVelocity() const {
    const auto& s = gesture_.samples;
    if (s.size() < 2) return 0;
    const double now = stageNow();
    if (now - s.back().time > kVelocityWindow) return 0;  // the finger rested before lifting
    const Sample& first = s.front();
    const double span = s.back().time - first.time;
    // Samples taken at the same stage time would divide by zero. Otherwise 30 units over 0.06 s
    // give 500 units per second.
    if (span <= 0) return 0;
    const float v = static_cast<float>((s.back().offset - first.offset) / span);
    return std::clamp(v, -kMaxVelocity, kMaxVelocity);
}

// Also runs for touches that never became drags, so a bounce caught by a tap resumes. The gesture
// is cleared before dragReleased, so a glide started there does not find a drag to end.
void ScrollArea::releaseDrag(bool cancelled) {
    const bool wasDragging = gesture_.dragging;
    const float velocity = wasDragging && !cancelled ? releaseVelocity() : 0;
    const float startOffset = gesture_.startOffset;
    gesture_ = Gesture{};
    dragReleased(velocity, startOffset);
}

void ScrollArea::dragReleased(float velocity, float /*startOffset*/) {
    const float limit = maxScrollOffset();
    if (offset_ < 0 || offset_ > limit) {
        bounceBack();
        return;
    }
    // Slow releases, up to 60 units per second, leave the content where it is.
    if (inertia_ && std::fabs(velocity) > kStopVelocity * 4) {
        motion_ = Motion::Coasting;
        velocity_ = velocity;
        refreshUpdating();
    }
}

bool ScrollArea::touchBegan(Touch& touch) {
    // A widget inside has already claimed this touch; starting again would lose viaDescendant and
    // the progress made so far.
    if (gesture_.active && gesture_.viaDescendant && gesture_.id == touch.id) return false;
    if (!isPointInside(touch.location)) return false;
    beginGesture(touch, false);
    return true;
}

// For the area's own touches, passing the slop in either direction starts the drag, as no widget
// inside competes for them. The event that starts it moves nothing.
void ScrollArea::touchMoved(Touch& touch) {
    if (!gesture_.active || gesture_.id != touch.id || gesture_.declined) return;
    if (!gesture_.dragging) {
        bool along = false;
        if (!passedSlop(touch, &along)) return;
        startDragging(touch);
        return;
    }
    dragTo(touch);
}

void ScrollArea::touchEnded(Touch& touch) {
    if (gesture_.active && gesture_.id == touch.id) releaseDrag(false);
}

void ScrollArea::touchCancelled(Touch& touch) {
    if (gesture_.active && gesture_.id == touch.id) releaseDrag(true);
}

// Ends the drag without coasting, though an offset past an end still bounces back.
void ScrollArea::touchTakenOver(Touch& touch) {
    touchCancelled(touch);
}

void ScrollArea::descendantBegan(Widget* /*child*/, Touch& touch) {
    beginGesture(touch, true);
}

// Returning false leaves the touch with the widget. The first move past the slop settles it for
// the rest of the touch: in a vertical area (5, 12) is taken over, while (12, 5) is declined and
// stays declined even if the finger later turns.
bool ScrollArea::descendantMoved(Widget* child, Touch& touch) {
    if (!gesture_.active || gesture_.id != touch.id || !gesture_.viaDescendant) return false;
    if (gesture_.dragging) {
        dragTo(touch);
        return true;
    }
    if (gesture_.declined) return false;
    bool along = false;
    if (!passedSlop(touch, &along)) return false;
    auto* nested = dynamic_cast<ScrollArea*>(child);
    if (!along || (nested && nested->isDragging())) {
        gesture_.declined = true;
        return false;
    }
    startDragging(touch);
    return true;
}

// Does nothing if the gesture has already been released, so a second end for the same touch is
// harmless.
void ScrollArea::descendantEnded(Widget* /*child*/, Touch& touch, bool cancelled) {
    if (gesture_.active && gesture_.id == touch.id) releaseDrag(cancelled);
}

// Dropping the gesture directly skips dragReleased, so leaving the stage starts neither a bounce
// nor coasting.
void ScrollArea::onStageExit() {
    gesture_ = Gesture{};
    Widget::onStageExit();
}

}  // namespace engine
