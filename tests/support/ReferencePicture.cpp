/*
 * Draws a frame, saves it as a PNG, reads that file back and compares it pixel by pixel with a
 * stored picture, giving a test result that explains a mismatch. Both sides pass through the same
 * decoder, so they are compared in the same form. In update mode the frame is written as the new
 * reference and nothing is compared. Sizes are matched before pixels are read, because the pixel
 * helpers check no bounds and walk both surfaces by the reference's size.
 */
#include "support/ReferencePicture.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "engine/platform/Image.h"
#include "engine/platform/PngWriter.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/Director.h"
#include "support/HeadlessFixture.h"

namespace vornik::test {
namespace {

namespace fs = std::filesystem;

bool updatingReferences() {
    const char* update = std::getenv("VORNIK_UPDATE_REFERENCES");
    // Only the exact value "1" turns updating on; an unset variable, "0" or "true" leaves the
    // comparison running.
    return update != nullptr && std::string_view(update) == "1";
}

fs::path referencePath(const std::string& area, const std::string& name) {
    return fs::path(VORNIK_REFERENCE_DIR) / area / (name + ".png");
}

const uint8_t* pixelAt(const SDL_Surface& surface, int x, int y) {
    // Rows are stepped by the pitch rather than by width times 4, as a surface may pad its rows.
    // The offset counts on 4 bytes a pixel and on x and y lying inside the surface.
    return static_cast<const uint8_t*>(surface.pixels) + y * surface.pitch + x * 4;
}

bool differs(const uint8_t* a, const uint8_t* b, int channelTolerance) {
    for (int channel = 0; channel < 4; ++channel) {
        // The bytes widen to int before the subtraction, so it can go negative without wrapping.
        // The tolerance is inclusive: with 8, the values 100 and 108 match while 100 and 109
        // differ. Alpha counts like the colours.
        if (std::abs(a[channel] - b[channel]) > channelTolerance) return true;
    }
    return false;
}

struct Comparison {
    int differing = 0;
    int minX = 0, minY = 0, maxX = -1, maxY = -1;  // frame pixels, origin top-left

    void add(int x, int y) {
        // The first pixel sets the box outright, as the initial zeros would otherwise hold its top
        // left corner at (0, 0). Adding (5, 9) and then (3, 12) gives the box (3, 9) to (5, 12).
        if (differing++ == 0) {
            minX = maxX = x;
            minY = maxY = y;
            return;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
};

Comparison compare(const SDL_Surface& actual, const SDL_Surface& reference, int channelTolerance) {
    Comparison result;
    for (int y = 0; y < reference.h; ++y) {
        for (int x = 0; x < reference.w; ++x) {
            if (differs(pixelAt(actual, x, y), pixelAt(reference, x, y), channelTolerance)) result.add(x, y);
        }
    }
    return result;
}

// The reference greyed to a third of its brightness, with the differing pixels red.
bool writeDifference(const SDL_Surface& actual, const SDL_Surface& reference, int channelTolerance,
                     const fs::path& path) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, reference.w, reference.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (picture == nullptr) return false;
    for (int y = 0; y < reference.h; ++y) {
        auto* row = static_cast<uint8_t*>(picture->pixels) + y * picture->pitch;
        for (int x = 0; x < reference.w; ++x) {
            const uint8_t* was = pixelAt(reference, x, y);
            uint8_t* out = row + x * 4;
            if (differs(pixelAt(actual, x, y), was, channelTolerance)) {
                out[0] = 255, out[1] = 0, out[2] = 0;
            } else {
                // Dividing the sum by 9 averages the three channels and takes a third in one step:
                // white gives 765 / 9 = 85, the brightest grey possible, so the red stands out.
                const auto grey = static_cast<uint8_t>((was[0] + was[1] + was[2]) / 9);
                out[0] = out[1] = out[2] = grey;
            }
            out[3] = 255;
        }
    }
    const bool written = engine::writePng(picture, path.string());
    SDL_FreeSurface(picture);
    return written;
}

::testing::AssertionResult refresh(const engine::Image& frame, const fs::path& reference) {
    // A folder that cannot be created is not reported here; it shows up as the failed save below.
    std::error_code ignored;
    fs::create_directories(reference.parent_path(), ignored);
    if (!frame.saveToFile(reference.string())) {
        return ::testing::AssertionFailure() << "could not write the reference picture " << reference.string();
    }
    std::cout << "reference picture written: " << reference.string() << "\n";
    return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult matchesReference(const engine::RenderContext& context, const std::string& area,
                                            const std::string& name, PictureTolerance tolerance) {
    engine::Director::getInstance()->drawScene();
    const fs::path actualPath = screenshotDirectory(area) / (name + ".png");
    if (!context.saveScreenshot(actualPath.string())) {
        return ::testing::AssertionFailure() << "could not save the frame " << actualPath.string();
    }
    const engine::RefPtr<engine::Image> actual = engine::Image::decodeFile(actualPath.string());
    if (!actual) return ::testing::AssertionFailure() << "could not read back the frame " << actualPath.string();

    const fs::path referenceFile = referencePath(area, name);
    // This comes before the reference is loaded, so a picture that has no reference yet can get
    // its first one.
    if (updatingReferences()) return refresh(*actual, referenceFile);

    const engine::RefPtr<engine::Image> reference = engine::Image::decodeFile(referenceFile.string());
    if (!reference) {
        return ::testing::AssertionFailure() << "no reference picture " << referenceFile.string()
                                             << "; this run's frame is " << actualPath.string()
                                             << " (VORNIK_UPDATE_REFERENCES=1 makes it the reference)";
    }
    if (reference->getWidth() != actual->getWidth() || reference->getHeight() != actual->getHeight()) {
        return ::testing::AssertionFailure() << area << "/" << name << ": the frame is " << actual->getWidth() << "x"
                                             << actual->getHeight() << ", the reference "
                                             << reference->getWidth() << "x" << reference->getHeight();
    }
    const Comparison result = compare(*actual->getSurface(), *reference->getSurface(), tolerance.channelTolerance);
    // The limit itself still passes: with the default of 40, 40 differing pixels succeed and 41
    // fail.
    if (result.differing <= tolerance.maxDifferingPixels) return ::testing::AssertionSuccess();

    const fs::path differencePath = screenshotDirectory(area) / (name + ".diff.png");
    const bool drawn =
        writeDifference(*actual->getSurface(), *reference->getSurface(), tolerance.channelTolerance, differencePath);
    auto failure = ::testing::AssertionFailure();
    failure << area << "/" << name << " differs from its reference in " << result.differing << " pixels (at most "
            << tolerance.maxDifferingPixels << " may), between (" << result.minX << ", " << result.minY << ") and ("
            << result.maxX << ", " << result.maxY << ") counted from the top left\n  reference: "
            << referenceFile.string() << "\n  this run:  " << actualPath.string();
    // A difference picture that could not be written only drops its path from the message; the
    // mismatch is reported either way.
    if (drawn) failure << "\n  difference (red): " << differencePath.string();
    failure << "\n  a change of look made on purpose: rerun with VORNIK_UPDATE_REFERENCES=1 and look at the pictures";
    return failure;
}

}  // namespace vornik::test
