// The speech queue's thread.
#include "engine/services/speech_queue.h"

namespace engine {

// A worker thread takes utterances from the front of waiting_ and hands them to the speaker with
// the lock released, so push() can queue or replace meanwhile. mutex_ guards the queue, stopping_
// and generation_. Raising generation_ is what makes the running utterance's check turn false.
SpeechQueue::SpeechQueue(Speaker speaker) : speaker_(std::move(speaker)), thread_([this] { run(); }) {}

SpeechQueue::~SpeechQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        ++generation_;
        waiting_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void SpeechQueue::push(Utterance utterance) {
    {
        std::lock_guard lock(mutex_);
        if (utterance.replaces) {
            ++generation_;
            waiting_.clear();
        }
        waiting_.push_back(std::move(utterance));
    }
    wake_.notify_all();
}

void SpeechQueue::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) return;
        Utterance utterance = std::move(waiting_.front());
        waiting_.pop_front();
        // Read under the same lock as the pop, so a replacement that comes later differs from it.
        const uint64_t generation = generation_;
        lock.unlock();
        speaker_(utterance, [this, generation] {
            std::lock_guard check(mutex_);
            return generation == generation_;
        });
        lock.lock();
    }
}

}  // namespace engine
