// SaveNotice: the store's status listener and the strip that shows its messages.
#include "game/app/SaveNotice.h"

#include "engine/core/action.h"
#include "engine/render/color_layer.h"
#include "engine/render/label.h"
#include "game/base/GameWords.h"
#include "game/base/PhoneScreen.h"
#include "game/base/VisibleRect.h"

namespace {

// Each change of the store's saving status becomes a message on a strip at the top of the phone's
// screen, which fades and removes itself. The store's listener is held only between entering and
// leaving the stage. The quit message takes the same path through show(), which replaces whatever
// strip is still up.
constexpr const char* kFont = "fonts/NotoSerifJP-Light.otf";
constexpr float kFontSize = 24;
constexpr float kPadding = 16;
constexpr double kFadeSeconds = 0.5;

const char* reasonFor(engine::SaveProblem problem) {
    switch (problem) {
        case engine::SaveProblem::ReadOnly:
            return "保存ファイルが読み取り専用です";
        case engine::SaveProblem::OwnedByAnotherUser:
            return "保存ファイルが別のユーザーのものです";
        case engine::SaveProblem::DiskFull:
            return "ディスクの空きがありません";
        // These two share the general reason after the switch, as would an unlisted value.
        case engine::SaveProblem::Unavailable:
        case engine::SaveProblem::None:
            break;
    }
    return "保存ファイルを開けません";
}

// The phone's screen, or the visible rectangle when the phone frame is not loaded.
engine::Rect screenArea() {
    engine::Sprite* picture = makePhoneScreenPicture();
    const engine::Rect screen = phoneScreenRectOf(*picture);
    return screen.size.width > 0 ? screen : VisibleRect::getVisibleRect();
}

}  // namespace

SaveNotice* SaveNotice::create() {
    return engine::createAutoreleased<SaveNotice>();
}

bool SaveNotice::init() {
    return engine::Node::init();
}

// The notice is three of the game's words: the opening, the reason and the closing.
std::string SaveNotice::messageFor(const engine::SaveStatus& status) {
    using game_words::word;
    if (status.saving()) return word("進行状況をふたたび保存できるようになりました。");
    return word("進行状況を保存できません。\n") + word(reasonFor(status.problem)) +
           word("。このまま遊べます。");
}

std::string SaveNotice::unsavedAtQuitMessage(size_t unsaved) {
    return "進行状況のうち " + std::to_string(unsaved) + " 件を保存できないまま終了します。";
}

void SaveNotice::showUnsavedAtQuit(size_t unsaved) {
    show(unsavedAtQuitMessage(unsaved));
}

void SaveNotice::onStageEnter() {
    engine::Node::onStageEnter();
    // The listener captures this node, so onStageExit has to clear it before the node can go away.
    engine::PersistentStore::instance().setStatusListener(
        [this](const engine::SaveStatus& status) { show(messageFor(status)); });
}

void SaveNotice::onStageExit() {
    engine::PersistentStore::instance().setStatusListener(nullptr);
    engine::Node::onStageExit();
}

void SaveNotice::show(const std::string& message) {
    // Removing the old strip first keeps one message up at a time, and keeps that strip's delayed
    // clear from wiping the newer text.
    removeAllChildren(true);
    shown_ = message;
    const engine::Rect area = screenArea();
    engine::Label* text =
        engine::Label::create(message, kFont, kFontSize, area.size.width - 2 * kPadding);
    if (!text) return;
    // The padding counts on both sides: a label 60 high gives a strip of 92.
    const float height = text->contentSize().height + 2 * kPadding;
    engine::ColorLayer* strip =
        engine::ColorLayer::create({20, 20, 28, 220}, {area.size.width, height});
    // The y axis points up, so the strip's own height is taken off the top edge: an area from 100
    // with height 1000 puts a 92-high strip at 1008.
    strip->setPosition(area.origin.x, area.origin.y + area.size.height - height);
    text->setAnchorPoint({0.5f, 0.5f});
    text->setPosition(area.size.width / 2, height / 2);
    strip->addChild(text);
    addChild(strip);
    // The message stays 4 seconds and fades for 0.5; shown_ is then emptied just before the strip
    // leaves.
    strip->startAction(engine::act::chain(
        {engine::act::delay(kShownSeconds), engine::act::fadeOut(kFadeSeconds),
         engine::act::call([this] { shown_.clear(); }), engine::act::removeSelf()}));
}
