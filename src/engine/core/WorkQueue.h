#pragma once
// Worker threads taking jobs in order from one queue: the machinery behind the engine's
// background services (downloads, picture decoding). With one worker, jobs run one after
// another in the order they were pushed; with several, that many run at once. The owner says what running a job and
// cancelling one mean; both are expected to hand the job's completion on, so that every job
// gets exactly one, whether it ran or was still queued at shutdown.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

template <typename Job>
class WorkQueue {
public:
    using Handler = std::function<void(Job&)>;

    /// Starts the workers (at least one). `run` is called on a worker for each job; `cancel` is
    /// called on the stopping thread for each job still queued when stop() joins the workers.
    WorkQueue(Handler run, Handler cancel, size_t workers = 1) : run_(std::move(run)), cancel_(std::move(cancel)) {
        for (size_t i = 0; i < std::max<size_t>(workers, 1); ++i) {
            workers_.emplace_back([this] { workerLoop(); });
        }
    }

    ~WorkQueue() { stop(); }
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    void push(Job job) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

    /// Jobs queued or running. A job counts as running until `run` has returned, so anything
    /// it handed on (its completion) is already on its way when the count drops.
    size_t pending() const {
        std::lock_guard lock(mutex_);
        return queue_.size() + running_;
    }

    /// Lets the running jobs finish, joins the workers, then cancels every job still queued.
    /// An owner whose `run` uses its own members calls this first thing in its destructor.
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& worker : workers_) {
            if (worker.joinable()) {
                worker.join();
            }
        }
        std::deque<Job> left;
        {
            std::lock_guard lock(mutex_);
            left.swap(queue_);
        }
        for (Job& job : left) {
            cancel_(job);
        }
    }

private:
    void workerLoop() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_) {
                    return;
                }
                job = std::move(queue_.front());
                queue_.pop_front();
                ++running_;
            }
            run_(job);
            std::lock_guard lock(mutex_);
            --running_;
        }
    }

    Handler run_;
    Handler cancel_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    size_t running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace engine
