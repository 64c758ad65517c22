/*
 * Runs ProgressRules::sectionAfter over a table of finished sections and compares the stage and
 * section that it opens. Each row builds its stage in memory with a small helper, so no document,
 * fixture or stored progress takes part. What opens depends on the stage's type, its section ids,
 * the finished id and the passed flag.
 */
#include "game/content/ProgressRules.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vornik::test {
using namespace ::game;
namespace {

// Fills in section ids only; names and texts keep their defaults. Sections stay in the order
// given, which the out-of-order row needs.
StageManager::StageData stage(int stageId, int stageType, const std::vector<int>& sectionIds = {}) {
    StageManager::StageData data;
    data.stageId = stageId;
    data.stageType = stageType;
    for (int id : sectionIds) {
        StageManager::SectionData section;
        section.sectionId = id;
        data.sections.push_back(section);
    }
    return data;
}

// A riddle moves on to an id it really has, not to finished + 1: with sections 2 and 5, finishing
// 2 opens 5, and finishing 5 opens section 1 of stage 3. In these rows the passed flag changes the
// result just for the date with id 28: passed opens 30, failed opens 29.
TEST(ProgressRulesTest, AFinishedSectionOpensTheNextSectionOrTheNextStage) {
    const struct {
        const char* name;
        StageManager::StageData stage;
        int finished;
        bool passed;
        StageSection opens;
    } cases[] = {
        {"riddle, first of three", stage(4, StageManager::PictureRiddle, {1, 2, 3}), 1, true, {4, 2}},
        {"riddle, last of three", stage(4, StageManager::PictureRiddle, {1, 2, 3}), 3, true, {5, 1}},
        {"riddle listed out of order", stage(4, StageManager::PictureRiddle, {3, 1, 2}), 1, true, {4, 2}},
        {"riddle skipping ids", stage(2, StageManager::PictureRiddle, {2, 5}), 2, true, {2, 5}},
        {"riddle, last of skipped ids", stage(2, StageManager::PictureRiddle, {2, 5}), 5, true, {3, 1}},
        {"riddle without sections", stage(2, StageManager::PictureRiddle), 1, true, {3, 1}},
        {"word puzzle", stage(3, StageManager::WordPuzzle), 1, true, {4, 1}},
        {"date", stage(9, StageManager::Date), 1, true, {10, 1}},
        {"date, failed", stage(9, StageManager::Date), 1, false, {10, 1}},
        {"branching date, passed", stage(28, StageManager::Date), 1, true, {30, 1}},
        {"branching date, failed", stage(28, StageManager::Date), 1, false, {29, 1}},
        {"a riddle under the branching id does not branch", stage(28, StageManager::PictureRiddle, {1, 2}), 2,
         false, {29, 1}},
        {"a word puzzle under the branching id does not branch", stage(28, StageManager::WordPuzzle), 1, true,
         {29, 1}},
        {"a story (no sections)", stage(12, StageManager::PictureRiddle), 1, true, {13, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StageSection opens = ProgressRules::sectionAfter(c.stage, c.finished, c.passed);
        EXPECT_EQ(opens.stageId, c.opens.stageId);
        EXPECT_EQ(opens.sectionId, c.opens.sectionId);
    }
}

}  // namespace
}  // namespace vornik::test
