// Layer_GamePlay's chapter flow: the interstitial ad before a chapter, the title card, the choice
// overlay and the choice buttons, the end of a scene (back into the parent scene of a branch, or
// on to the end-of-chapter screen) and the way back to the title screen.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>

#include "engine/core/action.h"
#include "engine/render/color_layer.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/widgets/image_button.h"
#include "game/base/HandOver.h"
#include "game/base/InterstitialSound.h"
#include "game/base/SelfVoicing.h"
#include "game/base/SoundController.h"
#include "game/base/StepText.h"
#include "game/base/VisibleRect.h"
#include "game/gameplay/ChoiceArrival.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/gameplay/Layer_Mask.h"
#include "game/gameplay/StoryHistory.h"
#include "game/platform/AdClient.h"
#include "game/state/AccessSettings.h"
#include "game/state/EntryInterstitial.h"
#include "game/state/GameController.h"
#include "game/state/SceneIds.h"
#include "game/state/SceneStartChatUser.h"
#include "game/storydata/CsvParser.h"
#include "game/storydata/SceneScriptCache.h"

namespace {

constexpr const char* kBlackFont = "fonts/NotoSerifJP-Black.otf";
constexpr const char* kChapterTable = "chapter_name.csv";
constexpr const char* kPrologueRow = "プロローグ";
constexpr float kUpperFontSize = 40;
constexpr float kLowerFontSize = 60;
constexpr float kChoiceFontSize = 36;
constexpr engine::Color4 kChoiceTextColor{62, 42, 24, 255};
constexpr float kChoiceQuestionGap = 40;  // between the question and the first button
constexpr int kTagChoiceQuestion = 1;     // the question's copy on the choice overlay
constexpr double kFadeInSeconds = 0.5;

std::function<void(int)>& progressWriteHook() {
    static std::function<void(int)> hook;
    return hook;
}

void afterProgressWrite(int write) {
    if (progressWriteHook()) progressWriteHook()(write);
}

engine::Label* makeCardLine(const std::string& text, float size) {
    engine::Label* label =
        engine::Label::create(text, kBlackFont, size, 0, engine::TextAlign::Center);
    label->setOpacity(0);
    label->startAction(engine::act::fadeIn(access_options::fadeSeconds(kFadeInSeconds)));
    return label;
}

}  // namespace

void Layer_GamePlay::setAfterProgressWriteHook(std::function<void(int)> hook) {
    progressWriteHook() = std::move(hook);
}

// --- before the chapter ----------------------------------------------------------------------

void Layer_GamePlay::handleInterstitialAd() {
    // The tap that led here claimed the ad and cleared the stored flag in its own commit, so the
    // entry frame writes nothing; an ad that is not ready is skipped, not postponed.
    if (!entry_interstitial::take()) return;
    AdClient& ads = AdClient::current();
    if (ads.isAvailable(AdClient::kInterstitialAd)) {
        interstitial_sound::pauseForInterstitial();
        ads.show(AdClient::kInterstitialAd);
    }
}

// --- title card ------------------------------------------------------------------------------

void Layer_GamePlay::showBeginOrEndScene(bool begin) {
    if (!begin) {
        handOverToEndOfChapter();
        return;
    }
    removeMaskAndAppLayer();
    if (GameController::getInstance().needBackToMainChapter()) return;
    showTitleCard();
}

