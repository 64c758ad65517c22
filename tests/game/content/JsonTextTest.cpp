#include "game/content/JsonText.h"

#include <gtest/gtest.h>
#include <utf8.h>

#include <random>
#include <string>

using namespace game;

namespace {

// Well-formed characters of every length and the ways a character can be broken: cut short,
// overlong, a surrogate, above U+10FFFF, a stray continuation or lead byte.
const char* const kPieces[] = {
    "a", "{", "\xE3\x81\x82", "\xC3\xA9", "\xF0\x9F\x98\x80", "\xEF\xBF\xBD", "\xF4\x8F\xBF\xBF", "\xE0\xA0\x80",
    "\xED\x9F\xBF", "\xDF\xBF", "\x80", "\xBF", "\xC0\xAF", "\xC1\xBF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
    "\xF0\x8F\xBF\xBF", "\xF5\x80\x80\x80", "\xE3\x81", "\xF0\x9F", "\xFF", "\xFE",
};
constexpr std::size_t kWellFormedPieces = 10;

TEST(JsonTextTest, FindsTheFirstByteThatIsNotUtf8AsAStrictDecoderDoes) {
    // Runs of a few hundred bytes cross the 16- and 32-byte blocks of the fast passes at every
    // offset; most runs are well formed, as documents are, so the fast passes answer them.
    std::mt19937 random(27);
    int broken = 0;
    for (int run = 0; run < 200000; ++run) {
        std::string text;
        const int pieces = static_cast<int>(random() % 120);
        const bool wellFormed = random() % 2 == 0;
        for (int i = 0; i < pieces; ++i) {
            const std::size_t choice = wellFormed || random() % 8 != 0 ? random() % kWellFormedPieces : random() % std::size(kPieces);
            text += kPieces[choice];
        }
        const auto invalid = utf8::find_invalid(text.begin(), text.end());
        const std::size_t expected = invalid == text.end() ? std::string::npos : static_cast<std::size_t>(invalid - text.begin());
        ASSERT_EQ(JsonText::firstInvalidUtf8(text), expected) << ::testing::PrintToString(text);
        broken += expected != std::string::npos;
    }
    EXPECT_GT(broken, 10000);
}

TEST(JsonTextTest, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    EXPECT_EQ(JsonText::replacingInvalidUtf8("a\x82\xA0" "b\xE3\x81\x82"), "a\xEF\xBF\xBD\xEF\xBF\xBD" "b\xE3\x81\x82");
    EXPECT_EQ(JsonText::replacingInvalidUtf8("\xE3\x81"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(JsonText::invalidUtf8("ok\n\x80x\xC0"), (std::vector<std::size_t>{3, 5}));
    const JsonText::Position place = JsonText::positionOf("{\n  \"\xE3\x81\x82\x80\"", 9);
    EXPECT_EQ(place.line, 2);
    EXPECT_EQ(place.column, 5);
}

}  // namespace
