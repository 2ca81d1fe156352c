// GameController: typed access to the game's entries in the persistent store.
#include "game/state/GameController.h"

#include "game/state/PersistentKeys.h"
#include "game/state/SceneIds.h"
#include "game/state/VolumeOutput.h"

namespace keys = persistent_keys;

// The instance is built on the first call and shared from then on; the deleted copy operations
// keep callers to a reference.
GameController& GameController::getInstance() {
    static GameController instance;
    return instance;
}

engine::PersistentStore& GameController::store() {
    return engine::PersistentStore::instance();
}

// The caller must keep the result in a named variable: a dropped result is destroyed at the end of
// its statement and groups nothing.
engine::PersistentStore::Batch GameController::batch() {
    return engine::PersistentStore::Batch(store());
}

// Reading, writing and erasing a step all build the key here, so a change to its form would lose
// the steps already stored.
std::string GameController::stepKeyFor(const std::string& scene) {
    return std::string(keys::kStepInScenePrefix) + scene;
}

void GameController::resetGameStory() {
    {
        // One commit for all the erasures, so the file is not left with, say, the scene gone and
        // its dictionary still there. The inner block ends this scope before the flush below.
        auto commit = batch();
        store().erase(keys::kCurrentGameScene);
        store().erase(keys::kCurrentUserId);
        store().erase(keys::kSavedListDictionary);
        store().erase(keys::kNumberDictionaryActivated);
        store().erase(keys::kNeedBackToMainChapter);
        // Steps are erased by known scene id, so a step stored under an id that allScenes does not
        // list stays.
        for (const std::string& scene : scene_ids::allScenes()) store().erase(stepKeyFor(scene));
    }
    store().flush();
}

void GameController::clearChapterCarryOver() {
    {
        // When the caller already holds a batch, this scope nests in it and the erasures go out
        // with the caller's own writes, such as the new current scene.
        auto commit = batch();
        store().erase(keys::kCurrentUserId);
        store().erase(keys::kNeedBackToMainChapter);
    }
    store().flush();
}

bool GameController::isShowContinueGame() {
    return store().getBool(keys::kShowContinueGame, false);
}
void GameController::setShowContinueGame(bool show) {
    store().setBool(keys::kShowContinueGame, show);
    store().flush();
}

std::string GameController::getUserName() {
    return store().getString(keys::kUserName, keys::kDefaultUserName);
}
void GameController::setUserName(const std::string& name) {
    store().setString(keys::kUserName, name);
    store().flush();
}

// Nothing stored: the story stands at the pack's opening chapter (the settings are read only then;
// a stored scene, the usual case, costs one read).
std::string GameController::getCurrentGameScene() {
    std::string scene = store().getString(keys::kCurrentGameScene, "");
    // An empty string can mean a missing entry or a stored empty one; only the missing entry gives
    // the opening scene, and a stored empty id is returned as it is.
    if (scene.empty() && !store().has(keys::kCurrentGameScene)) return scene_ids::openingScene();
    return scene;
}
void GameController::setCurrentGameScene(const std::string& scene) {
    store().setString(keys::kCurrentGameScene, scene);
    store().flush();
}

// A scene with no entry reads as step 0, the same as one stored at its first step; isBeginScene
// relies on this.
int GameController::getCurrentGameStepInScene(const std::string& scene) {
    return store().getInt(stepKeyFor(scene), 0);
}
void GameController::setCurrentGameStepInScene(int step, const std::string& scene) {
    store().setInt(stepKeyFor(scene), step);
    store().flush();
}

// With no scene stored, this asks about the pack's opening scene, through the fallback in
// getCurrentGameScene.
bool GameController::isBeginScene() {
    return getCurrentGameStepInScene(getCurrentGameScene()) == 0;
}

// The next scene is only looked up; moving on to it takes a call of setCurrentGameScene.
std::string GameController::getNextGameScene() {
    return scene_ids::nextAfter(getCurrentGameScene());
}

// Nothing stored: the code the pack's settings give ("4736" unless the pack sets its own).
std::string GameController::getPasscode() {
    // Asks whether the entry exists instead of testing for an empty text, so a stored empty
    // passcode is not replaced by the pack's.
    if (!store().has(keys::kPasscode)) return scene_ids::settings().passcode;
    return store().getString(keys::kPasscode);
}
void GameController::setPasscode(const std::string& passcode) {
    store().setString(keys::kPasscode, passcode);
    store().flush();
}

