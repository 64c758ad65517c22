#pragma once
// One worker thread taking jobs in order from a queue: the machinery behind the engine's
// background services (downloads, picture decoding). The owner says what running a job and
// cancelling one mean; both are expected to hand the job's completion on, so that every job
// gets exactly one, whether it ran or was still queued at shutdown.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {

template <typename Job>
class WorkQueue {
public:
    using Handler = std::function<void(Job&)>;

    /// Starts the worker. `run` is called on the worker for each job in turn; `cancel` is
    /// called on the stopping thread for each job still queued when stop() joins the worker.
    WorkQueue(Handler run, Handler cancel) : run_(std::move(run)), cancel_(std::move(cancel)) {
        worker_ = std::thread([this] { workerLoop(); });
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

    /// Lets the running job finish, joins the worker, then cancels every job still queued.
    /// An owner whose `run` uses its own members calls this first thing in its destructor.
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (worker_.joinable()) {
            worker_.join();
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
                running_ = 1;
            }
            run_(job);
            std::lock_guard lock(mutex_);
            running_ = 0;
        }
    }

    Handler run_;
    Handler cancel_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    size_t running_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine
