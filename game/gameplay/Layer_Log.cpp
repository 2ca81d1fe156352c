// The backlog: its list of entries and its touches.
#include "game/gameplay/Layer_Log.h"

#include <algorithm>
#include <cmath>

#include "engine/core/stage.h"
#include "engine/core/touch.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/list_area.h"
#include "engine/widgets/scroll_area.h"
#include "engine/widgets/panel.h"
#include "game/base/HandOver.h"
#include "game/base/Utils.h"
#include "game/gameplay/BacklogEntries.h"
#include "game/gameplay/BacklogChat.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/gameplay/LogHistoryEntry.h"
#include "game/state/AccessSettings.h"
#include "game/state/GameController.h"
#include "game/storydata/CsvParser.h"
#include "game/storydata/SceneScript.h"

std::vector<std::string> currentSceneBacklog() {
    auto& game = GameController::getInstance();
    const std::string scene = game.getCurrentGameScene();
    CsvParser script(",");
    if (!openSceneScript(script, scene)) return {};
    BacklogChat chat;
    return backlogEntries(script, game.getCurrentGameStepInScene(scene),
                          [&chat](int id) { return chat.line(id); });
}

Layer_Log* Layer_Log::create() {
    return createScreen<Layer_Log>();
}

void Layer_Log::constructLayout() {
    Layer_Base::constructLayout();
    moved = false;
    auto* listener = engine::TouchHandler::create();
    listener->setSwallows(true);
    listener->began = [this](engine::Touch& t) { return onTouchBegan(t); };
    listener->moved = [this](engine::Touch& t) { onTouchMoved(t); };
    listener->ended = [this](engine::Touch& t) { onTouchEnded(t); };
    // A touch the system takes away closes nothing.
    listener->cancelled = [this](engine::Touch&) { moved = false; };
    engine::Stage::instance().touches().attach(listener, this);

    screenCover->setOpacity(kDimOpacity);
    screenCover->setVisible(true);

    const float banner = Utils::getBannerAdHeight();
    list_ = engine::ListArea::create({screenSize.width, screenSize.height - banner});
    list_->setSwallowsTouches(false);
    list_->setPosition(screenOrigin.x, screenOrigin.y + banner);
    addChild(list_, kZList);

    if (access_options::detailedLog()) {
        constructHistory();
        return;
    }

    // The list opens at the oldest entry: the first two screens of entries are laid out at
    // once, the rest a batch a frame, so a long scene's backlog shows without a wait.
    pending_ = currentSceneBacklog();
    appendPending(0, 2 * list_->contentSize().height);
    list_->showStart();
    if (nextPending_ < pending_.size()) {
        every(kFillTimer, 0, [this](float) {
            appendPending(kEntriesPerFrame, 0);
            if (nextPending_ >= pending_.size()) cancelTimer(kFillTimer);
        });
    }
}

// Appends pending entries until `count` of them (when not 0) or `height` units of them (when
// not 0) have been added, or none is left; the list places them once.
void Layer_Log::appendPending(size_t count, float height) {
    std::vector<engine::Node*> items;
    float added = 0;
    while (nextPending_ < pending_.size()) {
        engine::Node* item = makeEntry(pending_[nextPending_++]);
        items.push_back(item);
        added += item->contentSize().height;
        if ((count > 0 && items.size() >= count) || (height > 0 && added >= height)) break;
    }
    list_->append(items);
    if (nextPending_ >= pending_.size()) {
        pending_.clear();
        pending_.shrink_to_fit();
        nextPending_ = 0;
    }
}

// --- the detailed history ---------------------------------------------------------------------

void Layer_Log::constructHistory() {
    detailed_ = true;
    // A deeper shade: the stage's pictures stay behind the history's many kinds of text.
    screenCover->setOpacity(kDetailedDimOpacity);
    history_ = chapterHistory();
    firstLaidOut_ = history_.size();
    // The newest entries are laid out at once and shown; older ones come in front of them a
    // batch a frame, the entries in view staying where they are.
    prependOlder(0, 2 * list_->contentSize().height);
    list_->showEnd();
    if (firstLaidOut_ > 0) {
        every(kFillTimer, 0, [this](float) {
            prependOlder(kHistoryEntriesPerFrame, 0);
            if (firstLaidOut_ == 0) cancelTimer(kFillTimer);
        });
    }
    // The story's texts are hidden once the log stands over the story (onStageEnter), and kept
    // hidden each frame, as a step going on beneath may put up new ones.
    every(kHideTextsTimer, 0, [this](float) { hideStoryTexts(); });
}

