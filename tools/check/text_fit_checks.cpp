// Measuring the steps' texts in the story player itself: each step that shows a text is shown
// by a real Layer_GamePlay on a headless stage (its passage is never taken), and the label the
// game made is compared with the box the game put it in.
#include "tools/check/text_fit_checks.h"

#include <cmath>
#include <memory>

#include "engine/core/node.h"
#include "engine/core/stage.h"
#include "engine/harness/harness.h"
#include "engine/render/label.h"
#include "engine/resources/resource_files.h"
#include "engine/services/audio_player.h"
#include "engine/services/device.h"
#include "engine/services/scratch_store.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/scroll_area.h"
#include "game/base/Utils.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/gameplay/Layer_Mask.h"
#include "game/state/GameController.h"
#include "game/storydata/CellNumber.h"
#include "game/storydata/CsvParser.h"
#include "game/storydata/SceneScriptCache.h"

namespace check {
namespace {

// Plays the text-showing rows of each scene through one shared story player layer and measures the
// labels that result. checkTextFits builds a TextFitProbe, which sets up the stage, audio and
// sprite frames, and measureScene picks the rows. For each row, measureStep points GameController
// at it, has the layer parse and display it, and hands the result to the measure function for its
// kind, which writes to the Report. The layer is reused from row to row, so whatever a step leaves
// behind must be removed before the next one is shown.
constexpr float kSlack = 0.5f;
constexpr const char* kHeroPlaceholder = "ヒカル";  // shown as the player's name  // design units a
                                                    // text may pass a box edge by (rounding)

std::string units(float length) {
    // Rounds up, so an overrun that passed kSlack is never reported as 0: 0.6 gives "1" and 20.2
    // gives "21".
    return std::to_string(static_cast<int>(std::ceil(length)));
}

// Accepts null, so callers can pass the result of a dynamic_cast straight in. A label without a
// font or text has no size worth comparing.
bool measurable(const engine::Label* label) {
    return label != nullptr && label->hasFont() && !label->text().empty();
}

// The top and bottom edges of a node in its parent's space.
float topOf(const engine::Node* node) {
    // The position is where the anchor point sits, so the part of the height above the anchor is
    // added. With y 100, height 40 and anchor 0.5 the top is 120, and bottomOf gives 80.
    return node->position().y + node->contentSize().height * (1 - node->anchorPoint().y);
}
float bottomOf(const engine::Node* node) {
    return node->position().y - node->contentSize().height * node->anchorPoint().y;
}
float leftOf(const engine::Node* node) {
    return node->position().x - node->contentSize().width * node->anchorPoint().x;
}

// Owns the stage for the whole run. The constructor body needs store_ and harness_, which are
// built before it as members, and the destructor body runs while both still exist.
class TextFitProbe {
  public:
    TextFitProbe(Report& report) : report_(report) {
        // The steps' music and sounds go nowhere; headless, nothing is shown or said.
        engine::Device::instance().setHeadless(true);
        // Audio that is already running is left as it is. startedAudio_ records that the probe
        // started it, so the destructor shuts down only what was started here.
        if (!engine::AudioPlayer::instance().isStarted()) {
            engine::AudioPlayer::instance().start(engine::AudioBackendKind::Silent);
            engine::AudioPlayer::instance().setPathResolver([](const std::string& name) {
                return engine::ResourceFiles::instance().resolve(name);
            });
            startedAudio_ = true;
        }
        root_ = engine::Node::create();
        harness_.runScene(root_);
        // Loaded once for all steps and released by the matching calls in the destructor; a sheet
        // added here needs its removal there.
        Utils::loadUpSpriteFrameCached("novel_common_0001.plist");
        Utils::loadUpSpriteFrameCached("novel_common_0002.plist");
    }
    ~TextFitProbe() {
        // A text reveal is tracked by Utils rather than by this class, so it is ended here before
        // the layer is taken off the stage.
        if (Utils::getInstance().isRunningActionText()) Utils::getInstance().stopActionText();
        if (play_) play_->removeFromParent();
        Utils::removeSpriteFrameCached("novel_common_0001.plist");
        Utils::removeSpriteFrameCached("novel_common_0002.plist");
        SceneScriptCache::instance().clear();
        if (startedAudio_) {
            engine::AudioPlayer::instance().shutdown();
            engine::AudioPlayer::instance().setPathResolver(nullptr);
        }
    }

    bool ready() const { return store_.ready(); }

