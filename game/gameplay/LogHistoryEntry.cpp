// LogHistoryEntry: the node of one detailed log entry, laid out from its top down.
#include "game/gameplay/LogHistoryEntry.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/color_layer.h"
#include "engine/render/label.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/panel.h"
#include "game/base/GameWords.h"

namespace log_history {
namespace {

// Builds one row of the detailed log as a single panel, measured before it is placed. The entry's
// kind decides its caption and wording, the labels are created and stacked in a column, and their
// measured heights give the panel its size. Only then are the labels, the first-read mark and the
// return button positioned, because y runs upward and the top edge depends on the total height.
constexpr const char* kFont = "fonts/NotoSerifJP-Light.otf";
constexpr const char* kCaptionFont = "fonts/NotoSerifJP-Black.otf";
constexpr float kFontSize = 30;
constexpr float kLineHeight = 72;
constexpr float kCaptionFontSize = 22;
constexpr float kMargin = 30;
constexpr float kInnerGap = 6;
constexpr engine::Size kReturnButton{104, 52};
constexpr float kReturnFontSize = 26;
constexpr float kReturnGap = 16;
// The mark spans x 12 to 18, inside the 30-unit left margin, so it takes no width from the text.
constexpr float kMarkWidth = 6;
constexpr float kMarkX = 12;

constexpr engine::Color4 kFirstReadText{255, 255, 255, 255};
constexpr engine::Color4 kSeenText{165, 172, 186, 255};
constexpr engine::Color4 kFirstReadMark{232, 190, 92, 255};
constexpr engine::Color4 kOptionText{240, 205, 120, 255};
constexpr engine::Color4 kReturnText{40, 40, 40, 255};

struct Caption {
    const char* text;
    engine::Color4 color;
};

// What a phone entry or a choice is called above its text; none for talk and veil lines.
std::optional<Caption> captionOf(HistoryEntry::Kind kind) {
    using Kind = HistoryEntry::Kind;
    // There is no default case, so a compiler can warn when a new kind is left out; the return
    // after the switch covers values outside the enum.
    switch (kind) {
        case Kind::Chat: return Caption{"RINE", {92, 214, 120, 255}};
        case Kind::Notification: return Caption{"RINE 通知", {92, 214, 120, 255}};
        case Kind::Timeline: return Caption{"Tuitter", {96, 186, 244, 255}};
        case Kind::Search: return Caption{"検索", {150, 176, 255, 255}};
        case Kind::Choice: return Caption{"選択肢", kOptionText};
        case Kind::Talk:
        case Kind::Veil: return std::nullopt;
    }
    return std::nullopt;
}

// Speaker and text share one label, so a line break separates them and both wrap and scale
// together. Only chat, notification and search texts get 「」 brackets.
std::string mainTextOf(const HistoryEntry& entry) {
    using Kind = HistoryEntry::Kind;
    switch (entry.kind) {
        case Kind::Talk:
        case Kind::Timeline: return entry.speaker + "\n" + entry.text;
        case Kind::Chat:
        case Kind::Notification: return entry.speaker + "\n「" + entry.text + "」";
        case Kind::Search: return "「" + entry.text + "」";
        case Kind::Veil:
        case Kind::Choice: return entry.text;
    }
    return entry.text;
}

engine::Label* makeLabel(const std::string& text, const char* font, float size, float width,
                         engine::Color4 color, float lineHeight) {
    // A panel narrower than its margins and button would give a width of zero or less, so it is
    // held at 1 or more.
    auto* label = engine::Label::create(text, font, size, std::max(1.0f, width));
    label->setTextColor(color);
    if (lineHeight > 0) label->setLineHeight(lineHeight);
    // The anchor is the top left corner, which the stacking in makeEntryNode relies on when it
    // passes each label's top edge as its y.
    label->setAnchorPoint({0, 1});
    return label;
}

engine::ImageButton* makeReturnButton(std::function<void()> onReturn) {
    // The button and its caption keep a fixed size whatever the text scale, so the width set aside
    // for them in makeEntryNode stays right.
    auto* button = engine::ImageButton::createStretchable("btn_yellow_small.png", kReturnButton);
    auto* caption = engine::Label::create(game_words::word(kReturnCaption), kCaptionFont,
                                          kReturnFontSize);
    caption->setTextColor(kReturnText);
    caption->setPosition(kReturnButton.width / 2, kReturnButton.height / 2);
    button->addChild(caption, 2);
    button->onClick([onReturn = std::move(onReturn)](engine::Node*) {
        // Keep this call last: it can replace the story player and remove the log along with this
        // button.
        if (onReturn) onReturn();
    });
    return button;
}

}  // namespace

engine::Node* makeEntryNode(const HistoryEntry& entry, float width, float scale,
                            std::function<void()> onReturn) {
    const bool returns = entry.returnsHere();
    // At width 640 a returning entry gets 640 - 60 - 120 = 460 units of text, ending at x 490, and
    // its button starts at 506.
    const float textWidth =
        width - 2 * kMargin - (returns ? kReturnButton.width + kReturnGap : 0);
    const engine::Color4 textColor = entry.firstReadNow ? kFirstReadText : kSeenText;

    std::vector<engine::Label*> column;  // top to bottom, each with its tag
    std::vector<int> tags;
    if (const auto caption = captionOf(entry.kind)) {
        column.push_back(makeLabel(game_words::word(caption->text), kCaptionFont,
                                   kCaptionFontSize * scale, textWidth, caption->color, 0));
        tags.push_back(kTagCaption);
    }
    column.push_back(makeLabel(mainTextOf(entry), kFont, kFontSize * scale, textWidth, textColor,
                               kLineHeight * scale));
    tags.push_back(kTagText);
    // A choice without a recorded option shows just its text, with no arrow line.
    if (entry.kind == HistoryEntry::Kind::Choice && !entry.option.empty()) {
        column.push_back(makeLabel("→ " + entry.option, kFont, kFontSize * scale, textWidth,
                                   kOptionText, kLineHeight * scale));
        tags.push_back(kTagOption);
    }

    float contents = 0;
    for (size_t i = 0; i < column.size(); ++i) {
        // The gap goes between labels only: heights 30, 144 and 72 give 30 + 6 + 144 + 6 + 72 =
        // 258.
        contents += column[i]->contentSize().height + (i > 0 ? kInnerGap : 0);
    }
    // Text shorter than the button must not let the button run past the bottom margin.
    if (returns) contents = std::max(contents, kReturnButton.height);
    const float height = contents + 2 * kMargin;

    auto* item = engine::Panel::create({width, height});
    // Continuing with contents of 258, the height is 318 and the tops fall at 288, 252 and 102, so
    // the last label ends at 30, the bottom margin.
    float top = height - kMargin;
    for (size_t i = 0; i < column.size(); ++i) {
        if (i > 0) top -= kInnerGap;
        column[i]->setPosition(kMargin, top);
        item->addChild(column[i], 1, tags[i]);
        top -= column[i]->contentSize().height;
    }
    if (entry.firstReadNow) {
        // The mark uses the contents height, so it also runs beside the button when that is the
        // taller part.
        auto* mark = engine::ColorLayer::create(kFirstReadMark, {kMarkWidth, contents});
        mark->setPosition(kMarkX, kMargin);
        item->addChild(mark, 1, kTagFirstReadMark);
    }
    if (returns) {
        engine::ImageButton* button = makeReturnButton(std::move(onReturn));
        button->setPosition(width - kMargin - kReturnButton.width / 2,
                            height - kMargin - kReturnButton.height / 2);
        item->addChild(button, 2, kTagReturnButton);
    }
    return item;
}

}  // namespace log_history
