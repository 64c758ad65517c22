// The content document as the game reads it at start: any bytes as data.json, then the
// lookups every scene makes of the lists.

#include <climits>

#include "FuzzEnvironment.h"
#include "game/app/GameState.h"
#include "game/content/StageManager.h"

using namespace game;

// Each input gets a new GameState, while the environment and its folders last for the whole
// process. The file has to be written before initialize reads it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzEnvironment& environment = fuzz::FuzzEnvironment::get();
    environment.writeData(StageManager::kContentFileName, fuzz::asText(data, size));

    GameState game;
    StageManager* stages = &game.stageManager();
    stages->initialize();
    for (const StageManager::StageData& stage : stages->stageList) {
        // Code that computes stageId + 1 would overflow at 2147483647, so that id must not be
        // listed.
        fuzz::require(stage.stageId < INT_MAX, "a listed stage leaves room for the next one");
        const StageManager::StageData* found = stages->findStage(stage.stageId);
        // Compares ids and not addresses, since with duplicate ids the lookup may return another
        // entry.
        fuzz::require(found != nullptr && found->stageId == stage.stageId, "every listed stage can be found");
        for (const StageManager::SectionData& section : stage.sections) {
            fuzz::require(!section.sectionName.empty(), "sections without a name are dropped");
            (void)stage.getSectionData(section.sectionId);
        }
    }
    for (const StageManager::StoryData& story : stages->storyList) {
        const StageManager::StoryData* found = stages->findStory(story.stageId);
        fuzz::require(found != nullptr && found->stageId == story.stageId, "every listed story can be found");
        (void)stages->getData(story.stageId);
    }
    // The text is discarded: the call is made only to show that the lookup survives whatever ids
    // the input produced.
    for (const StageManager::CharaData& chara : stages->charaList) (void)stages->getCharaText(chara.charaId);
    (void)stages->getAllStageCount();
    // The host outlives this input, so its records would otherwise pile up from run to run.
    environment.clearHostCalls();
    return 0;
}
