// DecodePool: a few worker threads that read and decode picture files off the game's thread.
// A job is one file. The game's thread picks the picture up when it needs it: a job no worker
// has started yet it decodes itself at once, one a worker is decoding it waits for, and a
// finished one it simply takes. Workers touch nothing but the job and the file, so the game's
// objects stay on the game's thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/resources/image.h"

namespace engine {

class DecodePool {
  public:
    static constexpr int kDefaultWorkers = 2;

    // One file's decoding, shared by the pool and the one who waits for its picture.
    class Job {
      public:
        explicit Job(std::string path) : path_(std::move(path)) {}
        const std::string& path() const { return path_; }
        bool finished() const;
        // How many threads wait for this job's worker to finish it (for tests).
        int waiting() const;

      private:
        friend class DecodePool;
        enum class State { Queued, Running, Done };

        const std::string path_;
        mutable std::mutex mutex_;
        std::condition_variable done_;
        State state_ = State::Queued;
        int waiting_ = 0;
        std::optional<Image> image_;
        std::string error_;
    };

    // The game's pool; its workers start with the first job.
    static DecodePool& instance();

    explicit DecodePool(int workers = kDefaultWorkers);
    ~DecodePool();  // workers finish the job they hold, then stop; queued jobs are left
    DecodePool(const DecodePool&) = delete;
    DecodePool& operator=(const DecodePool&) = delete;

    // Queues the file's decoding; `first` puts it before everything queued.
    std::shared_ptr<Job> submit(std::string path, bool first = false);
    // The job's picture, decoded on this thread when no worker has started it, else waited for.
    // Taken once: a second call gives nullopt. On failure the reason goes to *error.
    std::optional<Image> finish(Job& job, std::string* error = nullptr);

    // For tests: paused workers start no further job (one they hold goes on); and a hook that
    // runs on a worker after it took a job and before it decodes it.
    void setPaused(bool paused);
    void setStartHook(std::function<void(const Job&)> hook);

  private:
    void startWorkers();
    void work();
    static void decodeInto(Job& job);

    const int workerCount_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> queue_;
    std::vector<std::thread> workers_;
    std::function<void(const Job&)> startHook_;
    bool paused_ = false;
    bool stopping_ = false;
};

}  // namespace engine