float GameController::getBGMVolume() {
    return store().getFloat(keys::kBGMVolume, keys::kDefaultVolume);
}
void GameController::setBGMVolume(float volume) {
    store().setFloat(keys::kBGMVolume, volume);
    store().flush();
    // Passed on as well as stored, so the change is heard without a call of applyStoredVolumes.
    volume_output::setMusicVolume(volume);
}

float GameController::getSEVolume() {
    return store().getFloat(keys::kSEVolume, keys::kDefaultVolume);
}
void GameController::setSEVolume(float volume) {
    store().setFloat(keys::kSEVolume, volume);
    store().flush();
    volume_output::setEffectsVolume(volume);
}

// Goes through the getters, so a volume never stored reaches the player as the default, and writes
// nothing to the store.
void GameController::applyStoredVolumes() {
    volume_output::setMusicVolume(getBGMVolume());
    volume_output::setEffectsVolume(getSEVolume());
}

// The value is seconds per letter, so a larger number means slower text.
float GameController::getTextSpeed() {
    return store().getFloat(keys::kTextSpeed, keys::kDefaultTextSpeed);
}
void GameController::setTextSpeed(float secondsPerLetter) {
    store().setFloat(keys::kTextSpeed, secondsPerLetter);
    store().flush();
}

// Reads as the default user again after resetGameStory or clearChapterCarryOver, since both erase
// the entry.
int GameController::getCurrentUserId() {
    return store().getInt(keys::kCurrentUserId, keys::kDefaultUserId);
}
void GameController::setCurrentUserId(int userId) {
    store().setInt(keys::kCurrentUserId, userId);
    store().flush();
}

// This count is an entry of its own: addDictionaryToList does not change it, so whoever adds a
// term must also set the count.
int GameController::getNumberDictionaryActivated() {
    return store().getInt(keys::kNumberDictionaryActivated, 0);
}
void GameController::setNumberDictionaryActivated(int count) {
    store().setInt(keys::kNumberDictionaryActivated, count);
    store().flush();
}

std::string GameController::getListDictionary() {
    return store().getString(keys::kSavedListDictionary, "");
}
void GameController::addDictionaryToList(const std::string& term) {
    // The new term goes in front, its separator after it: adding "犯人" to "真犯人_" stores "犯人_真犯人_".
    // The closing separator is what lets dictionaryListHasTerm match whole terms.
    store().setString(keys::kSavedListDictionary,
                      term + keys::kDictionarySeparator + getListDictionary());
    store().flush();
}

int GameController::getMaxSceneInMainStory() {
    return store().getInt(keys::kMaxSceneInMainStory, 0);
}
void GameController::setMaxSceneInMainStory(int chapter) {
    // With 5 stored, 3 and 5 return here and 6 is written. A missing entry reads as 0, so chapter
    // 0 is never written. Replaying an early chapter thus leaves the highest one in place.
    if (getMaxSceneInMainStory() >= chapter) return;
    store().setInt(keys::kMaxSceneInMainStory, chapter);
    store().flush();
}

bool GameController::needBackToMainChapter() {
    return store().getBool(keys::kNeedBackToMainChapter, false);
}
// Passing false stores an entry, while the two story resets erase it; both read back as false.
void GameController::setNeedBackToMainChapter(bool need) {
    store().setBool(keys::kNeedBackToMainChapter, need);
    store().flush();
}

// The flag outlasts resetGameStory; entry_interstitial::claim reads it and clears it when it is
// set.
bool GameController::needShowInterstitialAd() {
    return store().getBool(keys::kNeedShowInterstitialAd, false);
}
void GameController::setNeedShowInterstitialAd(bool need) {
    store().setBool(keys::kNeedShowInterstitialAd, need);
    store().flush();
}

// The state is a number, not a switch, and is stored and returned without a range check, so
// callers must handle whatever value was set.
int GameController::getVibrateState() {
    return store().getInt(keys::kVibrateState, keys::kDefaultVibrateState);
}
void GameController::setVibrateState(int state) {
    store().setInt(keys::kVibrateState, state);
    store().flush();
}
