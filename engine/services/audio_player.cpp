// The audio player facade: resolves sound names to files (with the extension fallback), keeps
// the record of what was asked, and hands the work to the backend chosen at start.
#include "engine/services/audio_player.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "engine/core/display_text.h"
#include "engine/services/audio_backend.h"
#include "engine/services/service_call_log.h"

namespace engine {
namespace {

float clampUnit(float value, float low = 0.0f) {
    // Written as a negated comparison because every comparison with NaN is false: `value < low`
    // would let NaN through, and std::min would then return it. The low bound is 0 for volumes and
    // gain and -1 for pan, so a pan of -0.3 stays as it is while a volume of -0.3 becomes 0.
    if (!(value >= low)) return low;  // also NaN
    return std::min(value, 1.0f);
}

std::optional<std::string> existingFile(const std::string& name) {
    std::error_code ec;
    // The error_code overload turns a filesystem error into "no such file" instead of an
    // exception. A directory is refused as well.
    if (std::filesystem::is_regular_file(name, ec)) return name;
    return std::nullopt;
}

// "sounds/theme.mp3" -> "sounds/theme"; a name without an extension is its own stem.
std::string stemOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    const size_t slash = name.rfind('/');
    // A dot before the last slash belongs to a directory: in "v1.2/theme" the dot is at 2 and the
    // slash at 4, so the name is returned whole.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name;
    return name.substr(0, dot);
}

// Writes the call down when the service call record is on (the headless host's).
void noteCall(const std::string& what) {
    ServiceCallLog& log = ServiceCallLog::instance();
    if (log.isOn()) log.note(what);
}
bool recording() {
    // Callers ask this before they build a text with numbers or names, so that no formatting is
    // done while the record is off. Calls with a fixed text go straight to noteCall, which checks
    // for itself.
    return ServiceCallLog::instance().isOn();
}

// The effect's parameters that differ from a plain play, then the effects volume it plays at.
std::string effectCall(const std::string& name, bool loop, float pitch, float pan, float gain,
                       float effectsVolume) {
    // The pitch, pan and gain written here are the values asked for, before playEffect clamps them
    // for the backend.
    std::string what = "effect " + quotedText(name);
    if (loop) what += " loop";
    if (pitch != 1.0f) what += " pitch=" + formatNumber(pitch);
    if (pan != 0.0f) what += " pan=" + formatNumber(pan);
    if (gain != 1.0f) what += " gain=" + formatNumber(gain);
    return what + " volume=" + formatNumber(effectsVolume);
}

}  // namespace

AudioPlayer::AudioPlayer() = default;
AudioPlayer::~AudioPlayer() {
    shutdown();
}

AudioPlayer& AudioPlayer::instance() {
    static AudioPlayer player;
    return player;
}

namespace {
void tellNoDevice(const std::string& error) {
    std::cerr << "audio: no sound device (" << error << "); playing silently\n";
}
}  // namespace

void AudioPlayer::start(AudioBackendKind kind) {
    // Ends a running backend, or one still being opened ahead, before another is made, so two
    // never hold the device at once.
    shutdown();
    std::unique_ptr<AudioBackend> mixer;
    if (kind != AudioBackendKind::Silent) {
        std::string error;
        mixer = makeMixerAudioBackend(error);
        if (!mixer) tellNoDevice(error);
    }
    // Still null for Silent or when no device opened; install then puts the silent backend in its
    // place.
    install(std::move(mixer));
}

void AudioPlayer::openDeviceAhead() {
    if (backend_ || opening_.valid()) return;
    // The thread touches no member of the player: the backend and the error text come back through
    // the future, and finishOpening installs them on the caller's thread.
    opening_ = std::async(std::launch::async, [] {
        OpenedDevice opened;
        opened.backend = makeMixerAudioBackend(opened.error);
        releaseSdlThreadState();
        return opened;
    });
}

void AudioPlayer::finishOpening() {
    if (!opening_.valid()) return;
    // get() blocks until the thread is done and leaves opening_ invalid, so a further call returns
    // at the check above.
    OpenedDevice opened = opening_.get();
    if (!opened.backend) tellNoDevice(opened.error);
    install(std::move(opened.backend));
}

// The backend that plays from now on (silence when null), at the volumes asked so far.
void AudioPlayer::install(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : makeSilentAudioBackend();
    // A new backend knows nothing of volumes set earlier, which until now were kept in the record
    // alone.
    backend_->setMusicVolume(record_.musicVolume);
    backend_->setEffectsVolume(record_.effectsVolume);
}

