// DesktopKeys: finds the button of a command on screen and taps it as a finger would.
#include "game/app/DesktopKeys.h"

#include <algorithm>
#include <vector>

#include "engine/core/counted.h"
#include "engine/core/node.h"
#include "engine/core/stage.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/paged_area.h"
#include "engine/widgets/scroll_area.h"
#include "engine/widgets/text_menu.h"
#include "game/base/Layer_Base.h"
#include "game/base/SelfVoicing.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/gameplay/Layer_Log.h"
#include "game/gameplay/Layer_Mask.h"
#include "game/gameplay/StoryKeyTap.h"
#include "game/gameplay/StoryPace.h"
#include "game/gameplay/StoryRollback.h"
#include "game/phone/Layer_EnterPassCode.h"
#include "game/screens/Layer_ChangeName.h"
#include "game/screens/Layer_ControlsGuide.h"
#include "game/screens/Layer_SaveSlots.h"
#include "game/base/HandOver.h"
#include "game/base/SlotLoad.h"
#include "game/base/StorySnapshot.h"
#include "game/state/SaveSlots.h"
#include "game/screens/Layer_PauseGame.h"
#include "game/screens/PauseDialogFrame.h"
#include "game/screens/Layer_Popup.h"
#include "game/screens/Layer_StopGamePlay.h"

