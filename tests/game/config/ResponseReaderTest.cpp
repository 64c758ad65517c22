/*
 * Runs each sample document through two routes, ResponseReader and a full rapidjson parse, and
 * requires both to agree on the switches and on whether stages are listed. The tree serves as the
 * reference, so no expected values are written out by hand. The reader's content is then loaded
 * into the stage manager and the list sizes are compared with those from the fixture's own load. A
 * second test covers input that read() must refuse.
 */
#include "game/config/ResponseReader.h"

#include <gtest/gtest.h>

#include <string>

#include "game/content/JsonDocument.h"
#include "game/content/JsonFields.h"
#include "game/content/StageManager.h"
#include "support/GameFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

using ResponseReaderTest = GameTest;

// The one pass gives what a tree of the whole document gives: the same first members of the
// switches, the same answer to whether stages are listed, and the same records.
TEST_F(ResponseReaderTest, OnePassGivesWhatTheWholeTreeGives) {
    const char* documents[] = {
        R"({"status_android": {"trap_count": 3, "share_link": "s", "nested": {"a": [1, {"b": 2}]}},
            "trap_android": [{"avarage": 1, "appear": 2.5}], "data_quilo": [{"stageId": 4}]})",
        // Only the first member of a name counts, for the switches and for the stage lists.
        R"({"status_android": {"trap_count": 1}, "data": [], "status_android": {"trap_count": 2},
            "data": [{"stageId": 1}], "trap_android": 7, "trap_android": [1]})",
        // Members of every kind of value, stage lists that are no arrays or empty.
        R"({"x": [[{}]], "data": 1, "data_quilo": {"stageId": 1}, "data_moji": "1", "data_date": null,
            "status_android": null, "chara": [{"charaId": 2}]})",
        R"({"data_date": [], "data_moji": [null], "status_android": "off", "trap_android": {"avarage": 1}})",
        R"({"data_date": [[]], "deep": {"status_android": {"trap_count": 9}, "data": [1]}})",
        R"({})",
    };
    for (const char* text : documents) {
        SCOPED_TRACE(text);
        // Parsing in place needs a writable buffer, so the literal is copied. The copy is declared
        // before the tree and therefore outlives it.
        std::string treeText = text;
        rapidjson::Document tree;
        ASSERT_TRUE(JsonDocument::parseInPlace(treeText, tree));

        ContentText::Source source{std::string(text)};
        ResponseReader reader(source);
        ASSERT_TRUE(reader.read());
        EXPECT_EQ(reader.holdsStages(), StageManager::holdsStages(tree));
        for (const char* name : {"status_android", "trap_android"}) {
            SCOPED_TRACE(name);
            const rapidjson::Value* expected = json::member(tree, name);
            const rapidjson::Value* got = json::member(reader.switches(), name);
            // Stops the test on a mismatch, because the comparison below dereferences both
            // pointers after testing just one.
            ASSERT_EQ(got != nullptr, expected != nullptr);
            if (expected != nullptr) {
                EXPECT_TRUE(*got == *expected);
            }
        }
        // Each comparison adds 0 or 1, so the second document expects 2 although it names both
        // switches twice, and {} expects 0. A repeated or unrelated member such as "data" would
        // raise the count.
        EXPECT_EQ(reader.switches().MemberCount(),
                  (json::member(tree, "status_android") != nullptr) + (json::member(tree, "trap_android") != nullptr));

        // The sizes are copied into locals before reset(), as the same stage manager is then
        // filled again from the reader's content. That content has to be handed over before
        // initialize() runs.
        installDocument(text);
        const size_t stories = context().stageManager().storyList.size();
        const size_t stages = context().stageManager().stageList.size();
        const size_t charas = context().stageManager().charaList.size();
        context().stageManager().reset();
        context().stageManager().keepLaunchContent(&reader.content());
        context().stageManager().initialize();
        EXPECT_EQ(context().stageManager().storyList.size(), stories);
        EXPECT_EQ(context().stageManager().stageList.size(), stages);
        EXPECT_EQ(context().stageManager().charaList.size(), charas);
    }
}

TEST_F(ResponseReaderTest, ARefusedDocumentLeavesNoSwitches) {
    // In the first text the switch is already complete when the input breaks off, so values
    // gathered before the error must not remain. The second is valid JSON, but its root is an
    // array.
    for (const char* text : {R"({"status_android": {"trap_count": 3}, "data": [1)", R"([{"status_android": {}}])",
                             "not json"}) {
        SCOPED_TRACE(text);
        ContentText::Source source{std::string(text)};
        ResponseReader reader(source);
        EXPECT_FALSE(reader.read());
        // MemberCount() may be called on an object alone, so a refused read has to leave an empty
        // object and not a null value.
        EXPECT_TRUE(reader.switches().IsObject());
        EXPECT_EQ(reader.switches().MemberCount(), 0u);
    }
}

}  // namespace
}  // namespace vornik::test
