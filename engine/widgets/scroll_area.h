// ScrollArea: a clipped view onto a larger inner container that the player drags along one axis,
// with inertia after the release and a bounce at the ends. Children added to content() scroll;
// the view shows the part of the inner container inside its own content rectangle (anchor at the
// lower left). The scroll offset is the distance scrolled from the start edge — the top for a
// vertical area, the left for a horizontal one — from 0 to maxScrollOffset().
//
// Glides (the programmed scrolls) are timed on the stage clock from the frame they start on, so a
// glide of T seconds lands on its target exactly on the frame where T seconds have passed.
//
// Touches: the area claims touches that begin inside it (swallowing them unless told not to), and
// also hears the touches of the widgets inside it; when such a touch moves further than a small
// slop along the area's axis (and more along it than across), the area takes it over and the
// widget lets go. A nested area that is already dragging keeps its touch. The mouse wheel over a
// vertical area scrolls it.
#pragma once

#include <deque>
#include <string>

#include "engine/widgets/widget.h"

namespace engine {

class ClipNode;

enum class ScrollAxis { Vertical, Horizontal };

class ScrollArea : public Widget {
  public:
    static ScrollArea* create(Size viewSize, ScrollAxis axis = ScrollAxis::Vertical);
    bool init(Size viewSize, ScrollAxis axis);
    ~ScrollArea() override;

    ScrollAxis axis() const { return axis_; }
    Node* content() const { return inner_; }  // the inner container

    // The inner container's size, never smaller than the view; the start edge stays in place.
    void setInnerSize(Size size);
    Size innerSize();
    void setContentSize(Size size) override;  // the view's size

    float scrollOffset();
    float maxScrollOffset();
    void setScrollOffset(float offset);  // clamped; stops any motion
    void showStart() { setScrollOffset(0); }
    void showEnd() { setScrollOffset(maxScrollOffset()); }
    // Scrolls over `seconds` (at once for 0), decelerating towards the end when easeOut is set,
    // evenly otherwise.
    void glideToOffset(float offset, double seconds, bool easeOut);
    void glideToStart(double seconds, bool easeOut) { glideToOffset(0, seconds, easeOut); }
    void glideToEnd(double seconds, bool easeOut) {
        glideToOffset(maxScrollOffset(), seconds, easeOut);
    }

    void setBounces(bool on) { bounces_ = on; }
    bool bounces() const { return bounces_; }
    void setInertia(bool on) { inertia_ = on; }
    bool hasInertia() const { return inertia_; }
    void setClipping(bool on);
    bool isClipping() const;

    bool isDragging() const { return gesture_.dragging; }
    bool isMoving() const { return gesture_.dragging || motion_ != Motion::None; }

    void update(float dt) override;
    void onStageExit() override;
    std::string typeName() const override { return "ScrollArea"; }

    // Distance a touch travels before it counts as a drag.
    static constexpr float kDragSlop = 10;
    // One notch of the mouse wheel scrolls this far, gliding for this long.
    static constexpr float kWheelStep = 120;
    static constexpr double kWheelGlideSeconds = 0.12;

  protected:
    bool touchBegan(Touch& touch) override;
    void touchMoved(Touch& touch) override;
    void touchEnded(Touch& touch) override;
    void touchCancelled(Touch& touch) override;
    void touchTakenOver(Touch& touch) override;
    // A vertical area under the point scrolls by the wheel (towards the start for positive
    // notches), from where a glide under way was heading; one with nothing to scroll leaves the
    // wheel to the areas around it.
    bool wheelTurned(Vec2 at, float notches) override;

    // What happens when a drag ends with a velocity along the axis (offset units per second):
    // by default a bounce back when outside the ends, else coasting.
    // `startOffset` is where the offset stood when the touch began.
    virtual void dragReleased(float velocity, float startOffset);
    // A glide reached its target (not called for glides of no time).
    virtual void glideFinished() {}
    // Subclasses that place their items lazily do it here; called before any measurement.
    virtual void layOutIfNeeded() {}

    float viewExtent() const;
    float innerExtent() const;
    void stopMotion();
    void bounceBack();

  private:
    friend class Widget;
    enum class Motion { None, Coasting, Gliding };
    struct Sample {
        double time;
        float offset;
    };
    struct Gesture {
        int id = -1;
        bool active = false;
        bool viaDescendant = false;  // a widget inside claimed the touch
        bool declined = false;       // the drag belongs to the widget inside
        bool dragging = false;
        Vec2 start, last;
        float startOffset = 0;
        std::deque<Sample> samples;
    };

    void descendantBegan(Widget* child, Touch& touch);
    bool descendantMoved(Widget* child, Touch& touch);  // true: taken over
    void descendantEnded(Widget* child, Touch& touch, bool cancelled);

    void beginGesture(Touch& touch, bool viaDescendant);
    bool passedSlop(const Touch& touch, bool* alongAxis) const;
    void startDragging(const Touch& touch);
    void dragTo(const Touch& touch);
    void releaseDrag(bool cancelled);
    float releaseVelocity() const;
    void applyOffset(float offset);
    void coast(float dt);
    void refreshUpdating();

    ScrollAxis axis_ = ScrollAxis::Vertical;
    ClipNode* clip_ = nullptr;
    Node* inner_ = nullptr;
    float offset_ = 0;
    bool bounces_ = true;
    bool inertia_ = true;
    Gesture gesture_;
    Motion motion_ = Motion::None;
    float velocity_ = 0;
    float glideFrom_ = 0, glideTo_ = 0;
    double glideStart_ = 0, glideSeconds_ = 0;
    bool glideEaseOut_ = false;
};

}  // namespace engine
