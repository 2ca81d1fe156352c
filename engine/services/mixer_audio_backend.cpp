// The audio backend over SDL_mixer: one music stream and a fixed set of effect channels. Each
// effect gets a free channel (the oldest one is taken over when all are busy); the channel
// remembers the effect's id and gain so stopping one effect and changing the effects volume
// reach the right sounds. Decoded effects are kept until unloaded or shut down. The speech feed
// is mixed in after everything else, on the mixer's own thread, so a voice shares the one
// device the music holds.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/services/audio_backend.h"
#include "engine/services/sample_feed.h"

namespace engine {
namespace {

constexpr int kEffectChannels = 32;

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

Uint8 panLevel(float side) {
    return static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, side)));
}

class MixerAudioBackend final : public AudioBackend {
  public:
    MixerAudioBackend() : channelIds_(kEffectChannels, 0), channelGains_(kEffectChannels, 1.0f) {}

    ~MixerAudioBackend() override {
        Mix_SetPostMix(nullptr, nullptr);  // a feed still held by a voice is no longer mixed
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool isSilent() const override { return false; }

    bool playMusic(const std::string& path, bool loop, std::string& error) override {
        Mix_Music* next = Mix_LoadMUS(path.c_str());
        if (!next) {
            error = Mix_GetError();
            return false;
        }
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = next;
        Mix_VolumeMusic(mixerVolume(musicVolume_));
        if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
            error = Mix_GetError();
            return false;
        }
        return true;
    }

    void stopMusic() override { Mix_HaltMusic(); }
    void pauseMusic() override { Mix_PauseMusic(); }
    void resumeMusic() override { Mix_ResumeMusic(); }
    bool isMusicPlaying() const override {
        return music_ && Mix_PlayingMusic() && !Mix_PausedMusic();
    }
    void setMusicVolume(float volume) override {
        musicVolume_ = volume;
        Mix_VolumeMusic(mixerVolume(volume));
    }

    bool playEffect(int id, const std::string& path, bool loop, float pan, float gain,
                    std::string& error) override {
        Mix_Chunk* sound = chunk(path, error);
        if (!sound) return false;
        int channel = freeChannel();
        Mix_Volume(channel, mixerVolume(gain * effectsVolume_));
        Mix_SetPanning(channel, panLevel(1.0f - pan), panLevel(1.0f + pan));
        if (Mix_PlayChannel(channel, sound, loop ? -1 : 0) < 0) {
            error = Mix_GetError();
            return false;
        }
        channelIds_[channel] = id;
        channelGains_[channel] = gain;
        return true;
    }

    void stopEffect(int id) override {
        for (int channel = 0; channel < kEffectChannels; ++channel) {
            if (channelIds_[channel] == id && Mix_Playing(channel)) Mix_HaltChannel(channel);
        }
    }
    void pauseAllEffects() override { Mix_Pause(-1); }
    void resumeAllEffects() override { Mix_Resume(-1); }
    void stopAllEffects() override { Mix_HaltChannel(-1); }
    void setEffectsVolume(float volume) override {
        effectsVolume_ = volume;
        for (int channel = 0; channel < kEffectChannels; ++channel) {
            Mix_Volume(channel, mixerVolume(channelGains_[channel] * volume));
        }
    }

    bool preloadEffect(const std::string& path, std::string& error) override {
        return chunk(path, error) != nullptr;
    }
    void unloadEffect(const std::string& path) override {
        auto found = chunks_.find(path);
        if (found == chunks_.end()) return;
        Mix_FreeChunk(found->second);  // halts the channels playing it first
        chunks_.erase(found);
    }

    std::shared_ptr<SampleFeed> speechFeed(int sampleRate) override {
        if (feed_ && feed_->sourceRate() == sampleRate) return feed_;
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        if (sampleRate <= 0 || Mix_QuerySpec(&frequency, &format, &channels) == 0) return nullptr;
        auto feed = std::make_shared<SampleFeed>(sampleRate, frequency, format, channels);
        if (!feed->isReady()) return nullptr;
        // Swapped under the mixer's lock: the old feed is not mixed once this returns.
        Mix_SetPostMix(mixFeed, feed.get());
        feed_ = std::move(feed);
        return feed_;
    }

  private:
    static void SDLCALL mixFeed(void* feed, Uint8* stream, int bytes) {
        static_cast<SampleFeed*>(feed)->mixInto(stream, bytes);
    }

    Mix_Chunk* chunk(const std::string& path, std::string& error) {
        if (auto found = chunks_.find(path); found != chunks_.end()) return found->second;
        Mix_Chunk* loaded = Mix_LoadWAV(path.c_str());
        if (!loaded) {
            error = Mix_GetError();
            return nullptr;
        }
        return chunks_[path] = loaded;
    }

    int freeChannel() {
        int channel = Mix_GroupAvailable(-1);
        if (channel >= 0) return channel;
        channel = Mix_GroupOldest(-1);
        if (channel < 0) channel = 0;
        Mix_HaltChannel(channel);
        return channel;
    }

    Mix_Music* music_ = nullptr;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<int> channelIds_;
    std::vector<float> channelGains_;
    std::shared_ptr<SampleFeed> feed_;
};

}  // namespace

std::unique_ptr<AudioBackend> makeMixerAudioBackend(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);  // a format it lacks is reported file by file
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kEffectChannels);
    return std::make_unique<MixerAudioBackend>();
}

void releaseSdlThreadState() {
    SDL_TLSCleanup();
}

}  // namespace engine
