// Layer_GamePlay: the story player. It plays the current scene's script one step at a time: it
// keeps the step on screen and the step after it, shows a step (stage, sounds, dictionary term,
// then the work of its kind), and moves on by the next step's condition — on a tap, after a timed
// pause, at once, or through the passcode lock. Every advance is written to the persistent store
// at once, so a new player resumes on the step that was on screen.
//
// The code is split by concern, one a file: Layer_GamePlay.cpp (the run of steps: loading,
// showing and leaving each step, and the touches and events that move it on),
// Layer_GamePlayStage.cpp (the stage: its sheets and the pictures decoded ahead, the text box,
// background, silhouettes and sounds), Layer_GamePlayChapter.cpp (the chapter's course: title
// card, choices, end of a scene, the way back to the title) and Layer_GamePlayOverlays.cpp (what
// opens over the stage: veils, the phone apps and the passcode lock, the animation, the
// dictionary notice and the menus). Other screens are reached through the hand-over point
// (game/base/HandOver.h) only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/counted.h"
#include "engine/core/event_bus.h"
#include "engine/core/geometry.h"
#include "game/base/Layer_Base.h"
#include "game/base/TalkTextSize.h"
#include "game/storydata/ActionId.h"
#include "game/storydata/GameAction.h"

class BacklogChat;
struct ChoiceArrival;
class Layer_ListTwitterTweet;

namespace engine {
class ImageButton;
class Label;
class ScrollArea;
class Sprite;
struct Touch;
}  // namespace engine

class Layer_GamePlay : public Layer_Base {
  public:
    // Children found again by tag, and their z-orders.
    static constexpr int kTagAppLayer = 103;
    static constexpr int kTagMask = 104;
    static constexpr int kTagTitleCard = 105;
    static constexpr int kTagChoice = 106;
    static constexpr int kTagTextBox = 107;
    static constexpr int kTagPauseButton = 108;
    static constexpr int kTagLogButton = 109;
    static constexpr int kTagHomeScreen = 118;  // in the root scene, beside this layer
    static constexpr int kTagAnimation = 124;

    static constexpr int kZInRootScene = 3;
    static constexpr int kZAnimation = 1;
    static constexpr int kZSilhouette = 2;
    static constexpr int kZTextBox = 3;
    static constexpr int kZTextView = 4;
    static constexpr int kZButtons = 5;
    static constexpr int kZAppLayer = 6;
    static constexpr int kZTitleCard = 6;
    static constexpr int kZMask = 7;
    static constexpr int kZTapIndicator = 8;
    static constexpr int kZParticle = 9;
    static constexpr int kZChoice = 10;
    // The passcode lock, the pause menu, the backlog, the dictionary and what the pause menu
    // opens. They stand above everything a later step can bring while one of them is open (the
    // story's timers run on beneath them): an app, a veil, the chat banner and a choice.
    static constexpr int kZOverlay = 11;
    static constexpr int kZDictionary = kZOverlay;

    // A touch that moves this far from where it went down is a swipe, not a tap.
    static constexpr float kSwipeDistance = 20;
    // The delay of a condition-3 advance shown while a screen change runs.
    static constexpr double kImmediateAfterChangeSeconds = 0.6;
    // The condition-2 pauses: after an arriving chat message, before a notification, otherwise.
    static constexpr double kPauseAfterChatSeconds = 3.5;
    static constexpr double kPauseBeforeNotificationSeconds = 1.0;
    static constexpr double kPauseSeconds = 2.0;

    // The talk text's size and line height at 100 % (the player's text size scales both).
    static constexpr float kTalkFontSize = talk_text::kFontSize;
    static constexpr float kTalkLineHeight = talk_text::kLineHeight;

    static constexpr const char* kEventChangeUserName = "name_event_change_username";
    static constexpr const char* kEventReplayBgm = "name_event_replay_bgm";
    static constexpr const char* kParticleFile = "particle_texture.plist";

    static Layer_GamePlay* create();
    ~Layer_GamePlay() override;

