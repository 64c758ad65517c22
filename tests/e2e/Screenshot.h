#pragma once
// Reading what a screenshot shows: node boxes from a `dump`, pictures decoded to RGBA, and
// how much of a node's picture a shot shows where the dump says the node stands.

#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace e2e {

/// A node's world-space bounding box in design points, as `dump` prints it.
struct NodeBox {
    float x = 0, y = 0, w = 0, h = 0;
};

/// The boxes of the visible nodes whose dump line holds the marker, in draw order.
std::vector<NodeBox> visibleBoxes(const std::string& dump, const std::string& marker);

/// A visible node drawn from a picture file, as the dump shows it.
struct DrawnPicture {
    NodeBox box;
    std::string image;  // below the assets folder, as the game resolved it ("image_en/top/bg.png")
};

/// The visible nodes drawn from a picture whose path ends in `name` ("top/btn_start.png"),
/// in draw order, whichever language folder the picture came from.
std::vector<DrawnPicture> visiblePictures(const std::string& dump, const std::string& name);

/// A decoded picture as RGBA pixels, top row first.
using Picture = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

/// The PNG or JPEG file as RGBA pixels; a null picture when it cannot be read.
Picture readPicture(const std::string& path);

/// The share of the picture's opaque pixels that the shot shows as they are, with the
/// picture stretched over the box (design points, origin bottom-left, one point a pixel).
/// The tolerance lets a faint tint over the picture pass and an opaque cover not.
double shownShare(const SDL_Surface& shot, const SDL_Surface& picture, const NodeBox& box);

}  // namespace e2e