// Puts entries before the laid-out ones until `count` of them (when not 0) or `height` units of
// them (when not 0) have been added, or none is left.
void Layer_Log::prependOlder(size_t count, float height) {
    std::vector<engine::Node*> items;
    float added = 0;
    const float scale = access_options::textScale();
    while (firstLaidOut_ > 0) {
        const HistoryEntry& entry = history_[--firstLaidOut_];
        const std::string scene = entry.scene;
        const int step = entry.step;
        engine::Node* item = log_history::makeEntryNode(entry, screenSize.width, scale,
                                                        [this, scene, step] { returnTo(scene, step); });
        items.push_back(item);
        added += item->contentSize().height;
        if ((count > 0 && items.size() >= count) || (height > 0 && added >= height)) break;
    }
    std::reverse(items.begin(), items.end());
    list_->prepend(items);
}

void Layer_Log::returnTo(const std::string& scene, int step) {
    auto* play = dynamic_cast<Layer_GamePlay*>(parent());
    if (play == nullptr || play->isChangingLayer) return;
    if (!storeReturnTo(scene, step)) return;
    // The old story player goes, and this log with it: nothing of this layer is used after.
    hand_over::toStoryPlayer(*play);
}

void Layer_Log::hideStoryTexts() {
    auto* play = dynamic_cast<Layer_GamePlay*>(parent());
    if (play == nullptr) return;
    engine::Node* texts[] = {play->findChild(Layer_GamePlay::kTagTextBox),
                             play->textScrollView,
                             play->nameLabel,
                             play->textBoxIcon,
                             play->lineNotification,
                             play->findChild(Layer_GamePlay::kTagMask),
                             play->findChild(Layer_GamePlay::kTagAppLayer),
                             play->findChild(Layer_GamePlay::kTagChoice),
                             play->findChild(Layer_GamePlay::kTagPauseButton),
                             play->findChild(Layer_GamePlay::kTagLogButton),
                             play->dictionaryButton};
    for (engine::Node* node : texts) {
        if (node == nullptr || node->isCulled()) continue;
        node->setCulled(true);
        hiddenTexts_.emplace_back(node);
    }
}

void Layer_Log::showStoryTexts() {
    for (auto& weak : hiddenTexts_) {
        if (engine::Node* node = weak.get()) node->setCulled(false);
    }
    hiddenTexts_.clear();
}

void Layer_Log::onStageEnter() {
    Layer_Base::onStageEnter();
    if (detailed_) hideStoryTexts();
}

void Layer_Log::onStageExit() {
    cancelTimer(kHideTextsTimer);
    showStoryTexts();
    Layer_Base::onStageExit();
}

// --- the scene's texts -------------------------------------------------------------------------

engine::Node* Layer_Log::makeEntry(const std::string& text) const {
    const float width = screenSize.width;
    const float scale = access_options::textScale();
    auto* label =
        engine::Label::create(text, kFont, kFontSize * scale, std::max(1.0f, width - 2 * kMargin));
    label->setLineHeight(kLineHeight * scale);
    const float height = label->contentSize().height + 2 * kMargin;
    auto* item = engine::Panel::create({width, height});
    label->setPosition(width / 2, height / 2);
    item->addChild(label);
    return item;
}

// --- touches ---------------------------------------------------------------------------------

bool Layer_Log::onTouchBegan(engine::Touch& touch) {
    touchStart = toLocal(touch.location);
    moved = false;
    return true;
}

void Layer_Log::onTouchMoved(engine::Touch& touch) {
    const engine::Vec2 d = toLocal(touch.location) - touchStart;
    moved = std::hypot(d.x, d.y) >= kDragDistance;
}

void Layer_Log::onTouchEnded(engine::Touch& /*touch*/) {
    if (!moved) {
        removeFromParent();
        return;
    }
    moved = false;
}
