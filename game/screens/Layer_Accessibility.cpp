// The accessibility and comfort page: layout, the option rows and the sample line.
#include "game/screens/Layer_Accessibility.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/stage.h"
#include "engine/render/color_layer.h"
#include "engine/render/label.h"
#include "engine/render/nine_slice_sprite.h"
#include "engine/render/sprite.h"
#include "engine/widgets/image_button.h"
#include "game/base/ButtonPulse.h"
#include "game/base/GameWords.h"
#include "game/base/HandOver.h"
#include "game/base/NodeEdges.h"
#include "game/base/SelfVoicing.h"
#include "game/base/SpriteOrEmpty.h"
#include "game/base/TalkTextSize.h"
#include "game/screens/BackButton.h"
#include "game/screens/Layer_ControlsGuide.h"
#include "game/screens/Layer_SaveSlots.h"
#include "game/state/AccessSettings.h"

namespace {

// Builds a page of option rows from the top down and keeps its buttons in step with the stored
// settings. The section, row and sample helpers each take a top edge and return a bottom edge,
// which constructLayout passes on to the next. Each row keeps a function that reads its setting as
// a button index; a click stores the new choice, then showChoices asks every row again and
// relights its buttons. The same repaint runs when self-voicing is switched elsewhere, through a
// listener that must be dropped before the page goes.
constexpr const char* kBlackFont = "fonts/NotoSerifJP-Black.otf";
constexpr const char* kLightFont = "fonts/NotoSerifJP-Light.otf";
constexpr engine::Color4 kWhite{255, 255, 255, 255};
constexpr engine::Color4 kGray{150, 150, 150, 255};
constexpr engine::Color4 kSampleBox{16, 21, 34, 235};  // the story's text box
constexpr float kSectionFontSize = 44;
constexpr float kRowFontSize = 34;
constexpr float kButtonFontSize = 28;
constexpr float kNarrowButtonFontSize = 24;
constexpr engine::Size kButtonSize{110, 58};
constexpr float kNarrowButtonWidth = 84;
constexpr float kActionButtonWidth = 230;
constexpr engine::Color4 kActionCaption{40, 40, 40, 255};
constexpr float kButtonGap = 10;
constexpr float kMargin = 30;
constexpr float kLineHeight = 3;
constexpr float kRowGap = 10;
constexpr float kSamplePadding = 14;
constexpr float kSectionGap = 24;
// The sample holds two lines at the largest size.
constexpr int kSampleLines = 2;

// Has to agree with the order of the `onOff` captions and with the setters, which take index 0 as
// on.
size_t indexOf(bool on) {
    return on ? 0 : 1;  // ON first, OFF second
}

// Keeps the order of the steps, so that a button's index is also the index of its value in the
// array.
template <size_t N>
std::vector<std::string> percentCaptions(const std::array<int, N>& steps) {
    std::vector<std::string> captions;
    for (int step : steps) captions.push_back(std::to_string(step) + "%");
    return captions;
}

// A value that matches no step gives N. No button has that index, so the row then shows no choice
// as lit.
template <size_t N>
size_t stepIndex(const std::array<int, N>& steps, int value) {
    return static_cast<size_t>(std::find(steps.begin(), steps.end(), value) - steps.begin());
}

// A row of many choices takes narrower buttons, so that its title still has room.
engine::Size buttonSizeFor(size_t count) {
    // Four choices take 4 x 84 + 3 x 10 = 366 instead of 470. The height stays the same, so rows
    // of both kinds are equally tall.
    return count > 3 ? engine::Size{kNarrowButtonWidth, kButtonSize.height} : kButtonSize;
}

}  // namespace

Layer_Accessibility* Layer_Accessibility::create() {
    return createScreen<Layer_Accessibility>();
}

