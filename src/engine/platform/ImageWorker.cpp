#include "engine/platform/ImageWorker.h"

#include <memory>

#include "engine/core/Scheduler.h"
#include "engine/platform/Image.h"
#include "engine/platform/Sdl.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

std::mutex& instanceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<ImageWorker>& instanceSlot() {
    static std::unique_ptr<ImageWorker> instance;
    return instance;
}

}  // namespace

ImageWorker* ImageWorker::getInstance() {
    // The image library and the director's queue are set up here, on the game's thread, so
    // the worker only ever uses them.
    initSdl(false);
    Director::getInstance();
    std::lock_guard lock(instanceMutex());
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new ImageWorker());
    }
    return slot.get();
}

void ImageWorker::destroyInstance() {
    std::unique_ptr<ImageWorker> worker;
    {
        std::lock_guard lock(instanceMutex());
        worker = std::move(instanceSlot());
    }
}

ImageWorker::ImageWorker() { worker_ = std::thread([this] { workerLoop(); }); }

ImageWorker::~ImageWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
    for (Job& job : queue_) {
        complete(job, nullptr);
    }
}

void ImageWorker::decodeDownloaded(std::vector<char> bytes, std::string savePath, Completion done) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(Job{std::move(bytes), std::move(savePath), std::move(done)});
    }
    wake_.notify_one();
}

size_t ImageWorker::pendingJobs() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + running_;
}

void ImageWorker::complete(Job& job, RefPtr<Image> image) {
    Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [done = std::move(job.done), image = std::move(image)]() mutable {
            if (done) {
                done(std::move(image));
            }
        });
}

void ImageWorker::workerLoop() {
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
        RefPtr<Image> image =
            Image::decodeDownloaded(reinterpret_cast<const uint8_t*>(job.bytes.data()), job.bytes.size());
        job.bytes = {};  // the encoded bytes are not needed while the file is written
        if (image && !job.savePath.empty()) {
            (void)image->saveToFile(job.savePath);  // a failure is logged; the picture is still shown
        }
        complete(job, std::move(image));
        std::lock_guard lock(mutex_);
        running_ = 0;
    }
}

}  // namespace engine
