// WindowMessageBox: the message box drawn in the game's own window with the game's own fonts,
// in place of the system's box (whose fonts and locale handling on some desktops cannot show
// Japanese). It stands over everything as the system's box would: a dimmed view, a panel with the
// title (none when the title is empty), the message wrapped to the panel, and one button, "OK",
// that closes it; Enter and Esc close it too. While it shows it holds the stage, so the game
// stands still and takes no touches until it is closed, as under a modal box. A box asked for
// while another shows waits its turn.
#pragma once

#include <deque>
#include <string>

#include "engine/core/counted.h"
#include "engine/core/node.h"
#include "engine/core/stage_overlay.h"

namespace engine {

class WindowMessageBox final : public StageOverlay {
  public:
    struct Fonts {
        std::string title;    // font file of the title and the button
        std::string message;  // font file of the message
    };

    static WindowMessageBox& instance();

    // Makes the device show its message boxes here whenever it has a window.
    static void install(const Fonts& fonts);

    // Puts the box up (or queues it behind the one showing); false when its fonts cannot be
    // opened, so the caller can fall back to another box.
    bool show(const std::string& message, const std::string& title);
    bool isShowing() const { return !waiting_.empty(); }
    // The nodes of the box showing, drawn outside the scene (for tests), or null.
    const Node* contents() const { return root_.get(); }
    // The close button's rectangle in design space (for tests), zero when nothing shows.
    Rect buttonRect() const { return waiting_.empty() ? Rect{} : button_; }
    // Closes the box showing; the next waiting one, if any, comes up.
    void close();

    void setFonts(const Fonts& fonts) { fonts_ = fonts; }

    // StageOverlay
    void draw(Canvas& canvas) override;
    bool holdsStage() const override { return isShowing(); }
    void touchDown(Vec2 design) override;
    void touchUp(Vec2 design) override;
    void keyPressed(Key key) override;

  private:
    struct Box {
        std::string message;
        std::string title;
    };
    void build();
    void showPressed(bool pressed);

    Fonts fonts_;
    std::deque<Box> waiting_;
    Retained<Node> root_;     // the box showing, drawn outside the scene's tree
    Node* buttonFace_ = nullptr;  // inside root_
    Rect button_;
    bool pressed_ = false;
};

}  // namespace engine