void AudioPlayer::shutdown() {
    // Must come before the check of backend_: a device still opening is installed here and
    // released just below, where otherwise it would stay in opening_.
    finishOpening();
    if (!backend_) return;
    backend_.reset();
    // The preloads went with the backend. If the names stayed, preloadEffect would skip them after
    // a restart and the new backend would never load them. Volumes, counters and the effects
    // history are kept.
    preloadedPaths_.clear();
    record_.preloaded.clear();
    record_.musicName.clear();
    record_.musicPath.clear();
    record_.musicPaused = false;
    record_.effectsPaused = false;
}

bool AudioPlayer::isStarted() const {
    return backend_ != nullptr || opening_.valid();
}
bool AudioPlayer::isSilent() const {
    // Also true while the device opens ahead, since backend_ is not set until finishOpening has
    // run.
    return !backend_ || backend_->isSilent();
}

void AudioPlayer::setPathResolver(PathResolver resolver) {
    resolver_ = std::move(resolver);
}

AudioBackend& AudioPlayer::backend() {
    // Comes before the check, because start() would shut down the device opened ahead and open it
    // a second time. Stops, pauses and volume changes use backend_ directly and so never start the
    // player.
    finishOpening();
    if (!backend_) start(AudioBackendKind::Automatic);
    return *backend_;
}

std::optional<std::string> AudioPlayer::findFile(const std::string& name) const {
    auto resolve = [this](const std::string& candidate) {
        // A resolver replaces the plain file check; the two are not combined.
        return resolver_ ? resolver_(candidate) : existingFile(candidate);
    };
    if (auto path = resolve(name)) return path;
    const std::string stem = stemOf(name);
    // For "theme.mp3" the order is theme.mp3, theme.ogg, theme.wav, the name itself not being
    // tried twice. Whatever follows the last dot counts as the extension, so "step1.5" falls back
    // to "step1.ogg".
    for (const char* extension : {".ogg", ".wav", ".mp3"}) {
        const std::string candidate = stem + extension;
        if (candidate == name) continue;
        if (auto path = resolve(candidate)) return path;
    }
    return std::nullopt;
}

void AudioPlayer::reportUnplayable(const std::string& name, const std::string& why) {
    record_.unplayable.push_back(name);
    if (recording()) noteCall("not played " + quotedText(name) + ": " + why);
    std::cerr << "audio: cannot play \"" << name << "\": " << why << "\n";
}

void AudioPlayer::playMusic(const std::string& name, bool loop) {
    if (recording()) {
        noteCall("music " + quotedText(name) + (loop ? " loop" : " once") +
               " volume=" + formatNumber(record_.musicVolume));
    }
    if (name.empty()) return;
    const auto path = findFile(name);
    if (!path) return reportUnplayable(name, "no such file");
    std::string error;
    // The record changes only once the backend has accepted the file; after a failure it still
    // names the music before.
    if (!backend().playMusic(*path, loop, error)) return reportUnplayable(name, error);
    record_.musicName = name;
    record_.musicPath = *path;
    record_.musicLooping = loop;
    record_.musicPaused = false;
    ++record_.musicStarts;
}

void AudioPlayer::stopMusic() {
    noteCall("music stop");
    // No need to wait for a device that is still opening: playing goes through backend(), which
    // waits, so no music can have started on it.
    if (backend_) backend_->stopMusic();
    record_.musicName.clear();
    record_.musicPath.clear();
    record_.musicPaused = false;
    ++record_.musicStops;
}

void AudioPlayer::pauseMusic() {
    noteCall("music pause");
    // musicName stays set when a piece ends by itself, so a pause after the end still marks the
    // music as paused.
    if (!backend_ || record_.musicName.empty()) return;
    backend_->pauseMusic();
    record_.musicPaused = true;
}

void AudioPlayer::resumeMusic() {
    noteCall("music resume");
    if (!backend_ || !record_.musicPaused) return;
    backend_->resumeMusic();
    record_.musicPaused = false;
}

bool AudioPlayer::isMusicPlaying() const {
    return backend_ && backend_->isMusicPlaying();
}

void AudioPlayer::setMusicVolume(float volume) {
    record_.musicVolume = clampUnit(volume);
    if (recording()) noteCall("music volume=" + formatNumber(record_.musicVolume));
    if (backend_) backend_->setMusicVolume(record_.musicVolume);
}

float AudioPlayer::musicVolume() const {
    return record_.musicVolume;
}

