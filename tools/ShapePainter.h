// Draws the things that appear in the demo illustrations (apples, cats, houses, ...),
// each filling a given rectangle so that a riddle's answer rectangle is exactly the object.
#pragma once

#include "Canvas.h"

#include <string>

namespace vornik::tools {

class ShapePainter {
public:
    /// Draws the object of that kind inside the rectangle in the main colour.
    /// Returns false for a kind it does not know (nothing is drawn).
    [[nodiscard]] static bool draw(Canvas& canvas, const std::string& kind, Rect box, Color color);
    /// True when draw() knows the kind.
    [[nodiscard]] static bool knows(const std::string& kind);
};

}  // namespace vornik::tools
