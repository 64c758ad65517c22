#pragma once
// How progress moves on: the section that a finished one opens. Every mode and the story
// scene store their clear with this one rule, so the stage list, the title's continue and
// the next button agree on what comes next.

#include "game/content/StageManager.h"

namespace game {

/// A section of a stage: where progress is stored and where the player goes on.
struct StageSection {
    int stageId = 0;
    int sectionId = 1;
    bool operator==(const StageSection&) const = default;
};

class ProgressRules {
public:
    ProgressRules() = delete;

    /// The branching date and the story stages its two outcomes lead to.
    static constexpr int kBranchingDate = 28;
    static constexpr int kFailedBranchStory = 29;
    static constexpr int kPassedBranchStory = 30;

    /// The section that finishing section `sectionId` of `stage` opens (unless it is cleared
    /// already) and the player goes on to:
    /// - the branching date leads to its ending, story 30 when `passed`, story 29 when not;
    /// - among the stage's `sections` (a picture riddle's), the next higher section id, so
    ///   content that skips ids leaves no section unreachable;
    /// - otherwise section 1 of the stage with the next id, whatever its mode (word puzzles,
    ///   dates and stories are one section, and the last section of a riddle ends its stage).
    static StageSection sectionAfter(const StageManager::StageData& stage, int sectionId, bool passed = true);
};

}  // namespace game