    void measureScene(const MeasuredScene& scene) {
        // A scene whose script cannot be opened is passed over without a finding. Holding the
        // shared pointer keeps the script alive through the loop, whatever the cache does
        // meanwhile.
        std::shared_ptr<const CsvParser> script = SceneScriptCache::instance().open(scene.id);
        if (!script) return;
        // Row 0 is never measured: with a rowCount of 4, rows 1, 2 and 3 are looked at, and with 0
        // or 1 none is. Column 3 holds the step's kind.
        for (uint32_t r = 1; r < script->rowCount(); ++r) {
            if (!scene.skipRows.count(r) && showsText(script->getData(r, 3)))
                measureStep(scene, static_cast<int>(r));
        }
    }

  private:
    // Decides which rows are played at all. A kind added here also needs a case in measureStep, or
    // it falls to the default there and is measured as veil text.
    static bool showsText(std::string_view kindCell) {
        const ActionId kind = actionIdFromNumber(cellNumber(kindCell));
        return kind == ActionId::Talk || kind == ActionId::Choice ||
               kind == ActionId::ChatNotification || isVeilTextStep(kind);
    }

    // Sets the game's current scene and row first, then creates the layer on the first call, so
    // the state is in place before the layer exists. Later calls return the same layer, even for
    // another scene. If creation fails, play_ stays null and the next row tries again.
    Layer_GamePlay* player(const std::string& scene, int row) {
        auto& game = GameController::getInstance();
        game.setCurrentGameScene(scene);
        game.setCurrentGameStepInScene(row, scene);
        if (!play_) {
            play_ = Layer_GamePlay::create();
            if (play_) root_->addChild(play_, Layer_GamePlay::kZInRootScene);
        }
        return play_;
    }

    // Shows the row as the story player shows it, its passage to the next row left untaken.
    void measureStep(const MeasuredScene& scene, int row) {
        Layer_GamePlay* play = player(scene.id, row);
        if (play == nullptr) return;
        // The order matters: parsing takes up the row that player() has just set, displaying
        // builds its nodes, and only then are there actions to stop. currentAction is read below,
        // after the parse.
        play->parseGameActionsData();
        play->displayCurrentGameStepAndPrepareNextStep();
        play->stopActions();  // the passage to the next row
        // A choice's buttons come when its question has been revealed.
        if (Utils::getInstance().isRunningActionText()) Utils::getInstance().stopActionText();
        switch (play->currentAction->getActionId()) {
            case ActionId::Talk:
                measureTalk(*play, scene.file, row);
                break;
            case ActionId::Choice:
                // A choice is measured twice, once for its question on the veil and once for its
                // buttons.
                measureVeil(*play, scene.file, row);
                measureChoice(*play, scene.file, row);
                break;
            case ActionId::ChatNotification:
                measureNotification(*play, scene.file, row);
                break;
            default:
                measureVeil(*play, scene.file, row);
                break;
        }
        // The layer lives on, so the overlay would still be found by its tag at a later choice,
        // and a leftover banner would be measured again. The pointer is cleared because
        // measureNotification relies on null to mean no banner.
        play->removeChildByTag(Layer_GamePlay::kTagChoice);
        if (play->lineNotification) {
            play->lineNotification->removeFromParent();
            play->lineNotification = nullptr;
        }
    }

    void measureTalk(Layer_GamePlay& play, const std::string& file, int row) {
        const engine::Label* name = play.nameLabel;
        const engine::Node* pause = play.findChild(Layer_GamePlay::kTagPauseButton);
        const std::string speaker = play.currentAction->getCSVName();
        // A drawn name that differs from the script's cell was cut. The placeholder is exempt
        // because another name is drawn in its place, but it still goes through the width test
        // below. A cut name gets this finding alone.
        if (measurable(name) && name->text() != speaker && speaker != kHeroPlaceholder) {
            // The plate draws a long name smaller, and cuts what still does not fit.
            report_.add(file, row,
                        "speaker name '" + speaker +
                            "' is too long for the name plate: the player sees '" + name->text() +
                            "'");
        } else if (measurable(name) && pause != nullptr) {
            // Right edge of the name minus left edge of the button: a name starting at 60 and 500
            // wide ends at 560, so a button starting at 540 gives 20. The two must share a
            // coordinate space for this to mean anything.
            const float over = leftOf(name) + name->contentSize().width - leftOf(pause);
            if (over > kSlack) {
                report_.add(file, row,
                            "speaker name '" + name->text() + "' is " + units(over) +
                                " units too wide for the name plate: it runs under the pause "
                                "button");
            }
        }
        engine::ScrollArea* view = play.textScrollView;
        if (view == nullptr || view->content()->children().empty()) return;
        const auto* text = dynamic_cast<const engine::Label*>(view->content()->children().front());
        if (!measurable(text)) return;
        const float box = view->contentSize().height;
        const float needed = view->innerSize().height;
        if (needed > box + kSlack) {
            // The inner height less the text's own height is the padding, which takes its share of
            // the box. With a box of 200, an inner height of 330, a text of 300 and lines of 50,
            // (200 - 30) / 50 gives 3 whole lines.
            const int shown = static_cast<int>((box - (needed - text->contentSize().height)) /
                                               text->lineHeight());
            report_.notice(file, row,
                           "talk text of " + std::to_string(text->lineCount()) +
                               " lines is taller than the text box, which shows " +
                               std::to_string(std::max(shown, 1)) +
                               ": the player scrolls to read the rest");
        }
    }