    // --- steps and passages (Layer_GamePlay.cpp) -------------------------------------------
    void parseGameActionsData();
    void displayCurrentGameStepAndPrepareNextStep();
    void onNextStep();
    void replayBGM(void* event);
    void handleChangeUserNameEvent(void* event);
    // The player's text size or contrast changed (the accessibility page's event).
    void applyAccessOptions(void* event);

    // --- stage (Layer_GamePlayStage.cpp) ---------------------------------------------------
    // The sheets the player loads (the animation sheet only in the prologue) and unloads.
    static std::vector<std::string> storySheets(bool withAnimationSheet);
    // For screens about to open the player: reads its sheets ahead and starts decoding what its
    // first frames draw (the stage, the stored step's pictures and the next step's), so they are
    // ready by the change's midpoint, and queues those two steps' text glyphs as idle work.
    // Nothing is loaded: the sheets are only kept aside.
    static void prefetchStoryPictures();
    // Starts decoding the pictures of nextAction and queues its text's glyphs, ahead of the
    // step that shows them.
    void prefetchNextStepPictures();
    // On a choice: the same for the first step of each of its branches, one of which comes next.
    void prefetchBranchFirstSteps();
    void loadSpriteFrameCached() override;
    void removeSpriteFrameCached() override;
    void constructLayout() override;
    void updateBackgroundImage();
    // The background picture's frame name on screen (empty when none shows), and the step's text
    // with the player's name in it: what a save page shows of this place in the story.
    const std::string& shownBackground() const { return shownBackground_; }
    std::string lineOnScreen() const;
    void updateCurrentSilhouettes();
    void showOrHideIconOnTextBoxAndMask(bool show);
    void playCurrentBGM();
    void playCurrentActionGameSound();

    // --- chapter flow (Layer_GamePlayChapter.cpp) ------------------------------------------
    void showBeginOrEndScene(bool begin);
    void onClickChoiceOne(engine::Node* sender);
    void onClickChoiceTwo(engine::Node* sender);
    void goBackToTopScreen();

    // --- overlays and buttons (Layer_GamePlayOverlays.cpp) ---------------------------------
    void addLayerMask(ActionId kind, const std::string& pictureName, Callback onTextShown);
    void addLayerLineMessage(ActionId kind, int messageId);
    void showLineNotification(GameAction* step);
    void onClickLineNotification(engine::Node* sender);
    void goToTwitter(GameAction* step);
    void displayGif(const std::string& name);
    // The frames of the animation `name` in its table, first to last number ("<name><n>.png", at
    // most 1,000 numbers); nullopt when the table has no row for it.
    static std::optional<std::vector<std::string>> animationFrameNames(const std::string& name);
    void activateDictionary(GameAction* step);
    void openLayerDictionary(engine::Node* sender);
    void onClickPauseMenu(engine::Node* sender);
    void onClickLogMenu(engine::Node* sender);

    // --- engine hooks ------------------------------------------------------------------------
    void onEntryTransitionFinished() override;
    void onStageExit() override;
    std::string typeName() const override { return "Layer_GamePlay"; }

    // The story is busy: a screen change runs or waits, the timeline jump runs, a timed pause
    // runs, or a passage waits for one of these. Taps and onNextStep do nothing meanwhile.
    bool isChangeRunningOrWaiting() const;
    // The timeline jump runs (the home screen shows and the story layer shrinks and grows back).
    bool isJumpRunning() const { return jumpRunning_; }
    // Whether the step on screen had been seen before it was shown this time (the title card
    // before a scene's first step counts as seen).
    bool isStepOnScreenRead() const { return stepOnScreenRead_; }

    // Test probe: called after each write of a group of progress writes (a choice: 1 parent
    // step, 2 branch flag, 3 scene, 4 branch step; a return from a branch: 1 flag, 2 scene),
    // inside the commit that groups them.
    static void setAfterProgressWriteHook(std::function<void(int)> hook);
    // Tool probe: called when the step on screen is about to give way to the next one (after a
    // tap, a pause, at once, through the lock or a choice), before anything changes, with this
    // player. The storyboard pictures each step there, also those shown for no time at all.
    static void setBeforeStepLeftHook(std::function<void(Layer_GamePlay&)> hook);