void Layer_Accessibility::constructLayout() {
    Layer_Base::constructLayout();
    phoneScreenSprite->setVisible(true);
    swallowEveryTouch();

    const float left = screenOrigin.x;
    // y grows upwards: the top is the origin plus the height, and every step down the page
    // subtracts.
    const float top = screenOrigin.y + screenSize.height;

    engine::ImageButton* back =
        addBackButtonAndTitle(*this, left, top, screenSize.width, game_words::word(kTitle),
                              kZControls, [this](engine::Node* s) { onClickBackMenu(s); });

    engine::Sprite* header = spriteOrEmpty("icon_header_config.png");
    addChild(header, kZControls);
    placeRightEdge(header, left + screenSize.width - 20);
    placeTopEdge(header, top - 20);

    namespace opt = access_options;
    const std::vector<std::string> onOff = {"ON", "OFF"};
    // The smaller y is the lower edge, so the section clears both the button and the icon. Bottom
    // edges at 1200 and 1180 put its title at 1160.
    float y = addSection("読み進め", std::min(bottomEdge(back), bottomEdge(header)) - 20);
    // In each row the first function reads the stored option as a button index and the second
    // stores the option for a clicked index. Both must follow the order of the captions.
    y = addRow(
        "未読もスキップ", onOff, [] { return indexOf(opt::skipUnread()); },
        [](size_t i) { opt::setSkipUnread(i == 0); }, y - kRowGap);
    // The clicked index goes straight into kAutoSpeedSteps without a range check, so there must be
    // a step for each caption, in the same order.
    y = addRow(
        "オート速度", {"遅い", "普通", "速い"}, [] { return opt::autoSpeedStep(); },
        [](size_t i) { opt::setAutoSecondsPerLetter(opt::kAutoSpeedSteps[i]); }, y - kRowGap);
    y = addRow(
        "選択肢をすぐ表示", onOff, [] { return indexOf(opt::choicesAtOnce()); },
        [](size_t i) { opt::setChoicesAtOnce(i == 0); }, y - kRowGap);
    y = addRow(
        "ログを詳しく", onOff, [] { return indexOf(opt::detailedLog()); },
        [](size_t i) { opt::setDetailedLog(i == 0); }, y - kRowGap);
    y = addRow(
        "読み上げ", onOff, [] { return indexOf(self_voicing::isOn()); },
        [](size_t i) { self_voicing::setOn(i == 0); }, y - kRowGap);

    y = addSection("表示", y - kSectionGap);
    // Captions, reading and storing all use the same array, so a changed list of steps needs no
    // other edit in this row.
    y = addRow(
        "文字の大きさ", percentCaptions(opt::kTextSizeSteps),
        [] { return stepIndex(opt::kTextSizeSteps, opt::textSizePercent()); },
        [](size_t i) { opt::setTextSizePercent(opt::kTextSizeSteps[i]); }, y - kRowGap);
    y = addSample(y - kRowGap);
    y = addRow(
        "窓の濃さ", percentCaptions(opt::kTextWindowOpacitySteps),
        [] { return stepIndex(opt::kTextWindowOpacitySteps, opt::textWindowOpacityPercent()); },
        [](size_t i) { opt::setTextWindowOpacityPercent(opt::kTextWindowOpacitySteps[i]); },
        y - kRowGap);
    y = addRow(
        "動きを減らす", onOff, [] { return indexOf(opt::reducedMotion()); },
        [](size_t i) { opt::setReducedMotion(i == 0); }, y - kRowGap);
    y = addRow(
        "高コントラスト", onOff, [] { return indexOf(opt::highContrast()); },
        [](size_t i) { opt::setHighContrast(i == 0); }, y - kRowGap);

    y = addSection("その他", y - kSectionGap);
    // y is not moved on after this button, so the next one gets the same top edge and the two
    // stand side by side.
    guideButton_ = addActionButton(kGuideCaption, y - kRowGap, [this] {
        hand_over::openOver(*this, hand_over::Overlay::ControlsGuide,
                            Layer_ControlsGuide::kZOverScreen);
    });
    savePageButton_ = addActionButton(kSavePageCaption, y - kRowGap, [this] {
        hand_over::openOver(*this, hand_over::Overlay::SavePage, Layer_SaveSlots::kZOverScreen);
    });
    // addActionButton puts its button at the left margin, so the second has to be moved clear of
    // the first. With the screen's left edge at 0, the first runs from 30 to 260 and this one
    // starts at 280.
    placeLeftEdge(savePageButton_, rightEdge(guideButton_) + 20);

    // Needs the finished rows: addRow records how to read a choice but does not light it.
    showChoices();
    // V turns self-voicing on and off over the page too.
    selfVoicingListener_ = engine::Stage::instance().events().listen(
        access_options::kEventSelfVoicingChanged, 1, [this](void*) { showChoices(); });
}

