/*
 * Picks the section that follows a finished one from the stage record alone, without touching
 * stored progress.
 */
#include "game/content/ProgressRules.h"

#include <algorithm>
#include <climits>

namespace game {

StageSection ProgressRules::sectionAfter(const StageManager::StageData& stage, int sectionId, bool passed) {
    if (stage.stageType == StageManager::Date && stage.stageId == kBranchingDate) {
        return {passed ? kPassedBranchStory : kFailedBranchStory, 1};
    }
    // The list need not be sorted: after section 2 of 5, 2, 3 this falls to 5, then 3.
    int next = INT_MAX;
    for (const StageManager::SectionData& section : stage.sections) {
        if (section.sectionId > sectionId) next = std::min(next, section.sectionId);
    }
    if (next == INT_MAX) return {stage.stageId + 1, 1};
    return {stage.stageId, next};
}

}  // namespace game
