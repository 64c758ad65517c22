#pragma once

#include "engine/core/Types.h"

class UtilColor {
public:
    UtilColor() = delete;
    static engine::Color4B getColorForHex(int rgb, int alpha);
};