// The listener's callback captures `this`, so it is dropped on leaving the stage. Setting the
// handle to 0 keeps the destructor from passing on one that was already given up.
void Layer_Accessibility::onStageExit() {
    engine::Stage::instance().events().unlisten(selfVoicingListener_);
    selfVoicingListener_ = 0;
    Layer_Base::onStageExit();
}

// Covers a page destroyed without onStageExit having run, whose callback would otherwise be left
// with a dangling `this`.
Layer_Accessibility::~Layer_Accessibility() {
    engine::Stage::instance().events().unlisten(selfVoicingListener_);
}

// A section title with its top edge at `top` and the white line under it; returns the line's
// lower edge.
float Layer_Accessibility::addSection(const char* text, float top) {
    auto* label = engine::Label::create(game_words::word(text), kBlackFont, kSectionFontSize);
    addChild(label, kZControls);
    placeLeftEdge(label, screenOrigin.x + kMargin);
    placeTopEdge(label, top);
    auto* line = engine::ColorLayer::create(kWhite, {screenSize.width - 2 * kMargin, kLineHeight});
    // The line is 3 high and its lower edge lies 5 below the title, which leaves a gap of 2: a
    // title ending at 1000 has its line from 995 to 998.
    const float lineBottom = bottomEdge(label) - 5;
    line->setPosition(screenOrigin.x + kMargin, lineBottom);
    addChild(line, kZLines);
    return lineBottom;
}

// An option row with its top edge at `top`: the title on the left, a button per choice on the
// right (the last one's right edge at the screen's margin). Returns the row's bottom edge.
float Layer_Accessibility::addRow(const char* text, const std::vector<std::string>& captions,
                                  std::function<size_t()> chosen,
                                  std::function<void(size_t)> choose, float top) {
    const engine::Size buttonSize = buttonSizeFor(captions.size());
    const float y = top - buttonSize.height / 2;
    auto* label = engine::Label::create(game_words::word(text), kLightFont, kRowFontSize);
    addChild(label, kZControls);
    placeLeftEdge(label, screenOrigin.x + kMargin);
    // Keeps the x that placeLeftEdge has just set and only brings the title level with the middle
    // of the buttons.
    label->setPosition(label->position().x, y);

    // The row keeps the text as it was passed in, not what game_words returns for it, because
    // optionButtons searches by that text.
    Row row{text, {}, std::move(chosen)};
    const float count = static_cast<float>(captions.size());
    // The centre of the first button, counted back from the right margin. On a screen 640 wide
    // starting at 0, two buttons take 230, so the first is centred at 640 - 30 - 230 + 55 = 435
    // and the second at 555, ending at 610.
    float x = screenOrigin.x + screenSize.width - kMargin -
              (count * buttonSize.width + (count - 1) * kButtonGap) + buttonSize.width / 2;
    // The click handlers of the row share this one function, and it lives as long as any of them
    // holds it.
    auto shared = std::make_shared<std::function<void(size_t)>>(std::move(choose));
    for (size_t i = 0; i < captions.size(); ++i) {
        auto* button = engine::ImageButton::createStretchable("btn_a.png", buttonSize);
        // Without the picture the button simply has no highlight; showChoices checks for that
        // before it uses one.
        if (auto* highlight = engine::NineSliceSprite::create("btn_b.9.png")) {
            highlight->setContentSize(buttonSize);
            highlight->setPosition(buttonSize.width / 2, buttonSize.height / 2);
            button->addChild(highlight, 1, kTagHighlight);
        }
        auto* caption =
            engine::Label::create(game_words::word(captions[i]), kBlackFont,
                                  captions.size() > 3 ? kNarrowButtonFontSize : kButtonFontSize);
        caption->setPosition(buttonSize.width / 2, buttonSize.height / 2);
        // One above the highlight, which fills the whole button and would otherwise cover the
        // caption.
        button->addChild(caption, 2, kTagCaption);
        button->setPosition(x, y);
        // The order matters: the choice is stored first, since showChoices reads it back from the
        // settings, and the event goes out last, so that its listeners find the new value.
        button->onClick([this, shared, i](engine::Node*) {
            (*shared)(i);
            showChoices();
            engine::Stage::instance().events().post(kEventChangeOptions);
        });
        addChild(button, kZControls);
        runButtonPulse(button);
        // Buttons are kept in caption order, because showChoices compares their index with the one
        // the row reads.
        row.buttons.push_back(button);
        x += buttonSize.width + kButtonGap;
    }
    rows_.push_back(std::move(row));
    return top - buttonSize.height;
}