void Layer_GamePlay::showTitleCard() {
    engine::ColorLayer* card = engine::ColorLayer::create({0, 0, 0, 255}, screenSize);
    card->setPosition(screenOrigin);

    const std::string scene = GameController::getInstance().getCurrentGameScene();
    // The prologue's row is named プロローグ; a pack without such a row may name it by its id.
    const std::string key = scene == "0" ? kPrologueRow : scene;
    CsvParser table(",");
    int row = -1;
    if (table.openFile(kChapterTable, "\n")) {
        for (const std::string& wanted : {key, scene}) {
            for (size_t r = 1; r < table.rowCount() && row < 0; ++r) {
                if (table.getData(static_cast<uint32_t>(r), 0) == wanted) row = static_cast<int>(r);
            }
            if (row >= 0) break;
        }
    }
    if (row > 0) {
        const auto cell = [&](uint32_t column) {
            return std::string(table.getData(static_cast<uint32_t>(row), column));
        };
        const float cx = screenSize.width / 2, cy = screenSize.height / 2;
        engine::Label* upper = makeCardLine(cell(1), kUpperFontSize);
        upper->setPosition(cx, cy + upper->contentSize().height / 2 + 10);
        card->addChild(upper);
        engine::Label* lower = makeCardLine(cell(2), kLowerFontSize);
        lower->setPosition(cx, cy - lower->contentSize().height / 2 - 10);
        card->addChild(lower);
        self_voicing::sayLine(upper->text(), lower->text());

        if (engine::Sprite* picture = engine::Sprite::create(cell(3) + ".png")) {
            picture->setScale(0.5f);
            picture->setRotation(30);
            const engine::Size p = picture->contentSize();
            picture->setPosition(
                lower->position().x + lower->contentSize().width / 2 + p.width / 4,
                lower->position().y + lower->contentSize().height / 2 - p.height / 4);
            picture->setOpacity(0);
            picture->startAction(engine::act::fadeIn(access_options::fadeSeconds(kFadeInSeconds)));
            card->addChild(picture);
        }
    }
    addChild(card, kZTitleCard, kTagTitleCard);
}

void Layer_GamePlay::removeTitleCardForFirstStep() {
    auto& game = GameController::getInstance();
    if (game.getCurrentGameStepInScene(game.getCurrentGameScene()) <= 0) return;
    engine::Node* card = findChild(kTagTitleCard);
    if (card == nullptr || card->actionCount() > 0) return;  // already on its way out
    card->removeAllChildren();
    card->startAction(engine::act::chain(
        {engine::act::delay(0.5), engine::act::fadeOut(0.2), engine::act::removeSelf()}));
}

// --- choices ---------------------------------------------------------------------------------

void Layer_GamePlay::showChoiceOverlay() {
    if (!currentAction || findChild(kTagChoice) != nullptr) return;
    const engine::Rect visible = VisibleRect::getVisibleRect();
    engine::ColorLayer* overlay = engine::ColorLayer::create({0, 0, 0, 0}, visible.size);
    overlay->setPosition(visible.origin);
    overlay->setCascadesOpacity(false);  // the buttons stay opaque while the shade fades in
    addChild(overlay, kZChoice, kTagChoice);
    const ChoiceArrival arrival = ChoiceArrival::fromOptions();
    arrival.darken(overlay);

    const float centreX = screenOrigin.x + screenSize.width / 2;
    const float centreY = screenOrigin.y + screenSize.height / 2;
    const auto addButton = [&](const std::string& caption, bool first) {
        engine::ImageButton* button = engine::ImageButton::create("btn_select.png");
        const engine::Size size = button->contentSize();
        engine::Label* title = engine::Label::create(caption, kBlackFont, kChoiceFontSize,
                                                     size.width - 100, engine::TextAlign::Center);
        title->setTextColor(kChoiceTextColor);  // the button picture is light
        button->setTitleNode(title);
        button->onClick(
            [this, first](engine::Node* s) { first ? onClickChoiceOne(s) : onClickChoiceTwo(s); });
        // Positions in the overlay, which lies at the visible origin.
        const float startX = first ? visible.origin.x - size.width / 2
                                   : visible.origin.x + visible.size.width + size.width / 2;
        const float y = first ? centreY + size.height / 2 + 20 : centreY - size.height / 2 - 20;
        button->setPosition(engine::Vec2{startX, y} - visible.origin);
        overlay->addChild(button);
        arrival.bring(button, first ? arrival.firstWait : arrival.secondWait,
                      engine::Vec2{centreX, y} - visible.origin);
    };
    const std::string first = withPlayerName(currentAction->getChoiceOne());
    const std::string second = withPlayerName(currentAction->getChoiceTwo());
    addButton(first, true);
    addButton(second, false);
    self_voicing::sayChoice(withPlayerName(currentAction->getText()), first, second);
    const float buttonHeight = overlay->children().front()->contentSize().height;
    liftChoiceQuestion(overlay, centreY + buttonHeight + 20, arrival);
}

