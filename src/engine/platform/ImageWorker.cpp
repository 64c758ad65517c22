#include "engine/platform/ImageWorker.h"

#include <memory>

#include "engine/core/InstanceSlot.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/Image.h"
#include "engine/platform/Sdl.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

InstanceSlot<ImageWorker>& instanceSlot() {
    static InstanceSlot<ImageWorker> slot;
    return slot;
}

}  // namespace

ImageWorker* ImageWorker::getInstance() {
    // The image library and the director's queue are set up here, on the game's thread, so
    // the worker only ever uses them.
    initSdl(false);
    Director::getInstance();
    return instanceSlot().get([] { return std::unique_ptr<ImageWorker>(new ImageWorker()); });
}

void ImageWorker::destroyInstance() { instanceSlot().destroy(); }

ImageWorker::ImageWorker()
    : queue_(run, [](Job& job) { complete(job, nullptr); }) {}

ImageWorker::~ImageWorker() = default;

void ImageWorker::decodeDownloaded(std::vector<char> bytes, std::string savePath, Completion done) {
    queue_.push(Job{std::move(bytes), std::move(savePath), std::move(done)});
}

size_t ImageWorker::pendingJobs() const { return queue_.pending(); }

void ImageWorker::complete(Job& job, RefPtr<Image> image) {
    Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [done = std::move(job.done), image = std::move(image)]() mutable {
            if (done) {
                done(std::move(image));
            }
        });
}

void ImageWorker::run(Job& job) {
    RefPtr<Image> image =
        Image::decodeDownloaded(reinterpret_cast<const uint8_t*>(job.bytes.data()), job.bytes.size());
    job.bytes = {};  // the encoded bytes are not needed while the file is written
    if (image && !job.savePath.empty()) {
        (void)image->saveToFile(job.savePath);  // a failure is logged; the picture is still shown
    }
    complete(job, std::move(image));
}

}  // namespace engine
