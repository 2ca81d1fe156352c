// SampleFeed: 16-bit mono samples handed over from any thread (a voice synthesising on a thread
// of its own) and mixed over the music and effects by the sound output, at its own pace and in
// its own format. Clearing drops everything not yet mixed at once, so a replaced or hushed text
// stops within the output's own buffer. What is fed plays at full level: it is the reading
// voice, which the music and effects volumes do not reach.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

struct _SDL_AudioStream;

namespace engine {

class SampleFeed {
  public:
    // Samples of `sourceRate` Hz for an output of `outputRate` Hz, SDL sample format
    // `outputFormat` and `outputChannels` channels.
    SampleFeed(int sourceRate, int outputRate, uint16_t outputFormat, int outputChannels);
    ~SampleFeed();
    SampleFeed(const SampleFeed&) = delete;
    SampleFeed& operator=(const SampleFeed&) = delete;

    // False when the conversion to the output's format could not be set up.
    bool isReady() const { return stream_ != nullptr; }
    int sourceRate() const { return sourceRate_; }
    int outputRate() const { return outputRate_; }

    // Any thread. Adds samples after those waiting; false when they could not be taken.
    bool write(const int16_t* samples, int count);
    // Any thread. The end of a text: the last samples held back by the rate conversion follow.
    void finishText();
    // Any thread. Drops everything not yet mixed.
    void clear();

    // The output's thread: mixes what is ready (up to `bytes`) into `stream`, which holds the
    // output's own samples.
    void mixInto(uint8_t* stream, int bytes);
    // Frames of output mixed in so far.
    uint64_t mixedFrames() const;

  private:
    const int sourceRate_;
    const int outputRate_;
    const uint16_t outputFormat_;
    const int frameBytes_;
    mutable std::mutex mutex_;
    _SDL_AudioStream* stream_ = nullptr;
    std::vector<uint8_t> scratch_;  // the output's thread's own
    uint64_t mixedBytes_ = 0;
};

}  // namespace engine
