#include "game/content/ContentText.h"

#include <gtest/gtest.h>

#include <memory>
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

TEST(ContentTextTest, PartOfADocumentOutlivesTheDocumentsOwner) {
    auto document = std::make_shared<std::string>("{\"name\": \"Kitchen\"}");
    ContentText name(document, std::string_view(*document).substr(10, 7));
    const std::weak_ptr<std::string> watched = document;
    document.reset();
    EXPECT_EQ(name, "Kitchen");
    ContentText copy = name;
    name = ContentText();
    EXPECT_FALSE(watched.expired()) << "the copy still holds the document";
    EXPECT_EQ(copy.str(), "Kitchen");
    copy = ContentText();
    EXPECT_TRUE(watched.expired()) << "the document goes with its last text";
}

}  // namespace