// The question stands in the middle of the veil, where the buttons come to rest, and the shade
// would dim it there. So it moves onto the overlay, above the shade, and rises with the first
// button to stand above the buttons; the veil's own copy is hidden meanwhile and shows again when
// the choice is made.
void Layer_GamePlay::liftChoiceQuestion(engine::Node* overlay, float buttonsTop,
                                        const ChoiceArrival& arrival) {
    auto* mask = dynamic_cast<Layer_Mask*>(findChild(kTagMask));
    engine::Label* asked = mask != nullptr ? mask->textLabel() : nullptr;
    if (asked == nullptr || asked->text().empty()) return;
    engine::Label* question =
        engine::Label::create(asked->text(), asked->fontFile(), asked->fontSize(),
                              asked->widthLimit(), asked->alignment());
    question->setLineHeight(asked->lineHeight());
    question->setTextColor(asked->textColor());
    question->setShadow(asked->shadowColor(), asked->shadowRadius());
    const engine::Vec2 origin = overlay->position();
    const engine::Size size = asked->contentSize();
    const engine::Vec2 centre = asked->toWorld({size.width / 2, size.height / 2});
    question->setPosition(centre - origin);
    overlay->addChild(question, 0, kTagChoiceQuestion);
    asked->setVisible(false);

    const float y = choiceQuestionY(buttonsTop, size.height);
    arrival.bring(question, arrival.firstWait, engine::Vec2{centre.x, y} - origin);
}

// The question's centre: its lower edge a gap above the buttons, its upper edge kept inside the
// phone screen.
float Layer_GamePlay::choiceQuestionY(float buttonsTop, float height) const {
    const float top = screenOrigin.y + screenSize.height - kChoiceQuestionGap;
    return std::min(buttonsTop + kChoiceQuestionGap + height / 2, top - height / 2);
}

// The question on the choice overlay takes the veil's text as it is now laid out (the player's
// text size or contrast changed) and stands where it belongs above the buttons.
void Layer_GamePlay::refreshChoiceQuestion() {
    engine::Node* overlay = findChild(kTagChoice);
    auto* mask = dynamic_cast<Layer_Mask*>(findChild(kTagMask));
    auto* question =
        overlay ? dynamic_cast<engine::Label*>(overlay->findChild(kTagChoiceQuestion)) : nullptr;
    if (question == nullptr || mask == nullptr || mask->textLabel() == nullptr) return;
    const engine::Label* asked = mask->textLabel();
    question->setFont(asked->fontFile(), asked->fontSize());
    question->setLineHeight(asked->lineHeight());
    question->setShadow(asked->shadowColor(), asked->shadowRadius());
    question->stopActions();
    const float centreY = screenOrigin.y + screenSize.height / 2;
    const float buttonHeight = overlay->children().front()->contentSize().height;
    const float y = choiceQuestionY(centreY + buttonHeight + 20, question->contentSize().height);
    question->setPosition(question->position().x, y - overlay->position().y);
}

void Layer_GamePlay::onClickChoiceOne(engine::Node* /*sender*/) {
    if (currentAction) chooseBranch(currentAction->getFileOne(), true);
}

void Layer_GamePlay::onClickChoiceTwo(engine::Node* /*sender*/) {
    if (currentAction) chooseBranch(currentAction->getFileTwo(), false);
}

