#include "game/content/ContentText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <utility>
#include <string>

#include <fmt/format.h>

using namespace game;

namespace {

TEST(ContentTextTest, TextSetFromAStringIsItsOwnCopy) {
    ContentText text = std::string("made") + " here";
    ContentText copy;
    {
        std::string source = "from a string that goes away";
        copy = source;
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

}  // namespace
