/*
 * Checks what a game screenshot shows by joining two sources: a text dump that says where nodes
 * stand, and decoded pixels that say what was drawn there. The dump is read line by line, with at
 * most one box taken from a line. A box found that way is then handed to the comparison with the
 * shot and the picture, both read as four bytes a pixel.
 */
#include "e2e/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace e2e {

namespace {

/// The box of a dump line's node when the node is visible; false for hidden nodes and lines without a box.
bool visibleBox(const std::string& line, NodeBox& box) {
    // The leading space keeps a longer attribute name that merely ends in box= from matching.
    // After a false result box may be partly overwritten.
    const size_t boxAt = line.find(" box=");
    return line.find(" visible=1") != std::string::npos && boxAt != std::string::npos &&
           std::sscanf(line.c_str() + boxAt, " box=%f,%f,%f,%f", &box.x, &box.y, &box.w, &box.h) == 4;
}

/// The value of the dump line's image="..." ("" when it has none).
std::string imageOf(const std::string& line) {
    const std::string marker = " image=\"";
    const size_t start = line.find(marker);
    if (start == std::string::npos) return {};
    const size_t from = start + marker.size();
    return line.substr(from, line.find('"', from) - from);
}

const uint8_t* pixelAt(const SDL_Surface& surface, int x, int row) {
    return static_cast<const uint8_t*>(surface.pixels) + row * surface.pitch + x * 4;
}

bool looksAlike(const uint8_t* a, const uint8_t* b) {
    // Applied to each colour channel on its own, alpha left out: 200 against 141 passes, 200
    // against 140 does not.
    constexpr int kTolerance = 60;
    return std::abs(a[0] - b[0]) < kTolerance && std::abs(a[1] - b[1]) < kTolerance &&
           std::abs(a[2] - b[2]) < kTolerance;
}

}  // namespace

std::vector<NodeBox> visibleBoxes(const std::string& dump, const std::string& marker) {
    std::vector<NodeBox> boxes;
    std::istringstream lines(dump);
    NodeBox box;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(marker) != std::string::npos && visibleBox(line, box)) boxes.push_back(box);
    }
    return boxes;
}

std::vector<DrawnPicture> visiblePictures(const std::string& dump, const std::string& name) {
    std::vector<DrawnPicture> pictures;
    std::istringstream lines(dump);
    DrawnPicture picture;
    for (std::string line; std::getline(lines, line);) {
        picture.image = imageOf(line);
        // The added slash makes a match start at a folder boundary: top/bg.png fits
        // image_en/top/bg.png but not image/desktop/bg.png.
        const bool named = picture.image == name || picture.image.ends_with("/" + name);
        if (named && visibleBox(line, picture.box)) pictures.push_back(picture);
    }
    return pictures;
}

Picture readPicture(const std::string& path) {
    Picture loaded(IMG_Load(path.c_str()), SDL_FreeSurface);
    if (!loaded) return Picture(nullptr, SDL_FreeSurface);
    return Picture(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

double shownShare(const SDL_Surface& shot, const SDL_Surface& picture, const NodeBox& box) {
    int same = 0;
    int counted = 0;
    // The box is measured up from the bottom, pixel rows down from the top: in a shot 1000 high, a
    // box with y 100 and h 200 starts at row 700.
    const int top = shot.h - static_cast<int>(box.y + box.h);
    for (int y = 0; y < picture.h; ++y) {
        for (int x = 0; x < picture.w; ++x) {
            const uint8_t* p = pixelAt(picture, x, y);
            if (p[3] < 250) continue;  // what shows through the picture's transparent parts is not its own
            const int sx = static_cast<int>(box.x + (x + 0.5f) * box.w / picture.w);
            const int sy = top + static_cast<int>((y + 0.5f) * box.h / picture.h);
            // Points outside the shot enter neither count, so a picture half off screen can still
            // score 1.0.
            if (sx < 0 || sy < 0 || sx >= shot.w || sy >= shot.h) continue;
            ++counted;
            same += looksAlike(pixelAt(shot, sx, sy), p);
        }
    }
    return counted == 0 ? 0.0 : static_cast<double>(same) / counted;
}

}  // namespace e2e
