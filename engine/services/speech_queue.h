// SpeechQueue: the texts a voice has been asked to say, said one after the other on a thread of
// its own, so that asking never waits for synthesis or for a daemon's answer. A replacing text
// drops the ones waiting and tells the one being said to stop (its `stillWanted` turns false).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class SpeechQueue {
  public:
    struct Utterance {
        std::string text;
        std::string language;
        bool replaces = false;  // what was said before it was dropped when it was asked for
    };
    using StillWanted = std::function<bool()>;
    // Says one utterance on the queue's thread; long work checks `stillWanted` and ends early
    // once it is false.
    using Speaker = std::function<void(const Utterance&, const StillWanted& stillWanted)>;

    explicit SpeechQueue(Speaker speaker);
    // Drops what waits, lets the utterance being said notice and joins the thread.
    ~SpeechQueue();
    SpeechQueue(const SpeechQueue&) = delete;
    SpeechQueue& operator=(const SpeechQueue&) = delete;

    // Queues the utterance; a replacing one first drops everything asked for before it.
    void push(Utterance utterance);

  private:
    void run();

    Speaker speaker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Utterance> waiting_;
    uint64_t generation_ = 0;  // raised by every replacing utterance and at the end
    bool stopping_ = false;
    std::thread thread_;  // last: starts once the rest is ready
};

}  // namespace engine