    void measureVeil(Layer_GamePlay& play, const std::string& file, int row) {
        auto* veil = dynamic_cast<Layer_Mask*>(play.findChild(Layer_GamePlay::kTagMask));
        if (veil == nullptr) return;
        const engine::Label* text = veil->textLabel();
        if (!measurable(text) || !text->isVisible()) return;
        const float screenTop = veil->screenOrigin.y + veil->screenSize.height;
        const float above = topOf(text) - screenTop;
        const engine::Node* pause = veil->findChild(Layer_Mask::kTagPauseButton);
        // Positive when the text reaches below the button's top edge. Without a button it is 0, so
        // only the screen top is tested.
        const float below = pause ? topOf(pause) - bottomOf(text) : 0;
        if (above > kSlack) {
            report_.add(file, row,
                        "veil text of " + std::to_string(text->lineCount()) + " lines is " +
                            units(above + std::max(below, 0.0f)) +
                            " units taller than the phone screen leaves it: its first lines are "
                            "cut off at the top of the screen");
        } else if (below > kSlack) {
            report_.add(file, row,
                        "veil text of " + std::to_string(text->lineCount()) +
                            " lines reaches down over the pause and log buttons");
        }
    }

    void measureChoice(Layer_GamePlay& play, const std::string& file, int row) {
        const engine::Node* overlay = play.findChild(Layer_GamePlay::kTagChoice);
        if (overlay == nullptr) return;
        int option = 0;
        for (engine::Node* child : overlay->children()) {
            auto* button = dynamic_cast<engine::ImageButton*>(child);
            if (button == nullptr) continue;
            // Counted before the caption is tested, so an option with nothing to measure still
            // takes its number and the later ones keep theirs. Children that are not buttons are
            // not counted.
            ++option;
            const auto* caption = dynamic_cast<const engine::Label*>(button->titleNode());
            if (!measurable(caption)) continue;
            const engine::Size room = button->contentSize();
            const engine::Size size = caption->contentSize();
            if (size.height > room.height + kSlack || size.width > room.width + kSlack) {
                report_.add(file, row,
                            "choice option " + std::to_string(option) + " '" + caption->text() +
                                "' takes " + std::to_string(caption->lineCount()) +
                                " lines: it spills out of its button");
            }
        }
    }

    void measureNotification(Layer_GamePlay& play, const std::string& file, int row) {
        const engine::Node* banner = play.lineNotification;
        if (banner == nullptr) return;
        for (const engine::Node* child : banner->children()) {
            const auto* caption = dynamic_cast<const engine::Label*>(child);
            // A caption without a height limit cannot be cut by one, so it is skipped.
            if (!measurable(caption) || caption->heightLimit() <= 0) continue;
            // The caption's own size cannot show what was cut, so the same text is laid out again
            // with the same font, size and width but no height limit. The line height must be
            // copied too, or the heights would not compare. With a limit of 120 and lines of 40,
            // four lines need 160 and 3 are shown.
            engine::Label* whole = engine::Label::create(
                caption->text(), caption->fontFile(), caption->fontSize(), caption->widthLimit());
            whole->setLineHeight(caption->lineHeight());
            if (whole->contentSize().height > caption->heightLimit() + kSlack) {
                const int shown =
                    static_cast<int>(caption->heightLimit() / std::max(1.0f, whole->lineHeight()));
                report_.add(file, row,
                            "notification text of " + std::to_string(whole->lineCount()) +
                                " lines is cut by the banner after " + std::to_string(shown) +
                                ", without an ellipsis: the player reads half a message");
            }
        }
    }

    Report& report_;
    engine::ScratchStore store_;  // first: the player's own progress is never touched
    engine::Harness harness_;
    engine::Node* root_ = nullptr;
    // Not owned here: once created it hangs under root_, and the destructor takes it off.
    Layer_GamePlay* play_ = nullptr;
    bool startedAudio_ = false;
};

}  // namespace

void checkTextFits(const std::vector<MeasuredScene>& scenes, Report& report) {
    // Returns before the probe is built, so an empty list starts no stage and no audio. One probe
    // then serves all scenes, and nothing is played unless its store is ready.
    if (scenes.empty()) return;
    TextFitProbe probe(report);
    if (!probe.ready()) return;
    for (const MeasuredScene& scene : scenes) probe.measureScene(scene);
}

}  // namespace check
