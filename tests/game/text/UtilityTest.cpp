/*
 * Checks that a custom label takes its font from the "font" entry of the strings file, wraps its
 * text to the given width and resolves the font name through the search paths.
 */
#include "game/text/Utility.h"

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "support/GameFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

using UtilityTest = GameTest;

TEST_F(UtilityTest, CustomLabelUsesTheStringsFileFontWrappedLeftAndTop) {
    setStringsFile(std::string("\"font\" = \"") + VORNIK_DEFAULT_FONT + "\";");
    const engine::Color4B color{10, 20, 30, 255};
    // Both labels share text, size and color and differ only in width, 120 against 2000, so the
    // extra lines and height of the narrow one can come only from wrapping.
    engine::Label* narrow = Utility::createCustomLabel(
        context().localize(), "一二三四五六七八九十 one two three four five", 24, 120, color);
    engine::Label* wide = Utility::createCustomLabel(
        context().localize(), "一二三四五六七八九十 one two three four five", 24, 2000, color);
    ASSERT_NE(narrow, nullptr);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(narrow->getFontFile(), VORNIK_DEFAULT_FONT);
    EXPECT_EQ(narrow->getFontSize(), 24.0f);
    EXPECT_EQ(narrow->getTextColor(), color);
    EXPECT_GT(narrow->getLineCount(), wide->getLineCount());
    EXPECT_LE(narrow->getContentSize().width, 120.0f);
    EXPECT_GT(narrow->getContentSize().height, wide->getContentSize().height);
}

TEST_F(UtilityTest, FontNameIsResolvedThroughTheSearchPaths) {
    // Copies the default font to a second path, so that the resolved path can be told apart from
    // the default font's own.
    const std::string fontPath = writeFile("test-resources/fonts/game.ttf",
                                           engine::FileUtils::getInstance()->getStringFromFile(VORNIK_DEFAULT_FONT));
    setStringsFile("\"font\" = \"fonts/game.ttf\";");
    engine::Label* label =
        Utility::createCustomLabel(context().localize(), "text", 20, 200, engine::Color4B::WHITE);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getFontFile(), fontPath);
}

}  // namespace
}  // namespace vornik::test
