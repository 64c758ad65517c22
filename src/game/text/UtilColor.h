/*
 * Builds engine colours from a packed RGB integer and an alpha.
 */
#pragma once

#include "engine/core/Types.h"

namespace game {

class UtilColor {
public:
    UtilColor() = delete;
    static engine::Color4B getColorForHex(int rgb, int alpha);
};

}  // namespace game
