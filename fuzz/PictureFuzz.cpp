// Downloaded pictures: any bytes through the decoder that illustrations and answer pictures
// from the server go through. A picture is either refused or decoded within the size limit.

#include "FuzzEnvironment.h"
#include "engine/platform/Image.h"
#include "engine/platform/Sdl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool sdlReady = engine::initSdl(false);
    fuzz::require(sdlReady, "SDL starts without a window");

    const engine::RefPtr<engine::Image> image = engine::Image::decodeDownloaded(data, size);
    if (image) {
        const int width = image->getWidth();
        const int height = image->getHeight();
        fuzz::require(width > 0 && height > 0, "a decoded picture has pixels");
        fuzz::require(width <= engine::Image::kMaxDownloadedSide && height <= engine::Image::kMaxDownloadedSide,
                      "no picture larger than the limit is decoded");
    }
    return 0;
}
