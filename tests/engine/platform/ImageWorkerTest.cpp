/*
 * Runs a background picture decoder against real PNG bytes and checks what comes back: an image or
 * none, a cache file or none, and the thread the completion runs on. Each test submits jobs with a
 * completion made by record(), which fills an Outcome on the test's stack, then waits for that
 * Outcome before looking at the image or the disk. The last test destroys the worker instead of
 * waiting, to see what becomes of queued jobs.
 */
#include "engine/platform/ImageWorker.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "support/HeadlessFixture.h"

namespace vornik::test {
namespace {

using engine::Image;
using engine::ImageWorker;

class ImageWorkerTest : public HeadlessTest {
protected:
    std::string path(const std::string& name) const { return environment().dataDir() + name; }

    /// The bytes of a PNG SDL_image writes, width x height.
    std::vector<char> png(int width, int height) const {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 1, 2, 3, 200));
        EXPECT_EQ(IMG_SavePNG(surface, path("source.png").c_str()), 0);
        SDL_FreeSurface(surface);
        // Every call overwrites source.png, so the bytes are read back at once and earlier results
        // stay valid.
        const std::vector<uint8_t> data = engine::FileUtils::getInstance()->getDataFromFile(path("source.png"));
        return {data.begin(), data.end()};
    }

    // done separates a job that completed without an image from one that has not completed yet;
    // image is null in both.
    struct Outcome {
        bool done = false;
        engine::RefPtr<Image> image;
        std::thread::id thread;
    };

    // The completion keeps a reference, so the Outcome must stay alive and in place until the job
    // has completed.
    ImageWorker::Completion record(Outcome& outcome) {
        return [&outcome](engine::RefPtr<Image> image) {
            outcome = {true, std::move(image), std::this_thread::get_id()};
        };
    }
};

TEST_F(ImageWorkerTest, DecodesAndWritesTheCacheFileOffTheMainThreadThenHandsTheImageOver) {
    Outcome outcome;
    ImageWorker::getInstance()->decodeDownloaded(png(30, 20), path("cached"), record(outcome));
    EXPECT_FALSE(outcome.done);  // never inside the call
    ASSERT_TRUE(runUntil([&] { return outcome.done; }));
    EXPECT_EQ(outcome.thread, std::this_thread::get_id());
    ASSERT_TRUE(outcome.image);
    EXPECT_EQ(outcome.image->getWidth(), 30);
    EXPECT_EQ(outcome.image->getHeight(), 20);

    engine::RefPtr<Image> cached(Image::create());
    ASSERT_TRUE(cached->initWithImageFile(path("cached")));
    EXPECT_EQ(cached->getWidth(), 30);
    EXPECT_EQ(ImageWorker::getInstance()->pendingJobs(), 0u);
}

/// A tmpfs of 64 KiB at a fresh folder of the data directory, unmounted again at the end.
class TinyDisk {
public:
    explicit TinyDisk(std::string dir) : dir_(std::move(dir)) {
        std::filesystem::create_directories(dir_);
        // Mounting needs privileges the test process may lack, so a failure is kept for the test
        // to skip on.
        mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=64k") == 0;
        if (!mounted_) error_ = std::strerror(errno);
    }
    ~TinyDisk() {
        // MNT_DETACH takes the mount out of the tree even if a file on it is still open.
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }

private:
    std::string dir_;
    bool mounted_ = false;
    std::string error_;
};

TEST_F(ImageWorkerTest, ACacheFileThatDoesNotFitOnTheDiskIsNotLeftHalfWritten) {
    const std::string disk = path("tiny/");
    TinyDisk tiny(disk);
    if (!tiny.mounted()) GTEST_SKIP() << "cannot mount a 64 KiB tmpfs here: " << tiny.error();
    // Noise does not compress: its PNG is about four times the disk.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_RGBA32);
    std::mt19937 noise(7);
    auto* pixels = static_cast<uint32_t*>(surface->pixels);
    // Plain indexing works because a 32-bit row of 256 pixels is 1024 bytes with no padding; in
    // total 256 KiB against a 64 KiB disk.
    for (int i = 0; i < 256 * 256; ++i) pixels[i] = noise();
    ASSERT_EQ(IMG_SavePNG(surface, path("noise.png").c_str()), 0);
    SDL_FreeSurface(surface);
    const std::vector<uint8_t> bytes = engine::FileUtils::getInstance()->getDataFromFile(path("noise.png"));

    Outcome outcome;
    ::testing::internal::CaptureStderr();
    ImageWorker::getInstance()->decodeDownloaded({bytes.begin(), bytes.end()}, disk + "cached", record(outcome));
    // The result is asserted only after the capture ends, as a failing ASSERT would return with
    // stderr still captured.
    const bool done = runUntil([&] { return outcome.done; });
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(done);
    EXPECT_TRUE(outcome.image) << "the picture is still shown";
    EXPECT_TRUE(std::filesystem::is_empty(disk)) << "neither the cache file nor its temporary is left";
    EXPECT_NE(log.find("No space left on device"), std::string::npos) << log;
    EXPECT_NE(log.find(disk + "cached"), std::string::npos) << log;
}

TEST_F(ImageWorkerTest, RefusedBytesCompleteWithoutAnImageOrAFile) {
    std::vector<char> bomb = png(4, 4);
    // Byte 16 follows the 8-byte signature, the chunk length and the type, so it is the width's
    // top byte: 4 becomes 0x7F000004, or 2130706436.
    bomb[16] = 0x7F;  // declares a width of more than two billion pixels
    Outcome refused;
    Outcome garbage;
    ImageWorker::getInstance()->decodeDownloaded(bomb, path("bomb"), record(refused));
    ImageWorker::getInstance()->decodeDownloaded({'n', 'o'}, path("garbage"), record(garbage));
    // Waits for both, so the test assumes no order between the jobs.
    ASSERT_TRUE(runUntil([&] { return refused.done && garbage.done; }));
    EXPECT_FALSE(refused.image);
    EXPECT_FALSE(garbage.image);
    EXPECT_FALSE(std::filesystem::exists(path("bomb")));
    EXPECT_FALSE(std::filesystem::exists(path("garbage")));
}

TEST_F(ImageWorkerTest, JobsStillQueuedAtShutdownCompleteWithoutAnImage) {
    // Sized up front, since growing the vector would move the outcomes the completions refer to.
    std::vector<Outcome> outcomes(20);
    // The final check relies on twenty pictures of this size outlasting the time until the worker
    // is destroyed.
    const std::vector<char> bytes = png(600, 600);
    for (Outcome& outcome : outcomes) ImageWorker::getInstance()->decodeDownloaded(bytes, "", record(outcome));
    ImageWorker::destroyInstance();
    // One frame must be enough for every completion to have run, on this thread.
    advanceFrames(1);
    for (const Outcome& outcome : outcomes) {
        EXPECT_TRUE(outcome.done);
        EXPECT_EQ(outcome.thread, std::this_thread::get_id());
    }
    // The first job may have been decoded before the worker stopped; the last ones were not.
    EXPECT_FALSE(outcomes.back().image);
}

}  // namespace
}  // namespace vornik::test
