// DecodePool: the queue, the workers and the hand-over of a job's picture.
#include "engine/resources/decode_pool.h"

#include <SDL_image.h>
#include <pthread.h>

#include <algorithm>
#include <functional>
#include <new>
#include <utility>

#include "engine/resources/resource_files.h"

namespace engine {

bool DecodePool::Job::finished() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Done;
}

int DecodePool::Job::waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_;
}

void DecodePool::Job::wantMask(size_t part, PixelRect region) {
    std::lock_guard lock(mutex_);
    for (const Mask& wanted : masks_)
        if (wanted.part == part && wanted.region == region) return;
    masks_.push_back({part, region, std::nullopt});
}

DecodePool& DecodePool::instance() {
    static DecodePool pool;
    static const bool forkSafe =
        pthread_atfork([] { instance().holdForFork(); },
                       [] { instance().releaseAfterForkInParent(); },
                       [] { instance().resetAfterForkInChild(); }) == 0;
    (void)forkSafe;
    return pool;
}

void DecodePool::holdForFork() {
    std::unique_lock lock(mutex_);
    forking_ = true;
    idle_.wait(lock, [this] { return busy_ == 0; });
    lock.release();  // held across the fork; given back by one of the two handlers below
}

void DecodePool::releaseAfterForkInParent() {
    forking_ = false;
    mutex_.unlock();
    wake_.notify_all();
}

void DecodePool::resetAfterForkInChild() {
    // Only the forking thread lives on in the child. The workers' thread objects stand for
    // threads that do not exist here: they can be neither joined nor destroyed, so they are
    // left aside for good. The condition variables are made anew, without the waits of those
    // threads; the lock is this thread's own and is given back.
    leftByFork_ = new std::vector<std::thread>(std::move(workers_));
    workers_.clear();
    new (&wake_) std::condition_variable;
    new (&idle_) std::condition_variable;
    forking_ = false;
    mutex_.unlock();
}

// A negative count is taken as 0. With 0 workers no thread starts, and a job is decoded by finish
// on the thread that asks for it.
DecodePool::DecodePool(int workers) : workerCount_(workers < 0 ? 0 : workers) {}

DecodePool::~DecodePool() {
    {
        // Set under the mutex so that a worker between testing its wait condition and falling
        // asleep cannot miss the change.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

// submit calls this with mutex_ held, so new workers block in work() until its job is queued.
void DecodePool::startWorkers() {
    // The image library sets up its format readers on first use, which is not safe to race:
    // do it here, on the thread that submits, before any worker decodes.
    static const int ready = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    (void)ready;
    for (int i = 0; i < workerCount_; ++i) workers_.emplace_back([this] { work(); });
}

std::shared_ptr<DecodePool::Job> DecodePool::submit(std::string path, bool first,
                                                    std::vector<PixelRect> parts) {
    auto job = std::make_shared<Job>(std::move(path), std::move(parts));
    {
        std::lock_guard lock(mutex_);
        if (workers_.empty()) startWorkers();
        if (first) {
            queue_.push_front(job);
        } else {
            queue_.push_back(job);
        }
    }
    wake_.notify_one();
    return job;
}

void DecodePool::setPaused(bool paused) {
    {
        std::lock_guard lock(mutex_);
        paused_ = paused;
    }
    wake_.notify_all();
}

void DecodePool::setStartHook(std::function<void(const Job&)> hook) {
    std::lock_guard lock(mutex_);
    startHook_ = std::move(hook);
}

void DecodePool::work() {
    for (;;) {
        std::shared_ptr<Job> job;
        std::function<void(const Job&)> hook;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] {
                return stopping_ || (!paused_ && !forking_ && !queue_.empty());
            });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
            hook = startHook_;
            ++busy_;
        }
        bool taken = false;
        {
            std::lock_guard lock(job->mutex_);
            if (job->state_ == Job::State::Queued) {  // else the game's thread took it
                job->state_ = Job::State::Running;
                taken = true;
            }
        }
        if (taken) {
            if (hook) hook(*job);
            decodeInto(*job);
        }
        {
            std::lock_guard lock(mutex_);
            if (--busy_ == 0) idle_.notify_all();
        }
    }
}

