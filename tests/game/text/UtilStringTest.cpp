/*
 * Checks splitting, trimming, replacing and formatting of strings. Localize's split and trim are
 * held to the same rules as those of UtilString. Formatting is guarded: a pattern that doesn't fit
 * its arguments, or asks for too wide a field, comes back unchanged instead of being filled in.
 */
#include "game/text/UtilString.h"

#include <gtest/gtest.h>

#include "game/text/Localize.h"

using namespace game;

namespace {

// Empty pieces are dropped before trimming, not after: ",a,,b" loses both gaps, while "a, ,b"
// keeps its middle piece as an empty string.
TEST(UtilStringTest, SplitDropsEmptyPiecesAndTrimsBlanksAndQuotes) {
    const struct {
        const char* text;
        const char* separator;
        std::vector<std::string> pieces;
    } cases[] = {
        {",a,,b", ",", {"a", "b"}},
        {"a, ,b", ",", {"a", "", "b"}},
        {"a,b,", ",", {"a", "b"}},
        {" \"x\" \n'y'", "\n", {"x", "y"}},
        {"", ",", {}},
        {"page one", ",", {"page one"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtilString::splitToVector(c.text, c.separator), c.pieces) << c.text;
        const auto list = UtilString::split(c.text, c.separator);
        // The pieces are copied through iterators into a vector, so that their order is compared
        // with the same expected list.
        EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()), c.pieces) << c.text;
        EXPECT_EQ(Localize::split(c.text, c.separator), c.pieces) << c.text;
    }
}

TEST(UtilStringTest, TrimRemovesOnlyTheSetAtBothEnds) {
    EXPECT_EQ(UtilString::trim("  a b  ", " "), "a b");
    EXPECT_EQ(UtilString::trim("xxx", "x"), "");
    EXPECT_EQ(Localize::trim("\t'q'\r\n", UtilString::kTrimCharacters), "q");
}

TEST(UtilStringTest, ReplaceNeverSearchesReplacedText) {
    // Each "a" is doubled once, giving six; searching the inserted text again would never end.
    EXPECT_EQ(UtilString::replace("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(UtilString::replace("a\\nb\\n", "\\n", "\n"), "a\nb\n");
    EXPECT_EQ(UtilString::replace("abc", "x", "y"), "abc");
    EXPECT_EQ(UtilString::replace("abab", "ab", ""), "");
}

TEST(UtilStringTest, FormatChecksTheFormatAgainstItsArguments) {
    EXPECT_EQ(UtilString::format("Question %d", 3), "Question 3");
    EXPECT_EQ(UtilString::format("%s cleared! ", std::string("Kitchen")), "Kitchen cleared! ");
    EXPECT_EQ(UtilString::format("100%%"), "100%");
    const char* unfit[] = {"Question %s", "%d and %d", "%n", "broken %", "%.2f"};
    // The one argument is the int 3, which fits none of these: a string field, a second field
    // without a value, %n, a stray percent sign and a floating-point field.
    for (const char* pattern : unfit) EXPECT_EQ(UtilString::format(pattern, 3), pattern);
    EXPECT_EQ(UtilString::format("Stage %d", std::string("x")), "Stage %d");
}

TEST(UtilStringTest, FormatRefusesFieldsWiderThanTheBound) {
    struct Case {
        const char* pattern;
        bool bounded;
    };
    const Case cases[] = {
        {"Stage %d", true},
        {"%1000d", true},
        {"%1001d", false},
        {"%99999998s", false},
        {"%.1000s", true},
        {"%.99999998f", false},
        {"%-05d", true},
        {"%-099999998d", false},
        {"%1$99999998d", false},
        {"%1$5d", true},
        {"%*d", false},
        {"%.*d", false},
        {"100%% of %5d", true},
        {"%99999999999999999999999d", false},
        {"ends with %", true},
    };
    // A width or precision of 1000 still passes and 1001 fails. Flags and a position prefix don't
    // hide the number, and a star fails because its value would come from an argument. Only the
    // bound is judged here: a trailing percent sign passes, though format refuses such a pattern.
    for (const Case& c : cases) EXPECT_EQ(UtilString::hasBoundedFields(c.pattern), c.bounded) << c.pattern;

    // A refused format shows as it stands, whatever it is filled with.
    EXPECT_EQ(UtilString::format("%99999998s", std::string("x")), "%99999998s");
    EXPECT_EQ(UtilString::format("%*d", 99999998, 3), "%*d");
    // The width is just within the bound, so the digit is padded with 999 blanks.
    EXPECT_EQ(UtilString::format("%1000d", 7).size(), 1000u);
}

}  // namespace
