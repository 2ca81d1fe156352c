// The sample feed: an SDL audio stream converts the fed samples to the output's format; the
// output's thread takes what is ready and mixes it in at full level.
#include "engine/services/sample_feed.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

// frameBytes_ is the size of one output frame over all channels: 16-bit stereo gives 16 / 8 * 2 =
// 4 bytes. When SDL cannot build the converter, stream_ is null, and the methods that use it check
// for that first.
SampleFeed::SampleFeed(int sourceRate, int outputRate, uint16_t outputFormat, int outputChannels)
    : sourceRate_(sourceRate), outputRate_(outputRate), outputFormat_(outputFormat),
      frameBytes_(static_cast<int>(SDL_AUDIO_BITSIZE(outputFormat) / 8) * outputChannels),
      stream_(SDL_NewAudioStream(AUDIO_S16SYS, 1, sourceRate, outputFormat,
                                 static_cast<Uint8>(outputChannels), outputRate)) {}

SampleFeed::~SampleFeed() {
    if (stream_) SDL_FreeAudioStream(stream_);
}

bool SampleFeed::write(const int16_t* samples, int count) {
    if (count <= 0) return true;
    std::lock_guard lock(mutex_);
    // SDL takes a length in bytes, two per sample: 480 samples are passed as 960.
    return stream_ && SDL_AudioStreamPut(stream_, samples, count * 2) == 0;
}

void SampleFeed::finishText() {
    std::lock_guard lock(mutex_);
    if (stream_) SDL_AudioStreamFlush(stream_);
}

void SampleFeed::clear() {
    std::lock_guard lock(mutex_);
    if (stream_) SDL_AudioStreamClear(stream_);
}

void SampleFeed::mixInto(uint8_t* stream, int bytes) {
    std::lock_guard lock(mutex_);
    if (!stream_ || bytes <= 0) return;
    // Rounded down to whole frames so the channels stay aligned: with 4096 bytes asked for, 1023
    // ready and 4-byte frames, 1023 / 4 * 4 = 1020 are taken and 3 wait in the converter.
    const int wanted = std::min(bytes, SDL_AudioStreamAvailable(stream_)) / frameBytes_ * frameBytes_;
    if (wanted <= 0) return;
    if (scratch_.size() < static_cast<size_t>(wanted)) scratch_.resize(static_cast<size_t>(wanted));
    const int got = SDL_AudioStreamGet(stream_, scratch_.data(), wanted);
    if (got <= 0) return;
    // Adds to the sound already in the buffer; bytes past `got` keep what they held.
    SDL_MixAudioFormat(stream, scratch_.data(), outputFormat_, static_cast<Uint32>(got),
                       SDL_MIX_MAXVOLUME);
    // Counts what SDL delivered, not what was wanted; clear() leaves this total alone.
    mixedBytes_ += static_cast<uint64_t>(got);
}

uint64_t SampleFeed::mixedFrames() const {
    std::lock_guard lock(mutex_);
    return mixedBytes_ / static_cast<uint64_t>(frameBytes_);
}

}  // namespace engine
