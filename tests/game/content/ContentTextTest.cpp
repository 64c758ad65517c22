/*
 * Checks who keeps the characters behind a ContentText alive. Text set from a string owns a copy,
 * while parts cut from a ContentText::Source share its buffer and hold it until the last of them
 * is gone. The tests destroy sources and parts in different orders and then read the survivors.
 */
#include "game/content/ContentText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

using namespace game;

namespace {

TEST(ContentTextTest, TextSetFromAStringIsItsOwnCopy) {
    ContentText text = std::string("made") + " here";
    ContentText copy;
    {
        std::string source = "from a string that goes away";
        copy = source;
        // Overwrites the old buffer before it is freed, so a text that still pointed into it would
        // read as a row of x.
        source.assign(source.size(), 'x');
    }
    EXPECT_EQ(text, "made here");
    EXPECT_EQ(copy, "from a string that goes away");
    EXPECT_EQ(fmt::format("[{}]", text), "[made here]");
    EXPECT_TRUE(ContentText().empty());
}

TEST(ContentTextTest, PartsOfASourceOutliveItAndEachOther) {
    auto document = std::make_unique<ContentText::Source>("{\"name\": \"Kitchen\", \"empty\": \"\"}");
    const std::string_view text = document->text();
    ContentText name = document->part(text.substr(10, 7));
    const ContentText empty = document->part(text.substr(29, 0));
    // From here on the view in text dangles; only the parts may be read.
    document.reset();
    EXPECT_EQ(name, "Kitchen");
    EXPECT_TRUE(empty.empty());
    ContentText copy = name;
    name = ContentText();
    EXPECT_TRUE(name.empty());
    EXPECT_EQ(copy.str(), "Kitchen");
    ContentText moved = std::move(copy);
    EXPECT_EQ(moved, "Kitchen");
}

// Parts dropped while their source is still reading leave the text to the others; the last
// holder frees it (ASan and its leak check watch both ends).
TEST(ContentTextTest, PartsDroppedBeforeTheSourceLeaveTheTextToTheRest) {
    auto document = std::make_unique<ContentText::Source>("kitchen, garden, attic");
    const std::string_view text = document->text();
    std::vector<ContentText> parts;
    // Each round adds two parts and drops the oldest, leaving garden, then kitchen and garden,
    // then garden, kitchen, garden. The front is therefore "garden" when it is copied below.
    for (int round = 0; round < 3; ++round) {
        parts.push_back(document->part(text.substr(0, 7)));
        parts.push_back(document->part(text.substr(9, 6)));
        parts.erase(parts.begin());
    }
    ContentText attic = document->part(text.substr(17, 5));
    ContentText copy = parts.front();
    parts.clear();
    EXPECT_EQ(document->part(text.substr(9, 6)), "garden");
    document.reset();
    EXPECT_EQ(copy, "garden");
    // Leaves attic as the last holder of the buffer.
    copy = ContentText();
    EXPECT_EQ(attic, "attic");
}

}  // namespace
