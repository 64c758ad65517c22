// vornik --start: an author opens one stage directly over the title, with the current save.

#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <rapidjson/pointer.h>

#include "e2e/E2eFixture.h"

namespace e2e {
namespace {

class DirectStartTest : public E2eTest {
protected:
    /// The text under the pointer in the demo document.
    static std::string demoText(const char* pointer) {
        rapidjson::Document document;
        document.Parse(demoDocument().c_str());
        const rapidjson::Value* value = rapidjson::Pointer(pointer).Get(document);
        return value != nullptr && value->IsString() ? value->GetString() : "";
    }

    /// Starts with --start, sees the title come in first, then waits for the stage's scene.
    void openOverTheTitle(const std::string& start, const std::string& scene) {
        launch({"--start", start});
        run("until scene Top 20");
        waitForScene(scene);
    }
};

TEST_F(DirectStartTest, ARiddleSectionOpensAtThatQuestion) {
    openOverTheTitle("4:2", "Play");
    const std::string question = demoText("/data_quilo/1/section/1/question");  // stage 4, section 2
    ASSERT_FALSE(question.empty());
    const std::string tree = run("dump");
    EXPECT_NE(tree.find("text=\"" + question + "\""), std::string::npos) << tree;
    // Opening it changed nothing in the save: the section is still locked on a fresh start.
    EXPECT_EQ(setting("StageStatus4-2"), "");
}

TEST_F(DirectStartTest, AWordPuzzleAndADateOpenByTheStageRule) {
    openOverTheTitle("3", "MojiPlay");
    EXPECT_NE(run("dump").find("text=\"" + demoText("/data_moji/0/W0") + "\""), std::string::npos);
    vornik_->finish();

    openOverTheTitle("9", "DatePlay");
    EXPECT_NE(run("dump").find("text=\"" + demoText("/data_date/0/section/0/text_question") + "\""), std::string::npos);
}

TEST_F(DirectStartTest, AStageTheContentLacksEndsTheRunWithTheIdsThereAre) {
    struct Case { const char* start; const char* says; };
    const Case cases[] = {
        {"99", "stage 99 is not in the content; its stage ids are 1, 2, 3"},
        {"4:9", "stage 4 has no section 9; its sections are 1, 2, 3"},
        {"3:2", "stage 3 is not a picture riddle"},
    };
    for (const auto& c : cases) {
        launch({"--start", c.start});
        bool ok = true;
        vornik_->send("until scene Play 20", &ok);
        EXPECT_FALSE(ok) << c.start;
        EXPECT_EQ(vornik_->finish(), 2) << c.start;
        const std::string& errors = vornik_->errors();
        const size_t said = errors.find(c.says);
        EXPECT_NE(said, std::string::npos) << c.start << ": " << errors;
        EXPECT_EQ(errors.find(c.says, said + 1), std::string::npos) << "said once: " << errors;
    }
    launch({"--start", "4:x"});
    EXPECT_EQ(vornik_->finish(), 2);
}

}  // namespace
}  // namespace e2e
