/*
 * Unpacks a colour written as 0xRRGGBB: 0xFF8000 gives red 255, green 128 and blue 0, with alpha
 * passed separately.
 */
#include "game/text/UtilColor.h"

#include <cstdint>

namespace game {

engine::Color4B UtilColor::getColorForHex(int rgb, int alpha) {
    const auto bits = static_cast<uint32_t>(rgb);
    return {static_cast<uint8_t>((bits >> 16) & 0xFF), static_cast<uint8_t>((bits >> 8) & 0xFF),
            static_cast<uint8_t>(bits & 0xFF), static_cast<uint8_t>(alpha)};
}

}  // namespace game