void DecodePool::decodeInto(Job& job) {
    std::string error = "not found";
    std::vector<std::optional<Image>> images(std::max<size_t>(job.parts().size(), 1));
    if (auto bytes = ResourceFiles::readResolved(job.path())) {
        if (job.parts().empty()) {
            // Row by row when it can be, telling whoever waits as bands of rows are done.
            const auto size = probePictureSize(*bytes);
            const Image::RowsDone progress = [&job, &size](const uint8_t* pixels, int rows) {
                {
                    std::lock_guard lock(job.mutex_);
                    job.partial_ = pixels;
                    job.partialSize_ = *size;
                    job.rowsDone_ = rows;
                }
                job.done_.notify_all();
            };
            if (size && pictureSizeAllowed(*size)) {
                if (auto whole = Image::decodeParts(*bytes, {{0, 0, size->width, size->height}},
                                                    &error, &progress))
                    images[0] = std::move(whole->front());
            } else {
                images[0] = Image::decode(*bytes, &error);  // for its reason
            }
        } else if (auto parts = Image::decodeParts(*bytes, job.parts(), &error)) {
            for (size_t i = 0; i < parts->size(); ++i) images[i] = std::move((*parts)[i]);
        }
    }
    {
        std::unique_lock lock(job.mutex_);
        job.images_ = std::move(images);
        if (!job.images_[0]) job.error_ = std::move(error);
        job.partial_ = nullptr;
        makeWantedMasks(job, lock);
        job.state_ = Job::State::Done;
    }
    job.done_.notify_all();
}

// Makes the masks asked for so far from the decoded pixels, outside the lock (more may be asked
// for meanwhile: they are made too before the job is done).
void DecodePool::makeWantedMasks(Job& job, std::unique_lock<std::mutex>& lock) {
    for (;;) {
        auto wanted = std::find_if(job.masks_.begin(), job.masks_.end(), [&job](const Job::Mask& m) {
            return !m.made && m.part < job.images_.size() && job.images_[m.part];
        });
        if (wanted == job.masks_.end()) return;
        const size_t index = static_cast<size_t>(wanted - job.masks_.begin());
        const Image* pixels = &*job.images_[wanted->part];
        const PixelRect region = wanted->region;
        lock.unlock();  // the pixels stay: only the decoding thread hands them over
        AlphaMask made(*pixels, region);
        lock.lock();
        job.masks_[index].made = std::move(made);
    }
}

std::optional<Image> DecodePool::finish(Job& job, size_t part, std::string* error,
                                        const RowsReady& early) {
    std::unique_lock lock(job.mutex_);
    if (job.state_ == Job::State::Queued) {
        job.state_ = Job::State::Running;  // claimed: a worker that pops it leaves it alone
        lock.unlock();
        ++decodedByCallers_;
        decodeInto(job);
        lock.lock();
    } else if (job.state_ == Job::State::Running) {
        ++job.waiting_;
        int given = 0;  // rows handed to `early`
        for (;;) {
            job.done_.wait(lock, [&] {
                return job.state_ == Job::State::Done || (early && job.rowsDone_ > given);
            });
            if (job.state_ == Job::State::Done) break;
            // The worker writes only rows below rowsDone_; the ones above stay as they are.
            const uint8_t* pixels = job.partial_;
            const PictureSize size = job.partialSize_;
            const int done = job.rowsDone_;
            lock.unlock();
            early(pixels, size, given, done - given);
            given = done;
            lock.lock();
        }
        --job.waiting_;
    }
    if (part >= job.images_.size()) return std::nullopt;
    if (!job.images_[part] && error) *error = job.error_;
    return std::exchange(job.images_[part], std::nullopt);
}

}  // namespace engine

namespace engine {

std::optional<AlphaMask> DecodePool::mask(const std::shared_ptr<Job>& job, size_t part,
                                          PixelRect region) {
    job->wantMask(part, region);
    std::unique_lock lock(job->mutex_);
    if (job->state_ == Job::State::Queued) {
        {
            std::lock_guard pool(mutex_);
            if (paused_ || workerCount_ == 0) return std::nullopt;
            if (workers_.empty()) startWorkers();
            queue_.push_front(job);  // the copy further back is skipped once this one is taken
        }
        wake_.notify_one();
    }
    ++job->waiting_;
    ++waitingForMasks_;
    job->done_.wait(lock, [&] { return job->state_ == Job::State::Done; });
    --waitingForMasks_;
    --job->waiting_;
    for (Job::Mask& wanted : job->masks_) {
        if (wanted.part != part || !(wanted.region == region)) continue;
        if (!wanted.made && part < job->images_.size() && job->images_[part])
            wanted.made = AlphaMask(*job->images_[part], region);  // asked for after the worker
        return wanted.made;
    }
    return std::nullopt;
}

int DecodePool::decodedByCallers() const {
    return decodedByCallers_;
}

int DecodePool::callersWaitingForMasks() const {
    return waitingForMasks_;
}

}  // namespace engine
