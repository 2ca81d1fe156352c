// TextMenu and TextMenuItem: tappable lines of text placed at absolute positions in the menu's
// space (the menu itself usually stands at the origin of its parent). The menu claims a touch
// that begins on one of its enabled, shown items — the top-most when items overlap — and
// swallows it; other touches pass through. The item shows pressed (its text zoomed a little)
// while the finger is on it, and lifting the finger there runs the item's handler.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/widgets/widget.h"

namespace engine {

class Label;

class TextMenuItem : public Node {
  public:
    using Handler = std::function<void(Node* sender)>;

    static TextMenuItem* create(const std::string& text, const std::string& fontFile,
                                float fontSize, Handler handler = {});
    bool init(const std::string& text, const std::string& fontFile, float fontSize,
              Handler handler);

    // The item's size follows its text.
    void setText(const std::string& text);
    const std::string& text() const;
    void setFont(const std::string& fontFile, float fontSize);
    void setTextColor(Color4 color);
    Label* label() const { return label_; }

    void setHandler(Handler handler) { handler_ = std::move(handler); }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    void setPressed(bool on);
    bool isPressed() const { return pressed_; }
    void activate();  // runs the handler as a tap would

    std::string typeName() const override { return "TextMenuItem"; }
    std::string describe() const override;

    static constexpr float kPressZoom = 1.1f;

  private:
    void fitLabel();

    Label* label_ = nullptr;
    Handler handler_;
    bool enabled_ = true;
    bool pressed_ = false;
};

class TextMenu : public Widget {
  public:
    static TextMenu* create();
    static TextMenu* create(const std::vector<TextMenuItem*>& items);
    bool init(const std::vector<TextMenuItem*>& items);

    void addItem(TextMenuItem* item);
    void addItem(TextMenuItem* item, int zOrder);

    std::string typeName() const override { return "TextMenu"; }

  protected:
    bool touchBegan(Touch& touch) override;
    void touchMoved(Touch& touch) override;
    void touchEnded(Touch& touch) override;
    void touchCancelled(Touch& touch) override;

  private:
    TextMenuItem* itemAt(Vec2 world) const;
    Weak<TextMenuItem> active_;
};

}  // namespace engine
