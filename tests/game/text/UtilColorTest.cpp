/*
 * Checks that a hex colour is split into red, green and blue bytes, with alpha taken from its own
 * argument.
 */
#include "game/text/UtilColor.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

TEST(UtilColorTest, ChannelsComeFromTheThreeLowBytes) {
    EXPECT_EQ(UtilColor::getColorForHex(0x336699, 128), (engine::Color4B{0x33, 0x66, 0x99, 128}));
    EXPECT_EQ(UtilColor::getColorForHex(0x7F102030, 255), (engine::Color4B{0x10, 0x20, 0x30, 255}))
        << "the high byte is ignored";
    EXPECT_EQ(UtilColor::getColorForHex(0, 0), (engine::Color4B{0, 0, 0, 0}));
}

}  // namespace