namespace desktop_keys {
namespace {

constexpr float kHighlightScale = 1.08f;
constexpr const char* kBackFrame = "btn_back.png";  // the settings' and profiles' way back

std::vector<engine::Weak<engine::Node>>& hiddenChrome() {
    static std::vector<engine::Weak<engine::Node>> nodes;
    return nodes;
}

engine::Weak<engine::Node>& highlight() {
    static engine::Weak<engine::Node> node;
    return node;
}

// The shown nodes of the running scene, front-most first (the reverse of the draw order).
void collectShown(engine::Node* node, std::vector<engine::Node*>& out) {
    if (!node->isVisible()) return;
    const auto& children = node->children();
    size_t i = 0;
    for (; i < children.size() && children[i]->zOrder() < 0; ++i) collectShown(children[i], out);
    out.push_back(node);
    for (; i < children.size(); ++i) collectShown(children[i], out);
}

std::vector<engine::Node*> shownFrontFirst() {
    std::vector<engine::Node*> nodes;
    if (engine::Node* scene = engine::Stage::instance().runningScene()) collectShown(scene, nodes);
    std::reverse(nodes.begin(), nodes.end());
    return nodes;
}

Layer_GamePlay* storyPlayer() {
    for (engine::Node* node : shownFrontFirst()) {
        if (auto* play = dynamic_cast<Layer_GamePlay*>(node)) return play;
    }
    return nullptr;
}

engine::Vec2 middleOf(const engine::Node* node) {
    const engine::Size size = node->contentSize();
    return node->toWorld({size.width / 2, size.height / 2});
}

bool isAncestor(const engine::Node* ancestor, const engine::Node* node) {
    for (const engine::Node* n = node->parent(); n != nullptr; n = n->parent()) {
        if (n == ancestor) return true;
    }
    return false;
}

// Whether a finger's tap on the middle of `target` would reach it: shown, on stage, inside the
// view, and the front-most touch target there is the target or a part of it (a text menu's line
// is reached through its menu).
bool isTappable(const engine::Node* target) {
    if (target == nullptr || !target->isOnStage()) return false;
    for (const engine::Node* n = target; n != nullptr; n = n->parent()) {
        if (!n->isVisible()) return false;
    }
    engine::Stage& stage = engine::Stage::instance();
    const engine::Vec2 at = middleOf(target);
    const engine::Rect view = stage.visibleRect();
    if (at.x < view.origin.x || at.y < view.origin.y || at.x >= view.origin.x + view.size.width ||
        at.y >= view.origin.y + view.size.height)
        return false;
    const engine::Node* front = stage.touches().frontOwnerAt(at);
    if (front == nullptr) return false;
    if (front == target || isAncestor(target, front)) return true;  // the target or a part of it
    return dynamic_cast<const engine::TextMenuItem*>(target) != nullptr && isAncestor(front, target);
}

bool tap(engine::Node* target) {
    if (!isTappable(target)) return false;
    engine::Stage& stage = engine::Stage::instance();
    const engine::Vec2 pixel = stage.designToView(middleOf(target));
    stage.queueTouchDown(kKeyboardTouchId, pixel);
    stage.queueTouchUp(kKeyboardTouchId, pixel);
    return true;
}

// Taps the first of the candidates (front-most first) that a finger could reach.
template <typename Pick>
bool tapFirst(Pick pick) {
    for (engine::Node* node : shownFrontFirst()) {
        if (engine::Node* target = pick(node); target != nullptr && isTappable(target))
            return tap(target);
    }
    return false;
}

// The close or back button of a screen built on the shared frame or its own: the first of its
// buttons showing one of those pictures.
engine::Node* closeOrBackButtonIn(engine::Node* node) {
    for (engine::Node* child : node->children()) {
        if (auto* button = dynamic_cast<engine::ImageButton*>(child)) {
            if (button->normalImage() == pause_dialog::kCloseFrame ||
                button->normalImage() == kBackFrame)
                return button;
        }
        if (engine::Node* found = closeOrBackButtonIn(child)) return found;
    }
    return nullptr;
}

engine::Node* cancelButtonOf(engine::Node* node) {
    if (auto* menu = dynamic_cast<Layer_PauseGame*>(node)) return menu->closeButton();
    if (auto* quit = dynamic_cast<Layer_StopGamePlay*>(node)) return quit->noButton();
    if (auto* popup = dynamic_cast<Layer_Popup*>(node)) return popup->cancelButton();
    if (auto* lock = dynamic_cast<Layer_EnterPassCode*>(node)) {
        // The link is the lock's cancel only while it reads so (nothing typed yet).
        return lock->entry().empty() ? lock->deleteItem() : nullptr;
    }
    if (auto* play = dynamic_cast<Layer_GamePlay*>(node))
        return play->findChild(Layer_GamePlay::kTagPauseButton);
    // A veil over the story shows a pause button of its own.
    if (auto* veil = dynamic_cast<Layer_Mask*>(node)) return veil->findChild(Layer_Mask::kTagPauseButton);
    if (dynamic_cast<Layer_Log*>(node) != nullptr) return node;  // a tap anywhere closes it
    if (dynamic_cast<Layer_Base*>(node) != nullptr) return closeOrBackButtonIn(node);
    return nullptr;
}

// The log button of the story or of a veil over it.
engine::Node* logButtonOf(engine::Node* node) {
    if (auto* play = dynamic_cast<Layer_GamePlay*>(node))
        return play->findChild(Layer_GamePlay::kTagLogButton);
    if (auto* veil = dynamic_cast<Layer_Mask*>(node)) return veil->findChild(Layer_Mask::kTagLogButton);
    return nullptr;
}

engine::Node* defaultButtonOf(engine::Node* node) {
    if (auto* quit = dynamic_cast<Layer_StopGamePlay*>(node)) return quit->yesButton();
    if (auto* popup = dynamic_cast<Layer_Popup*>(node)) return popup->defaultButton();
    // The name dialog: 決定 while the name is edited, はい on its confirmation.
    if (auto* name = dynamic_cast<Layer_ChangeName*>(node))
        return name->yesButton->isVisible() ? name->yesButton : name->decideButton;
    return nullptr;
}

// The front-most pages a finger could swipe; null when none.
engine::PagedArea* frontPages() {
    for (engine::Node* node : shownFrontFirst()) {
        auto* pages = dynamic_cast<engine::PagedArea*>(node);
        if (pages != nullptr && pages->pageCount() > 0 && isTappable(pages)) return pages;
    }
    return nullptr;
}

bool turnPage(int by) {
    engine::PagedArea* pages = frontPages();
    return pages != nullptr && pages->turnBy(by);
}


// The two buttons of the choice on screen, first choice first; empty without a choice.
std::vector<engine::Node*> choiceButtons() {
    std::vector<engine::Node*> buttons;
    Layer_GamePlay* play = storyPlayer();
    engine::Node* overlay = play ? play->findChild(Layer_GamePlay::kTagChoice) : nullptr;
    if (overlay == nullptr) return buttons;
    for (engine::Node* child : overlay->children()) {
        if (dynamic_cast<engine::ImageButton*>(child) != nullptr) buttons.push_back(child);
    }
    return buttons;
}

bool tapChoice(size_t index) {
    const std::vector<engine::Node*> buttons = choiceButtons();
    return index < buttons.size() && tap(buttons[index]);
}

bool highlightChoice(size_t index) {
    const std::vector<engine::Node*> buttons = choiceButtons();
    if (index >= buttons.size() || !isTappable(buttons[index])) return false;
    for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->setScale(i == index ? kHighlightScale : 1);
    highlight() = buttons[index];
    // The option Enter would take, for a player who listens rather than looks.
    self_voicing::sayWords(static_cast<engine::ImageButton*>(buttons[index])->titleText());
    return true;
}

engine::Node* keypadKey(engine::Node* node, int digit) {
    auto* lock = dynamic_cast<Layer_EnterPassCode*>(node);
    if (lock == nullptr) return nullptr;
    for (engine::Node* child : lock->children()) {
        auto* key = dynamic_cast<engine::ImageButton*>(child);
        if (key != nullptr && key->actionTag() == digit) return key;
    }
    return nullptr;
}

bool pressChoice() {
    engine::Node* chosen = choiceToPress();
    return chosen != nullptr && tap(chosen);
}

}  // namespace

engine::Node* choiceToPress() {
    if (engine::Node* node = highlightedChoice()) return node;
    const std::vector<engine::Node*> buttons = choiceButtons();
    return buttons.empty() ? nullptr : buttons.front();
}

engine::Node* highlightedChoice() {
    engine::Node* node = highlight().get();
    if (node == nullptr) return nullptr;
    const std::vector<engine::Node*> buttons = choiceButtons();
    return std::find(buttons.begin(), buttons.end(), node) != buttons.end() ? node : nullptr;
}

bool closeControlsGuide() {
    for (engine::Node* node : shownFrontFirst()) {
        if (auto* guide = dynamic_cast<Layer_ControlsGuide*>(node)) {
            guide->close();
            return true;
        }
    }
    return false;
}

namespace {

// Whether a tap in the middle of the view would reach the story, its veil, its choice or the app
// it opened, and no menu, lock or dialog over them.
bool storyIsInFront(Layer_GamePlay* play) {
    const engine::Rect view = engine::Stage::instance().visibleRect();
    const engine::Vec2 centre{view.origin.x + view.size.width / 2,
                              view.origin.y + view.size.height / 2};
    const engine::Node* front = engine::Stage::instance().touches().frontOwnerAt(centre);
    for (const engine::Node* n = front; n != nullptr; n = n->parent()) {
        if (n == play) return true;
        const int tag = n->tag();
        const bool storyPart = n->parent() == play &&
                               (tag == Layer_GamePlay::kTagMask || tag == Layer_GamePlay::kTagChoice ||
                                tag == Layer_GamePlay::kTagAppLayer);
        if (!storyPart && dynamic_cast<const Layer_Base*>(n) != nullptr) return false;
    }
    return false;
}

// One step back: the stored progress goes back and the story player is made anew there.
bool stepBack() {
    Layer_GamePlay* play = storyPlayer();
    if (play == nullptr || play->isChangingLayer || play->parent() == nullptr) return false;
    if (!storyIsInFront(play)) return false;
    const std::optional<StepBack> back = stepBackFromStoredProgress();
    if (!back) return false;
    storeStepBack(*back);
    hand_over::toStoryPlayer(*play);
    return true;
}

// The front-most screen or dialog on screen.
Layer_Base* frontScreen() {
    for (engine::Node* node : shownFrontFirst()) {
        if (auto* screen = dynamic_cast<Layer_Base*>(node)) return screen;
    }
    return nullptr;
}

}  // namespace

bool quickSave() {
    if (engine::Stage::instance().isHeld()) return false;
    const std::optional<SaveRecord> record = storySnapshot();
    return record && save_slots::write(save_slots::kQuickSlot, *record);
}

bool quickLoad() {
    if (engine::Stage::instance().isHeld()) return false;
    Layer_Base* front = frontScreen();
    return front != nullptr && loadSlot(save_slots::kQuickSlot, *front);
}

bool toggleSavePage() {
    if (engine::Stage::instance().isHeld()) return false;
    Layer_Base* front = frontScreen();
    if (front == nullptr) return false;
    if (dynamic_cast<Layer_SaveSlots*>(front) != nullptr) {
        front->removeFromParent();
        return false;
    }
    return hand_over::openOver(*front, hand_over::Overlay::SavePage,
                               Layer_SaveSlots::kZOverScreen) != nullptr;
}

bool run(Command command, int digit) {
    // An overlay holding the stage (an advertisement over the game) takes the fingers: no key
    // stands for a button of its own.
    if (engine::Stage::instance().isHeld()) return false;
    if (closeControlsGuide()) return true;
    switch (command) {
        case Command::ReadOn:
            return queueStoryTapFromKeyboard();
        case Command::ReadOnOrChoose:
            if (pressChoice()) return true;
            return queueStoryTapFromKeyboard();
        case Command::Cancel:
            return tapFirst(cancelButtonOf);
        case Command::Backlog:
            return tapFirst(logButtonOf);
        case Command::Confirm:
            // A menu over the choice keeps its buttons from a finger, and so from Enter.
            if (pressChoice()) return true;
            if (tapFirst(defaultButtonOf)) return true;
            return queueStoryTapFromKeyboard();
        case Command::ChooseFirst:
            return tapChoice(0);
        case Command::ChooseSecond:
            return tapChoice(1);
        case Command::HighlightFirst:
            return highlightChoice(0);
        case Command::HighlightSecond:
            return highlightChoice(1);
        case Command::Digit:
            if (digit < 0 || digit > 9) return false;
            return tapFirst([digit](engine::Node* node) { return keypadKey(node, digit); });
        case Command::ToggleSkip:
        case Command::ToggleAuto:
            if (storyPlayer() == nullptr) return false;
            if (command == Command::ToggleSkip) story_pace::toggleSkip();
            else story_pace::toggleAuto();
            return true;
        case Command::ToggleSelfVoicing:
            self_voicing::toggle();
            return true;
        case Command::StepBack:
            return stepBack();
        case Command::NextPage:
        case Command::PreviousPage:
            return turnPage(command == Command::NextPage ? 1 : -1);
        case Command::Delete:
            return tapFirst([](engine::Node* node) -> engine::Node* {
                auto* lock = dynamic_cast<Layer_EnterPassCode*>(node);
                return lock ? lock->deleteItem() : nullptr;
            });
    }
    return false;
}

bool hideStoryChrome() {
    if (isStoryChromeHidden()) return false;
    Layer_GamePlay* play = storyPlayer();
    if (play == nullptr || play->findChild(Layer_GamePlay::kTagChoice) != nullptr) return false;
    // Only while the story itself takes a tap in the middle of the view: no menu, lock, veil or
    // app above it.
    const engine::Rect view = engine::Stage::instance().visibleRect();
    const engine::Vec2 centre{view.origin.x + view.size.width / 2,
                              view.origin.y + view.size.height / 2};
    if (engine::Stage::instance().touches().frontOwnerAt(centre) != play) return false;
    const std::vector<engine::Node*> chrome = {
        play->findChild(Layer_GamePlay::kTagTextBox),
        play->textScrollView,
        play->nameLabel,
        play->textBoxIcon,
        play->findChild(Layer_GamePlay::kTagPauseButton),
        play->findChild(Layer_GamePlay::kTagLogButton),
        play->dictionaryButton,
    };
    for (engine::Node* node : chrome) {
        if (node == nullptr || !node->isVisible()) continue;
        node->setVisible(false);
        hiddenChrome().emplace_back(node);
    }
    return !hiddenChrome().empty();
}

bool isStoryChromeHidden() {
    return !hiddenChrome().empty();
}

void showStoryChrome() {
    for (auto& node : hiddenChrome()) {
        if (engine::Node* n = node.get()) n->setVisible(true);
    }
    hiddenChrome().clear();
}

}  // namespace desktop_keys
