// The player's persistent progress, settings and flags. GameController keeps no state of its own:
// every getter reads one entry of the engine's persistent store (a missing entry reads as its
// default) and every setter's write is committed before it returns. While the store's file
// cannot be written, the store keeps the values and reads them back, so the story moves on.
#pragma once

#include <string>

#include "engine/services/persistent_store.h"

class GameController {
  public:
    static GameController& getInstance();

    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    // Groups the writes made while the returned scope lives into one commit, e.g.
    //   auto commit = GameController::getInstance().batch();
    // Scopes nest; the outermost one commits.
    engine::PersistentStore::Batch batch();

    // Erases the story's progress (scene, chat user, dictionary, branch flag and the step entry of
    // every known scene) in one commit. Name, passcode, settings, the continue flag, the highest
    // chapter reached and the ad flag stay.
    void resetGameStory();

    // For a chapter started on its own, outside the main story's run of chapters (from the
    // archive, or a side story offered at a chapter's end): erases what a chapter hands on to the
    // next (the chat user set by a step, the flag of a branch left half-read), so the chapter
    // starts as in a new story. Call it inside the batch that makes the chapter current.
    void clearChapterCarryOver();

    bool isShowContinueGame();
    void setShowContinueGame(bool show);

    std::string getUserName();
    void setUserName(const std::string& name);

    std::string getCurrentGameScene();
    void setCurrentGameScene(const std::string& scene);

    int getCurrentGameStepInScene(const std::string& scene);
    void setCurrentGameStepInScene(int step, const std::string& scene);

    // Whether the current scene has not been begun (its step is 0 or was never stored).
    bool isBeginScene();
    // The scene after the current one; empty when the story line ends with it.
    std::string getNextGameScene();

    std::string getPasscode();
    void setPasscode(const std::string& passcode);

    // The volume setters also pass the value on to the audio player.
    float getBGMVolume();
    void setBGMVolume(float volume);
    float getSEVolume();
    void setSEVolume(float volume);
    // Hands both stored volumes to the audio player (at start-up, so saved settings hold).
    void applyStoredVolumes();

    float getTextSpeed();
    void setTextSpeed(float secondsPerLetter);

    int getCurrentUserId();
    void setCurrentUserId(int userId);

    int getNumberDictionaryActivated();
    void setNumberDictionaryActivated(int count);

    // The terms found, newest first, each followed by "_".
    std::string getListDictionary();
    // Puts the term in front of the list; the caller checks for duplicates.
    void addDictionaryToList(const std::string& term);

    int getMaxSceneInMainStory();
    // Raises the highest chapter reached; a lower or equal value writes nothing.
    void setMaxSceneInMainStory(int chapter);

    bool needBackToMainChapter();
    void setNeedBackToMainChapter(bool need);

    bool needShowInterstitialAd();
    void setNeedShowInterstitialAd(bool need);

    int getVibrateState();
    void setVibrateState(int state);

    // The key of a scene's step entry: the prefix followed by the scene id, byte for byte.
    static std::string stepKeyFor(const std::string& scene);

  private:
    GameController() = default;
    engine::PersistentStore& store();
};
