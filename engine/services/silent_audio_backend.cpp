// The audio backend for machines without a sound device: it checks that each file can be read,
// remembers whether music is on and paused, and plays nothing.
#include <fstream>

#include "engine/services/audio_backend.h"

namespace engine {
namespace {

bool readable(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (file.good() && file.peek() != std::ifstream::traits_type::eof()) return true;
    error = file.good() ? "the file is empty" : "the file cannot be read";
    return false;
}

class SilentAudioBackend final : public AudioBackend {
  public:
    bool isSilent() const override { return true; }

    bool playMusic(const std::string& path, bool, std::string& error) override {
        if (!readable(path, error)) return false;
        musicOn_ = true;
        musicPaused_ = false;
        return true;
    }
    void stopMusic() override { musicOn_ = musicPaused_ = false; }
    void pauseMusic() override { musicPaused_ = musicOn_; }
    void resumeMusic() override { musicPaused_ = false; }
    bool isMusicPlaying() const override { return musicOn_ && !musicPaused_; }
    void setMusicVolume(float) override {}

    bool playEffect(int, const std::string& path, bool, float, float, std::string& error) override {
        return readable(path, error);
    }
    void stopEffect(int) override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float) override {}

    bool preloadEffect(const std::string& path, std::string& error) override {
        return readable(path, error);
    }
    void unloadEffect(const std::string&) override {}

    // Nobody would hear it: a voice asking for one knows it cannot speak.
    std::shared_ptr<SampleFeed> speechFeed(int) override { return nullptr; }

  private:
    bool musicOn_ = false;
    bool musicPaused_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSilentAudioBackend() {
    return std::make_unique<SilentAudioBackend>();
}

}  // namespace engine
