// The sound output behind AudioPlayer: SDL_mixer on a real (or dummy) device, or silence.
// Paths given here are already resolved to existing files; volumes are 0..1.
#pragma once

#include <memory>
#include <string>

namespace engine {

class SampleFeed;

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    virtual bool isSilent() const = 0;

    // False (with the reason in `error`) when the file cannot be decoded.
    virtual bool playMusic(const std::string& path, bool loop, std::string& error) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;  // false while paused or after the end
    virtual void setMusicVolume(float volume) = 0;

    virtual bool playEffect(int id, const std::string& path, bool loop, float pan, float gain,
                            std::string& error) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;

    virtual bool preloadEffect(const std::string& path, std::string& error) = 0;
    virtual void unloadEffect(const std::string& path) = 0;

    // The feed mixed over everything else (the reading voice), for samples of `sampleRate` Hz;
    // asking again for the same rate gives the same feed. Null when sound goes nowhere.
    virtual std::shared_ptr<SampleFeed> speechFeed(int sampleRate) = 0;
};

// Opens SDL's audio subsystem and SDL_mixer; nullptr (with the reason) when no device opens.
std::unique_ptr<AudioBackend> makeMixerAudioBackend(std::string& error);
// Frees what SDL keeps for the calling thread (its error text), for a thread SDL did not start
// that has called SDL: called last on that thread.
void releaseSdlThreadState();
// Accepts every readable file and plays nothing.
std::unique_ptr<AudioBackend> makeSilentAudioBackend();

}  // namespace engine