// A button that opens something, its left edge at the margin and its top edge at `top`.
engine::ImageButton* Layer_Accessibility::addActionButton(const char* text, float top,
                                                          std::function<void()> action) {
    const engine::Size size{kActionButtonWidth, kButtonSize.height};
    auto* button = engine::ImageButton::createStretchable("btn_a.png", size);
    auto* caption = engine::Label::create(game_words::word(text), kBlackFont, kButtonFontSize);
    // Set once here: these buttons belong to no row, so showChoices does not recolour them.
    caption->setTextColor(kActionCaption);
    caption->setPosition(size.width / 2, size.height / 2);
    button->addChild(caption, 2, kTagCaption);
    button->onClick([action = std::move(action)](engine::Node*) { action(); });
    addChild(button, kZControls);
    placeLeftEdge(button, screenOrigin.x + kMargin);
    placeTopEdge(button, top);
    runButtonPulse(button);
    return button;
}

// The sample line in a box like the story's text box, as tall as two lines at the largest size;
// returns the box's bottom edge.
float Layer_Accessibility::addSample(float top) {
    // Relies on the last step being the largest. The box is sized once and stays so when the text
    // size changes, which keeps the rows below in place. A last step of 150 would give three line
    // heights plus 28 of padding.
    const float scale = static_cast<float>(access_options::kTextSizeSteps.back()) / 100.0f;
    const float height =
        kSampleLines * talk_text::kLineHeight * scale + 2 * kSamplePadding;
    auto* box = engine::ColorLayer::create(kSampleBox, {screenSize.width - 2 * kMargin, height});
    box->setPosition(screenOrigin.x + kMargin, top - height);
    addChild(box, kZLines);
    // Must be set before refreshSample, which hangs the text from it now and at each later
    // repaint.
    sampleTop_ = top;
    refreshSample();
    return top - height;
}

// Makes a new label at the stored size instead of changing the old one, which has to leave the
// page first or the two would overlap. There is none yet on the first call.
void Layer_Accessibility::refreshSample() {
    if (sample_ != nullptr) sample_->removeFromParent();
    const float scale = access_options::textScale();
    // The text wraps inside the box's padding: a screen 640 wide leaves 640 - 60 - 28 = 552.
    const float width = screenSize.width - 2 * kMargin - 2 * kSamplePadding;
    sample_ = engine::Label::create(game_words::word(kSampleText), kLightFont,
                                    talk_text::kFontSize * scale, width);
    sample_->setLineHeight(talk_text::kLineHeight * scale);
    // Anchored at its top centre, the text grows downwards from a fixed top edge as the size goes
    // up.
    sample_->setAnchorPoint({0.5f, 1.0f});
    sample_->setPosition(screenOrigin.x + screenSize.width / 2, sampleTop_ - kSamplePadding);
    addChild(sample_, kZControls);
}

// Lights the stored choice of every row (its highlight shown, its caption white; the others
// gray) and draws the sample at the stored size.
void Layer_Accessibility::showChoices() {
    for (const Row& row : rows_) {
        // Read afresh from the settings, not taken from the click, so a change made outside the
        // page shows as well.
        const size_t chosen = row.chosen();
        for (size_t i = 0; i < row.buttons.size(); ++i) {
            const bool lit = i == chosen;
            if (engine::Node* highlight = row.buttons[i]->findChild(kTagHighlight))
                highlight->setVisible(lit);
            if (auto* caption =
                    dynamic_cast<engine::Label*>(row.buttons[i]->findChild(kTagCaption)))
                caption->setTextColor(lit ? kWhite : kGray);
        }
    }
    // Runs after a click in any row, not only the text size one; the check covers a page that has
    // no sample yet.
    if (sample_ != nullptr) refreshSample();
}

// `title` is the text given to addRow and must match exactly. The first matching row counts, and
// an unknown title gives an empty list.
std::vector<engine::ImageButton*> Layer_Accessibility::optionButtons(
    const std::string& title) const {
    for (const Row& row : rows_) {
        if (row.title == title) return row.buttons;
    }
    return {};
}

void Layer_Accessibility::onClickBackMenu(engine::Node* /*sender*/) {
    // The page is taken off its parent by the callback given to animateChangeLayer, not by this
    // handler directly.
    animateChangeLayer([this] { removeFromParent(); }, nullptr);
}
