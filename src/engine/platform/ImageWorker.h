#pragma once
// Decodes downloaded pictures and writes their cache files on a worker thread, so that a
// large picture never holds up a frame; only the finished image reaches the main thread.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorkQueue.h"

namespace engine {

class Image;

/// A process-wide worker with one thread. Every job's completion runs once, on the main
/// thread through the director's run-on-main-thread queue, whatever the outcome.
class ImageWorker {
public:
    /// Receives the decoded image, or nullptr when the bytes were refused or undecodable.
    using Completion = std::function<void(RefPtr<Image>)>;

    static ImageWorker* getInstance();
    /// Finishes the running job and joins the worker; queued jobs complete with nullptr.
    static void destroyInstance();

    /// Queues downloaded bytes: Image::decodeDownloaded on the worker, then, when a picture
    /// came out and savePath is not empty, a PNG of it written to savePath; then `done`.
    void decodeDownloaded(std::vector<char> bytes, std::string savePath, Completion done);
    /// Jobs queued or running.
    size_t pendingJobs() const;

    ~ImageWorker();
    ImageWorker(const ImageWorker&) = delete;
    ImageWorker& operator=(const ImageWorker&) = delete;

private:
    struct Job {
        std::vector<char> bytes;
        std::string savePath;
        Completion done;
    };

    ImageWorker();
    static void run(Job& job);
    static void complete(Job& job, RefPtr<Image> image);

    WorkQueue<Job> queue_;
};

}  // namespace engine