namespace {

// Whether this choice's missing branch has not been reported in this run yet.
bool firstReportOfMissingBranch(const std::string& scene, int step, const std::string& branch) {
    static std::set<std::string> reported;
    return reported.insert(scene + '\n' + std::to_string(step) + '\n' + branch).second;
}

}  // namespace

void Layer_GamePlay::chooseBranch(const std::string& branch, bool first) {
    // A second tap during a screen change, or a button of a choice that has gone, writes nothing.
    if (isChangeRunningOrWaiting()) return;
    if (!currentAction || currentAction->getActionId() != ActionId::Choice) return;

    auto& game = GameController::getInstance();
    const std::string scene = game.getCurrentGameScene();
    const int step = game.getCurrentGameStepInScene(scene);
    // The branch's table is kept: the story player reads it right after the change.
    if (branch.empty() || !SceneScriptCache::instance().open(branch)) {
        // A misspelt branch would leave the story on a scene without steps: keep the choice,
        // and say so once however often the button is pressed.
        if (firstReportOfMissingBranch(scene, step, branch)) {
            std::fprintf(
                stderr,
                "story: the choice in scene \"%s\" row %d names no playable %s branch (\"%s\")\n",
                scene.c_str(), step, first ? "first" : "second", branch.c_str());
        }
        return;
    }

    beforeStepLeft();
    SoundController::getInstance().playPressButtonSound();
    removeChildByTag(kTagChoice);
    if (auto* mask = dynamic_cast<Layer_Mask*>(findChild(kTagMask)); mask && mask->textLabel())
        mask->textLabel()->setVisible(true);  // the question, back on its veil

    const ActionId after = nextAction ? nextAction->getActionId() : ActionId::NoAction;
    // The choice and what the branch's first step records are one commit.
    auto commit = game.batch();
    if (after != ActionId::NoAction && after != ActionId::EndOfScene) {
        game.setCurrentGameStepInScene(step + 1, scene);
        afterProgressWrite(1);
        game.setNeedBackToMainChapter(true);
        afterProgressWrite(2);
    }
    recordChoiceTaken(scene, step, branch);
    game.setCurrentGameScene(branch);
    afterProgressWrite(3);
    scene_start_chat_user::record(branch);
    game.setCurrentGameStepInScene(1, branch);
    afterProgressWrite(4);
    parseGameActionsData();
    displayCurrentGameStepAndPrepareNextStep();
}

// --- end of a scene --------------------------------------------------------------------------

bool Layer_GamePlay::endScene() {
    auto& game = GameController::getInstance();
    const std::string scene = game.getCurrentGameScene();
    // The flag belongs to a branch; on any other scene it is stale and the scene ends normally.
    const std::string parent = game.needBackToMainChapter() ? scene_ids::parentOf(scene) : "";
    if (game.needBackToMainChapter() && parent.empty()) game.setNeedBackToMainChapter(false);

    showBeginOrEndScene(false);
    if (!game.needBackToMainChapter()) return false;
    {
        auto commit = game.batch();
        game.setNeedBackToMainChapter(false);
        afterProgressWrite(1);
        game.setCurrentGameScene(parent);
        afterProgressWrite(2);
    }
    parseGameActionsData();
    displayCurrentGameStepAndPrepareNextStep();
    return true;
}

void Layer_GamePlay::handOverToEndOfChapter() {
    if (GameController::getInstance().needBackToMainChapter()) {
        removeMaskAndAppLayer();
        return;
    }
    // One hand-over per player: a second end while the first waits for its midpoint is dropped.
    if (endOfChapterStarted_) return;
    endOfChapterStarted_ = true;
    SoundController::getInstance().stopBackgroundMusic();
    startChange([this] {
        removeMaskAndAppLayer();
        hand_over::toEndOfChapter(*this);
    });
}

// --- back to the title -----------------------------------------------------------------------

void Layer_GamePlay::goBackToTopScreen() {
    hand_over::toTitle(*this);
}
