// The keys and defaults of the game's entries in the persistent store. The current scene and
// the passcode default to the pack's settings (its opening chapter, its code).
#pragma once

namespace persistent_keys {

// Entries are found by the exact text of their key, so changing one of these strings makes an
// existing save read as the default.
inline constexpr const char* kCurrentGameScene = "key_current_game_scene";
inline constexpr const char* kStepInScenePrefix = "key_current_game_step_in_scene_";
inline constexpr const char* kShowContinueGame = "key_show_continue_game";
inline constexpr const char* kUserName = "key_user_name";
inline constexpr const char* kPasscode = "key_passcode";
inline constexpr const char* kBGMVolume = "key_sound_bgm_volume";
inline constexpr const char* kSEVolume = "key_sound_se_volume";
inline constexpr const char* kTextSpeed = "key_text_speed";
inline constexpr const char* kCurrentUserId = "key_current_user_id";
inline constexpr const char* kNumberDictionaryActivated = "key_number_dictionary_activated";
inline constexpr const char* kSavedListDictionary = "key_saved_list_dictionary";
inline constexpr const char* kMaxSceneInMainStory = "key_max_scene_in_main_story";
inline constexpr const char* kNeedBackToMainChapter = "key_need_back_to_main_chapter";
inline constexpr const char* kNeedShowInterstitialAd = "key_need_show_interstitial_ad";
inline constexpr const char* kVibrateState = "key_vibrate_state";

inline constexpr const char* kDefaultUserName = "ヒカル";
inline constexpr float kDefaultVolume = 1.0f;
// Seconds per letter, so a larger value is slower: 0.04 means 25 letters a second.
inline constexpr float kDefaultTextSpeed = 0.04f;
inline constexpr int kDefaultUserId = 1;
inline constexpr int kDefaultVibrateState = 1;
// Follows every term, the last included: adding "b" to "a_" gives "b_a_". A term containing it
// would look like two.
inline constexpr const char* kDictionarySeparator = "_";

}  // namespace persistent_keys
