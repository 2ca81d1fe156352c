// DecodePool: a few worker threads that read and decode picture files off the game's thread.
// A job is one file: the whole picture, or some parts of it decoded in one pass. The game's thread picks the picture up when it needs it: a job no worker
// has started yet it decodes itself at once, one a worker is decoding it waits for, and a
// finished one it simply takes. Workers touch nothing but the job and the file, so the game's
// objects stay on the game's thread.
#pragma once

#include <atomic>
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

#include "engine/resources/alpha_mask.h"
#include "engine/resources/image.h"

namespace engine {

class DecodePool {
  public:
    static constexpr int kDefaultWorkers = 2;

    // One file's decoding, shared by the pool and the one who waits for its picture.
    class Job {
      public:
        // `parts`: regions of the picture, each decoded on its own; none for the whole picture.
        explicit Job(std::string path, std::vector<PixelRect> parts = {})
            : path_(std::move(path)), parts_(std::move(parts)) {}
        const std::string& path() const { return path_; }
        const std::vector<PixelRect>& parts() const { return parts_; }
        bool finished() const;
        // How many threads wait for this job's worker to finish it (for tests).
        int waiting() const;
        // Asks the worker to make the alpha mask of `region` (pixels of part `part`) from the
        // decoded pixels before it hands them over (a hit test can then read it without them).
        void wantMask(size_t part, PixelRect region);

      private:
        friend class DecodePool;
        enum class State { Queued, Running, Done };

        const std::string path_;
        const std::vector<PixelRect> parts_;
        mutable std::mutex mutex_;
        std::condition_variable done_;
        State state_ = State::Queued;
        int waiting_ = 0;
        std::vector<std::optional<Image>> images_;  // one per part, or the whole picture
        // The masks asked for, made by whoever decodes, with the part each is of.
        struct Mask {
            size_t part;
            PixelRect region;
            std::optional<AlphaMask> made;
        };
        std::vector<Mask> masks_;
        std::string error_;
        // While a worker decodes the whole picture row by row: its pixels, size and rows done.
        const uint8_t* partial_ = nullptr;
        PictureSize partialSize_;
        int rowsDone_ = 0;
    };

    // The game's pool; its workers start with the first job. A fork waits for its workers to
    // finish the jobs they hold, so the child inherits no lock held and no job half decoded; in
    // the child, where the workers are gone, the first job starts new ones.
    static DecodePool& instance();

    explicit DecodePool(int workers = kDefaultWorkers);
    ~DecodePool();  // workers finish the job they hold, then stop; queued jobs are left
    DecodePool(const DecodePool&) = delete;
    DecodePool& operator=(const DecodePool&) = delete;

    // Queues the file's decoding, of the whole picture or of `parts` of it; `first` puts it
    // before everything queued.
    std::shared_ptr<Job> submit(std::string path, bool first = false,
                                std::vector<PixelRect> parts = {});
    // The job's picture (part `part`, for a job of parts), decoded on this thread when no worker
    // has started the job, else waited for. Each is taken once: a second call gives nullopt. On
    // failure the reason goes to *error. While a worker decodes a whole picture, `early` is given
    // its rows as they are finished (the picture's pixels, read-only, from its top row, its size
    // as the file declares it, and the rows from `top` on that are new), so they can be used
    // while the rest decodes.
    using RowsReady =
        std::function<void(const uint8_t* pixels, PictureSize size, int top, int count)>;
    std::optional<Image> finish(Job& job, size_t part = 0, std::string* error = nullptr,
                                const RowsReady& early = {});
    // The alpha mask of `region` of the job's part `part`, made where the picture is decoded:
    // a job no worker has started goes to the front of the queue and a worker's result is
    // waited for, so the caller's thread never decodes for a mask. The pixels stay in the job
    // for finish(). Nullopt when no worker can take the job (paused, or a pool without workers)
    // or its picture was already taken.
    std::optional<AlphaMask> mask(const std::shared_ptr<Job>& job, size_t part, PixelRect region);
    // For tests: how many pictures finish() has decoded on its caller's thread, and how many
    // callers of mask() wait for a worker now.
    int decodedByCallers() const;
    int callersWaitingForMasks() const;

    // For tests: paused workers start no further job (one they hold goes on); and a hook that
    // runs on a worker after it took a job and before it decodes it.
    void setPaused(bool paused);
    void setStartHook(std::function<void(const Job&)> hook);

  private:
    void startWorkers();
    void work();
    // Around a fork of the process: the workers are stopped between jobs while the pool's lock
    // is held, then let go on in the parent; the child starts afresh without them.
    void holdForFork();
    void releaseAfterForkInParent();
    void resetAfterForkInChild();
    static void decodeInto(Job& job);
    static void makeWantedMasks(Job& job, std::unique_lock<std::mutex>& lock);

    const int workerCount_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;  // told when no worker holds a job
    int busy_ = 0;                  // workers that took a job and have not finished it
    bool forking_ = false;          // a fork waits: workers take no further job
    std::deque<std::shared_ptr<Job>> queue_;
    std::vector<std::thread> workers_;
    // In a forked child, the parent's workers, which cannot be joined there (never freed).
    std::vector<std::thread>* leftByFork_ = nullptr;
    std::function<void(const Job&)> startHook_;
    bool paused_ = false;
    bool stopping_ = false;
    std::atomic<int> decodedByCallers_{0};
    std::atomic<int> waitingForMasks_{0};
};

}  // namespace engine
