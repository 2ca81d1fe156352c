// A character's page of the profile screen.
#include "game/screens/Layout_Profile.h"

#include <algorithm>

#include "engine/core/action.h"
#include "engine/render/color_layer.h"
#include "engine/render/label.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/scroll_area.h"
#include "game/base/StepText.h"

namespace act = engine::act;

namespace {

// Builds a profile page from top to bottom, each piece placed from the measured size of the ones
// before it: portrait, name, rule, subtitle, then a scrolling text in the height that remains.
// init() stores the data and measures that constructLayout() reads, and constructLayout() ends by
// hiding the texts. animateProfile() then reveals them, so it needs a page that is already laid
// out.
constexpr const char* kBlackFont = "fonts/NotoSerifJP-Black.otf";
constexpr const char* kLightFont = "fonts/NotoSerifJP-Light.otf";
constexpr float kNameFontSize = 50;
constexpr float kSubtitleFontSize = 40;
constexpr float kTextFontSize = 36;
constexpr float kSideMargin = 30;
constexpr float kParagraphGap = 20;

// Holds only for a node anchored at its centre; the description, anchored at its top edge, must
// not be measured with it.
float bottomOf(const engine::Node* n) {
    return n->position().y - n->contentSize().height / 2;
}

}  // namespace

Layout_Profile* Layout_Profile::create(ProfileData* data, float width, float height,
                                       float bottomMargin) {
    return engine::createAutoreleased<Layout_Profile>(data, width, height, bottomMargin);
}

bool Layout_Profile::init(ProfileData* data, float width, float height, float bottomMargin) {
    // A null profile is replaced by a fresh ProfileData, so constructLayout() can dereference
    // data_ without a test. This and the three measures are stored before the base init() so that
    // they are in place for any layout that follows.
    data_ = engine::Retained<ProfileData>(data != nullptr ? data : ProfileData::create());
    width_ = width;
    height_ = height;
    bottomMargin_ = bottomMargin;
    if (!Layout_Base::init()) return false;
    setContentSize({width_, height_});
    return true;
}

void Layout_Profile::constructLayout() {
    const ProfileData& data = *data_;

    auto* portrait = engine::ImageButton::create(data.getProfileAvatar());
    const engine::Size ps = portrait->contentSize();
    portrait->setPosition(width_ - ps.width / 2 - 20, height_ - ps.height / 2);
    addChild(portrait, 5);

    // The name has the room left of the portrait.
    nameLabel_ = engine::Label::create("", kBlackFont, kNameFontSize);
    // On a page 640 wide with a portrait 200 wide, the portrait's left edge is at 420 and the name
    // gets 370: it starts at the margin of 30 and ends by 400, 20 short of the portrait.
    const float nameRoom = portrait->position().x - ps.width / 2 - 20 - kSideMargin;
    engine::fitTextToWidth(*nameLabel_, speakerName(data.getProfileName()), kBlackFont,
                           nameLimits(kNameFontSize, nameRoom));
    // Read only after the text has been fitted, because the label was created empty and the name,
    // rule and subtitle are all placed from this size.
    const engine::Size ns = nameLabel_->contentSize();
    nameLabel_->setPosition(ns.width / 2 + kSideMargin,
                            portrait->position().y + ps.height / 2 - ns.height / 2 - 10);
    nameLabel_->setLetterColor(0, {static_cast<uint8_t>(data.getNameColorRed()),
                                   static_cast<uint8_t>(data.getNameColorGreen()),
                                   static_cast<uint8_t>(data.getNameColorBlue())});
    addChild(nameLabel_, 5);

    // The underline runs under the whole name.
    auto* rule = engine::ColorLayer::create({255, 255, 255, 255}, {std::max(width_ / 2, ns.width), 3});
    const float ruleY = nameLabel_->position().y - ns.height / 2 - 10;
    rule->setPosition(kSideMargin, ruleY);
    addChild(rule, 3);

    subtitleLabel_ = engine::Label::create(data.getProfileBiography(), kLightFont,
                                           kSubtitleFontSize);
    const engine::Size ss = subtitleLabel_->contentSize();
    subtitleLabel_->setPosition(ss.width / 2 + kSideMargin, ruleY - ss.height / 2);
    addChild(subtitleLabel_, 5);

    // The text starts below whichever reaches lower, the subtitle or the portrait. With bottoms at
    // 700 and 650 and a bottom margin of 100 the view is 520 high; placed at 110 it ends at 630,
    // 20 under the portrait. The clamp below covers a page with no room left.
    const float viewHeight =
        std::min(bottomOf(subtitleLabel_), bottomOf(portrait)) - bottomMargin_ - 30;
    textView_ = engine::ScrollArea::create({width_, std::max(0.0f, viewHeight)});
    textView_->setPosition(0, bottomMargin_ + 10);
    addChild(textView_, 4);

    const float textWidth = std::max(1.0f, width_ - 2 * kSideMargin);
    auto* description = engine::Label::create(withPlayerName(data.getProfileDescription()),
                                              kLightFont, kTextFontSize, textWidth);
    // Anchored at its top edge, so it can be hung from the top of the scrolled content without
    // using its height.
    description->setAnchorPoint({0.5f, 1.0f});
    const float dh = description->contentSize().height;
    float innerHeight = dh;
    engine::Label* paragraph = nullptr;
    if (!data.getProfileHobby().empty()) {
        paragraph = engine::Label::create(withPlayerName(data.getProfileHobby()), kLightFont,
                                          kTextFontSize, textWidth);
        innerHeight += paragraph->contentSize().height + kParagraphGap;
    }
    textView_->setInnerSize({width_, innerHeight});
    // Read back from the area instead of reusing innerHeight, so the text still hangs from the top
    // if the area holds a different height than the one asked for.
    const float inner = textView_->innerSize().height;
    description->setPosition(width_ / 2, inner);
    textView_->content()->addChild(description);
    if (paragraph != nullptr) {
        // This label keeps its centre anchor, hence the half height. With an inner height of 420,
        // a description of 300 and a paragraph of 100, the centre lands at 50 and the paragraph
        // ends exactly at the bottom.
        paragraph->setPosition(width_ / 2, inner - dh - paragraph->contentSize().height / 2 -
                                               kParagraphGap);
        textView_->content()->addChild(paragraph);
    }

    nameLabel_->setOpacity(0);
    subtitleLabel_->setOpacity(0);
    textView_->setOpacity(0);
}

void Layout_Profile::animateProfile() {
    if (faded_) return;
    // Set when the fades start, so hasFaded() is already true while they run. The name fades from
    // 0 to 0.5 seconds, the subtitle from 0.8 to 1.3 and the text from 1.6 to 2.1.
    faded_ = true;
    nameLabel_->startAction(act::fadeIn(kFadeSeconds));
    subtitleLabel_->startAction(act::chain({act::delay(kSubtitleDelay), act::fadeIn(kFadeSeconds)}));
    textView_->startAction(act::chain({act::delay(kTextDelay), act::fadeIn(kFadeSeconds)}));
}
