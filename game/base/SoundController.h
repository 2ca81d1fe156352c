// The game's one entry to the audio player: its fixed sounds, background music that is not
// restarted when the same file is asked for again, and fire-and-forget effects. Before the first
// sound after start-up (or after reset()) it hands the player's stored volumes to the audio
// player, so saved settings hold after a restart.
#pragma once

#include <string>

class SoundController {
  public:
    static SoundController& getInstance();

    SoundController(const SoundController&) = delete;
    SoundController& operator=(const SoundController&) = delete;

    // Plays the file as looping music unless it is the current music; an empty name does nothing.
    void playBGM(const std::string& file);
    // Stops the music and forgets it, so the next playBGM of any file starts from the beginning.
    void stopBackgroundMusic();
    // Plays the file once (loop off, pitch 1, pan 0, gain 1); an empty name does nothing.
    void playSoundEffect(const std::string& file);

    void playMainSound();         // the title music
    void playEndStorySound();     // the end-of-chapter music
    void playPressButtonSound();  // passcode keys and choice buttons
    void playDictionarySound();   // a dictionary term found
    void playSendMessageSound();  // a chat message sent

    // The music last started through playBGM; empty when none plays.
    const std::string& currentBGMFile() const { return currentBGMFile_; }

    // For the application's shutdown, when the audio player goes away: forgets the current music
    // (nothing plays any more, so the next title music must start) and applies the stored volumes
    // again before the next sound.
    void reset();

  private:
    SoundController() = default;
    void applyStoredVolumesOnce();

    std::string currentBGMFile_;
    bool volumesApplied_ = false;
};