int AudioPlayer::playEffect(const std::string& name, bool loop, float pitch, float pan,
                            float gain) {
    if (recording()) noteCall(effectCall(name, loop, pitch, pan, gain, record_.effectsVolume));
    if (name.empty()) return 0;
    auto preloaded = preloadedPaths_.find(name);
    // A preloaded effect plays from the path found at preload time, the one the backend was given,
    // even if the resolver would now answer differently.
    const auto path = preloaded != preloadedPaths_.end() ? preloaded->second : findFile(name);
    if (!path) {
        reportUnplayable(name, "no such file");
        return 0;
    }
    // The id is used up even when the play fails: if 1 fails, the next effect gets 2. Counting
    // from 1 leaves 0 to mean that nothing plays.
    const int id = nextEffectId_++;
    std::string error;
    // The backend gets clamped values while the record below keeps those asked for: a pan of -1.5
    // plays as -1 and is recorded as -1.5. Pitch is not passed on.
    if (!backend().playEffect(id, *path, loop, clampUnit(pan, -1.0f), clampUnit(gain), error)) {
        reportUnplayable(name, error);
        return 0;
    }
    // The backend pauses the effects that play at the moment; one started since joins them.
    const bool paused = record_.effectsPaused;
    if (paused) backend().pauseAllEffects();
    record_.effects.push_back({id, name, *path, loop, pitch, pan, gain, paused});
    return id;
}

void AudioPlayer::stopEffect(int id) {
    if (recording()) noteCall("effect stop id=" + std::to_string(id));
    // Every id is recorded, even 0 or one that was never given out.
    record_.stoppedEffects.push_back(id);
    if (backend_) backend_->stopEffect(id);
}

void AudioPlayer::pauseAllEffects() {
    noteCall("effects pause");
    ++record_.pauseAllCount;
    // Set even without a backend, so an effect that later starts the player begins paused.
    record_.effectsPaused = true;
    if (backend_) backend_->pauseAllEffects();
}

void AudioPlayer::resumeAllEffects() {
    noteCall("effects resume");
    ++record_.resumeAllCount;
    record_.effectsPaused = false;
    if (backend_) backend_->resumeAllEffects();
}

void AudioPlayer::stopAllEffects() {
    noteCall("effects stop");
    ++record_.stopAllCount;
    // effectsPaused is left alone: effects started after this still begin paused until
    // resumeAllEffects.
    if (backend_) backend_->stopAllEffects();
}

void AudioPlayer::setEffectsVolume(float volume) {
    record_.effectsVolume = clampUnit(volume);
    if (recording()) noteCall("effects volume=" + formatNumber(record_.effectsVolume));
    if (backend_) backend_->setEffectsVolume(record_.effectsVolume);
}

float AudioPlayer::effectsVolume() const {
    return record_.effectsVolume;
}

void AudioPlayer::preloadEffect(const std::string& name) {
    if (recording()) noteCall("effect preload " + quotedText(name));
    // A name that failed is not in the map, so asking again tries it again.
    if (name.empty() || preloadedPaths_.count(name)) return;
    const auto path = findFile(name);
    if (!path) return reportUnplayable(name, "no such file");
    std::string error;
    if (!backend().preloadEffect(*path, error)) return reportUnplayable(name, error);
    preloadedPaths_[name] = *path;
    record_.preloaded.push_back(name);
}

void AudioPlayer::unloadEffect(const std::string& name) {
    if (recording()) noteCall("effect unload " + quotedText(name));
    auto preloaded = preloadedPaths_.find(name);
    // The path is copied out of the map because the next line erases the entry. A name that was
    // never preloaded is looked up, since the backend may still be playing it.
    const auto path = preloaded != preloadedPaths_.end() ? preloaded->second : findFile(name);
    if (preloaded != preloadedPaths_.end()) preloadedPaths_.erase(preloaded);
    std::erase(record_.preloaded, name);
    if (path && backend_) backend_->unloadEffect(*path);
}

std::shared_ptr<SampleFeed> AudioPlayer::speechFeed(int sampleRate) {
    return backend().speechFeed(sampleRate);
}

void AudioPlayer::clearRecord() {
    // Starts from defaults and copies back what describes the present state, so a field added to
    // AudioRecord is reset here unless it is copied too. Effect ids go on counting.
    AudioRecord fresh;
    fresh.musicName = record_.musicName;
    fresh.musicPath = record_.musicPath;
    fresh.musicLooping = record_.musicLooping;
    fresh.musicPaused = record_.musicPaused;
    fresh.musicVolume = record_.musicVolume;
    fresh.effectsVolume = record_.effectsVolume;
    fresh.effectsPaused = record_.effectsPaused;
    fresh.preloaded = record_.preloaded;
    record_ = std::move(fresh);
}

}  // namespace engine