    // Fields of the player.
    bool isTouchMoved = false;
    engine::Vec2 touchBeganPoint;
    engine::ScrollArea* textScrollView = nullptr;
    engine::ImageButton* lineNotification = nullptr;
    engine::ImageButton* dictionaryButton = nullptr;
    engine::Label* nameLabel = nullptr;
    engine::Sprite* silhouetteSpriteOne = nullptr;
    engine::Sprite* silhouetteSpriteTwo = nullptr;
    engine::Sprite* textBoxIcon = nullptr;
    engine::Retained<GameAction> currentAction;
    engine::Retained<GameAction> nextAction;
    engine::EventBus::ListenerId changeUserNameListener = 0;
    engine::EventBus::ListenerId replayBgmListener = 0;
    engine::EventBus::ListenerId accessOptionsListener = 0;

  private:
    std::string shownBackground_;
    // Steps and passages.
    void dispatchCurrentStep();
    void prepareNextPassage();
    void advanceStoredStep();
    // Notes whether the step on screen was seen before, and records it as seen.
    void recordStepOnScreenRead();
    // Reads the step on screen aloud when self-voicing is on (a choice is read with its options
    // when they come).
    void voiceStepOnScreen();
    void beforeStepLeft();
    void registerListeners();
    void registerTouchHandler();
    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);
    void playTouchParticle(engine::Vec2 at);
    // Starts a screen change with `before` at its midpoint; while another change or the
    // timeline jump runs it waits for that to end first, so the step's work is not refused and
    // lost.
    void startChange(Callback before);
    // Runs a passage to the next step once no change waits and no jump runs; with
    // `afterMidpoint` a running change delays it until just after the change's black midpoint,
    // otherwise it waits for the change to end too. The story is busy until it has run.
    void runPassageWhenSettled(Callback passage, bool afterMidpoint);

    // Stage.
    void buildStage();
    void buildTextBox();
    void buildMenuButtons();
    engine::Node* makeTextBoxPicture(float extra);
    float textBoxExtraHeight() const;
    void layoutTextBox();
    engine::Label* setTalkText(const std::string& shown);
    void setSpeakerName(const std::string& name);
    engine::ImageButton* makeStageButton(const std::string& image);
    engine::ImageButton* makeMenuButton(const std::string& image, const std::string& icon,
                                        const std::string& caption);
    void hideTalkBoard();
    void showTalkStep();
    engine::Sprite* makeSilhouette(const std::string& frame, float x);

    // Chapter flow.
    void handleInterstitialAd();
    void showTitleCard();
    void removeTitleCardForFirstStep();
    void showChoiceOverlay();
    // Moves the veil's question onto the choice overlay, to stand above the buttons' top edge.
    void liftChoiceQuestion(engine::Node* overlay, float buttonsTop, const ChoiceArrival& arrival);
    float choiceQuestionY(float buttonsTop, float height) const;
    void refreshChoiceQuestion();
    void chooseBranch(const std::string& branch, bool first);
    // Ends the scene; true when the story went back into a parent scene (already shown).
    bool endScene();
    void handOverToEndOfChapter();

    // Overlays.
    void openPasscodeLock();
    void removeMaskAndAppLayer();
    void removeVeil();
    bool hasAppOrVeil() const;
    void openChatList(const std::string& pictureName);
    void endJump();
    // Reads the timeline's posts aloud when self-voicing is on, each by its author.
    void voiceTimeline(const Layer_ListTwitterTweet& timeline);
    void removeHomeScreen();

    engine::Size textBoxSize_;   // the text box picture's own size
    engine::Size textViewSize_;  // its text view's at 100 %
    float nameHalfHeight_ = 0;   // half the name plate's height at the drawn size
    engine::Weak<engine::Label> talkText_;
    Callback waitingChange_;
    Callback deferredPassage_;
    // Each busy reason has its own flag, so ending one (a fade's clean-up) never clears another.
    bool jumpRunning_ = false;
    bool pauseRunning_ = false;
    bool passageRunning_ = false;
    engine::Weak<engine::Node> homeScreen_;  // in the root scene during the timeline jump
    bool stepOnScreenRead_ = false;
    bool endOfChapterStarted_ = false;
    std::unique_ptr<BacklogChat> voicedChat_;  // the chat log, read once self-voicing needs it
};
