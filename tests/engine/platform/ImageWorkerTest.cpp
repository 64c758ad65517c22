/*
 * Checks that pictures are decoded on a background worker while their results arrive on the thread
 * that runs the frames. Each test encodes a PNG through a file, queues its bytes with a cache path
 * and a completion, then runs frames until the completion has filled an Outcome. The cases cover a
 * decoded picture with its cache file, refused bytes, and a worker destroyed with jobs still
 * queued.
 */
#include "engine/platform/ImageWorker.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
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
        // Every call overwrites the same source.png, which is harmless because the bytes are read
        // back before returning.
        EXPECT_EQ(IMG_SavePNG(surface, path("source.png").c_str()), 0);
        SDL_FreeSurface(surface);
        const std::vector<uint8_t> data = engine::FileUtils::getInstance()->getDataFromFile(path("source.png"));
        return {data.begin(), data.end()};
    }

    struct Outcome {
        // Tells a completion that brought no image from one that has not run yet; both leave the
        // image null.
        bool done = false;
        engine::RefPtr<Image> image;
        std::thread::id thread;
    };

    // The completion holds a reference, so the outcome must stay alive and in place until it has
    // run.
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

TEST_F(ImageWorkerTest, RefusedBytesCompleteWithoutAnImageOrAFile) {
    std::vector<char> bomb = png(4, 4);
    // Byte 16 is the top byte of the big-endian width, so 4 becomes 0x7F000004, or 2130706436.
    bomb[16] = 0x7F;  // declares a width of more than two billion pixels
    Outcome refused;
    Outcome garbage;
    ImageWorker::getInstance()->decodeDownloaded(bomb, path("bomb"), record(refused));
    ImageWorker::getInstance()->decodeDownloaded({'n', 'o'}, path("garbage"), record(garbage));
    ASSERT_TRUE(runUntil([&] { return refused.done && garbage.done; }));
    EXPECT_FALSE(refused.image);
    EXPECT_FALSE(garbage.image);
    EXPECT_FALSE(std::filesystem::exists(path("bomb")));
    EXPECT_FALSE(std::filesystem::exists(path("garbage")));
}

TEST_F(ImageWorkerTest, JobsStillQueuedAtShutdownCompleteWithoutAnImage) {
    // Sized up front, since growing the vector later would move the outcomes the completions refer
    // to.
    std::vector<Outcome> outcomes(20);
    const std::vector<char> bytes = png(600, 600);
    for (Outcome& outcome : outcomes) ImageWorker::getInstance()->decodeDownloaded(bytes, "", record(outcome));
    ImageWorker::destroyInstance();
    // One frame must be enough to deliver all twenty completions, as nothing here waits any
    // longer.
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
