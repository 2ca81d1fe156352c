// The simple audio player: one music channel (looping or not) and fire-and-forget sound effects,
// with separate music and effect volumes. It plays through SDL_mixer when an audio device opens
// (SDL's "dummy" driver counts as a device: everything is decoded and mixed into nothing) and
// through a silent backend otherwise, chosen when the player starts. In both cases it keeps an
// inspectable record of what it was asked to play, so tests can assert what the game played,
// and writes each call to the service call record when that is on (service_call_log.h).
//
// Sound names are resolved through the path resolver (by default the name is taken as a path;
// the host binds it to the resource search paths, see audio_resource_paths.h). When no file is
// found under the name, the same stem is tried with ".ogg", then ".wav", then ".mp3"
// ("theme.mp3" may be shipped as "theme.ogg"). A missing or undecodable file is a silent no-op
// with one line on stderr. Pitch is recorded but not applied: SDL_mixer cannot change pitch.
//
// The first call that plays or preloads starts the player with the automatic backend choice
// unless start() chose one; volumes set before that are applied when it starts. shutdown()
// (the host calls it at exit) releases the device and every loaded sound, forgets the current
// music, and a later call starts the player again.
#pragma once

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AudioBackend;
class SampleFeed;

enum class AudioBackendKind {
    Automatic,  // SDL_mixer when an audio device opens, else silent
    Mixer,      // SDL_mixer, falling back to silent when no device opens
    Silent,     // no device is touched
};

// One effect the player started, with the parameters it was asked for.
struct EffectPlay {
    int id = 0;
    std::string name;  // as asked for
    std::string path;  // the file that played (after resolution and extension fallback)
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
    bool startedPaused = false;  // started while the effects were paused: it waits for their resume
};

// What the player has been asked to do since it started (or since clearRecord()).
struct AudioRecord {
    std::string musicName;  // last music started; empty after stopMusic()
    std::string musicPath;
    bool musicLooping = false;
    bool musicPaused = false;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    bool effectsPaused = false;           // between pauseAllEffects() and resumeAllEffects()
    std::vector<EffectPlay> effects;      // every effect started, in order
    std::vector<int> stoppedEffects;      // ids given to stopEffect()
    std::vector<std::string> preloaded;   // names currently preloaded
    std::vector<std::string> unplayable;  // names that were missing or could not be decoded
    int musicStarts = 0;
    int musicStops = 0;
    int pauseAllCount = 0;
    int resumeAllCount = 0;
    int stopAllCount = 0;
};

class AudioPlayer {
  public:
    // Full path of a sound name, or nullopt when there is no such file.
    using PathResolver = std::function<std::optional<std::string>(const std::string& name)>;

    AudioPlayer();
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    static AudioPlayer& instance();

    // Starts the backend (a running one is shut down first). Other calls start it on demand
    // with Automatic.
    void start(AudioBackendKind kind = AudioBackendKind::Automatic);
    // Opens the automatic backend's device on a thread of its own, so that the frames drawn
    // meanwhile do not wait for the sound system: probing its drivers and devices can take a
    // tenth of a second, and as long again to give up when there is no device. The first call
    // that needs the device (a sound, a preload, the speech feed) waits for the opening to end.
    // Does nothing once the player has started or while it opens. Call it after SDL's video has
    // started, not beside another SDL_Init call: SDL counts its subsystems without a lock.
    void openDeviceAhead();
    void shutdown();
    bool isStarted() const;  // also while the device opens ahead
    bool isSilent() const;  // true when sound goes nowhere (also before start)

    void setPathResolver(PathResolver resolver);

    // Music: playing replaces the music that plays. isMusicPlaying() is false while paused and
    // after a non-looping piece has ended (the silent backend has no clock: its music plays
    // until stopped).
    void playMusic(const std::string& name, bool loop = true);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    bool isMusicPlaying() const;
    void setMusicVolume(float volume);  // clamped to 0..1
    float musicVolume() const;

    // Effects: playEffect returns the effect's id (> 0), or 0 when nothing plays. Pan runs from
    // -1 (left) to 1 (right); gain 0..1 multiplies the effects volume. An effect started while
    // the effects are paused starts paused too, and plays when they are resumed.
    int playEffect(const std::string& name, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f);
    void stopEffect(int id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void setEffectsVolume(float volume);  // clamped to 0..1
    float effectsVolume() const;

    // Decodes an effect ahead of its first play; unload stops it and frees it.
    void preloadEffect(const std::string& name);
    void unloadEffect(const std::string& name);

    // The feed a reading voice hands its samples of `sampleRate` Hz to, mixed over the music and
    // effects at full level (neither volume applies: muting the music must not mute the voice).
    // Null when sound goes nowhere. Starts the player when it has not started. A feed outlives
    // shutdown() but is no longer heard: ask again after a restart.
    std::shared_ptr<SampleFeed> speechFeed(int sampleRate);

    const AudioRecord& record() const { return record_; }
    // Forgets the history (effects, stops, counters, unplayable names); keeps the current
    // music, pause states, preloads and volumes.
    void clearRecord();

  private:
    struct OpenedDevice {
        std::unique_ptr<AudioBackend> backend;  // null when no device opened
        std::string error;
    };
    AudioBackend& backend();
    void finishOpening();  // waits for the opening ahead, if any, and takes its backend
    void install(std::unique_ptr<AudioBackend> backend);
    std::optional<std::string> findFile(const std::string& name) const;
    void reportUnplayable(const std::string& name, const std::string& why);

    std::unique_ptr<AudioBackend> backend_;
    std::future<OpenedDevice> opening_;  // valid while the device opens ahead
    PathResolver resolver_;
    AudioRecord record_;
    std::map<std::string, std::string> preloadedPaths_;  // name -> resolved path
    int nextEffectId_ = 1;
};

}  // namespace engine
