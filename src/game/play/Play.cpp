/*
 * Runs a play scene in which one illustration at a time is tapped and judged right or wrong. init
 * builds the frame, hands the result flow its ways onward, then calls setIllust, which starts a
 * section: it fixes the section, tells the result flow what is being answered and puts up a new
 * illustration and its popups. The illustration's callback brings the tap to answered, which
 * passes it to the clear or miss flow unless the player is leaving. That flow comes back through
 * goOn or the retry callback, both ending in setIllust unless another stage is due.
 */
#include "game/play/Play.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/content/ProgressRules.h"
#include "game/context/GameContext.h"
#include "game/platform/NativeManager.h"
#include "game/play/IllustSprite.h"
#include "game/text/UtilString.h"
#include "game/ui/PopupSupport.h"

namespace game {

using namespace engine;

namespace {

// The stages whose illustration needs a word on how to play it, and which one.
const char* descriptionImage(int stageId) {
    switch (stageId) {
    case 6: case 7: case 8: case 23: case 25: return "play/Description_1.png";
    case 11: case 13: case 15: return "play/Description_2.png";
    default: return nullptr;
    }
}

bool hasSection(const StageManager::StageData& stage, int sectionId) {
    return std::any_of(stage.sections.begin(), stage.sections.end(),
                       [sectionId](const StageManager::SectionData& s) { return s.sectionId == sectionId; });
}

}  // namespace

Scene* Play::createScene(GameContext& context, int stageId, int sectionId) {
    Scene* scene = Scene::create();
    if (Play* layer = create(context, stageId, sectionId)) scene->addChild(layer);
    return scene;
}

Play* Play::create(GameContext& context, int stageId, int sectionId) {
    return initNode(new Play(context), stageId, sectionId);
}

Play::Play(GameContext& context) : PlaySceneFrame(context, PlayTimeMeter::EntryFormat::WholeSeconds) {}

bool Play::init(int stageId, int sectionId) {
    if (!initFrame(stageId, "play/bg.png")) return false;
    ResultFlow::Policy policy;
    policy.goOn = [this](const StageSection& next) { goOn(next); };
    // A retry replays the section in currentSection, read when the callback runs, so it follows
    // the player through later sections.
    policy.again = [this] { setIllust(stageData.stageId, currentSection, true); };
    results().setPolicy(std::move(policy));
    setIllust(stageId, sectionId, false);
    addDescriptionImage();
    markFirstPlay();
    return true;
}

void Play::addDescriptionImage() {
    const char* image = descriptionImage(stageData.stageId);
    if (!image) return;
    Sprite* description = PopupSupport::createSprite(context_, image);
    const Size area = background->getContentSize();
    // Positions count from the background's lower left, so on one 1136 high the picture's centre
    // lies at 568 - 417 = 151.
    description->setPosition(area.width * 0.5f, area.height * 0.5f - 417.0f);
    background->addChild(description);
}

void Play::setIllust(int stageId, int sectionId, bool retry) {
    context_.nativeManager().sendScreen(UtilString::format("ステージ%d_%d", stageId, sectionId));
    // The pointer is cleared with the removal, because verdictOnItsWay reads it and create below
    // may return nullptr.
    if (illustView) {
        illustView->removeFromParent();
        illustView = nullptr;
    }
    stageData = context_.stageManager().getStageData(stageId);
    // Content whose sections do not start where the player is sent starts at its first one,
    // so the illustration always has a question and an answer to find.
    if (!hasSection(stageData, sectionId) && !stageData.sections.empty()) {
        log("stage {} has no section {}; starting at section {}", stageId, sectionId,
            stageData.sections.front().sectionId);
        sectionId = stageData.sections.front().sectionId;
    }
    // This must precede sectionRecord() below, which looks up the record through sectionId() and
    // so through currentSection.
    currentSection = sectionId;
    verdictGiven = false;
    results().setRound({.stageId = stageData.stageId,
                        .groupId = stageData.groupId,
                        .sectionId = sectionId,
                        .reportedSection = sectionId,
                        .opens = ProgressRules::sectionAfter(stageData, sectionId),
                        .answer = sectionRecord(),
                        .answerCacheFile = stageData.illustPath(context_.localize(), sectionId)});
    illustView = IllustSprite::create(context_, stageData, sectionRecord());
    if (illustView) {
        illustView->onAnswerTap = [this](bool right) { answered(right); };
        illustView->setPosition(20.0f, 200.0f);
        background->addChild(illustView);
    }
    // Popups stack in the order they are added, so the story overlay of openText lies above the
    // question.
    openQuestion(!retry);
    checkReviewPrompt();
    openText(!retry);
}

void Play::answered(bool right) {
    verdictGiven = true;
    // The tap animation outlasts a press of the back button; a player who has left gets no
    // verdict, so no popup or advertisement opens over the next scene.
    if (isLeaving()) return;
    if (right) {
        openClear();
    } else {
        openMiss();
    }
}

std::map<std::string, int> Play::nextStage() const {
    const StageSection next = ProgressRules::sectionAfter(stageData, currentSection);
    return {{"stage", next.stageId}, {"section", next.sectionId}};
}

// True from the accepted tap until answered() runs; the header's buttons other than back stay shut
// in between.
bool Play::verdictOnItsWay() const { return illustView && illustView->isAnswered() && !verdictGiven; }

void Play::goOn(const StageSection& next) {
    // From stage 3, a next of {3, 2} rebuilds the play area in place, while {4, 1} goes through
    // openStage to another scene.
    if (next.stageId != stageData.stageId) {
        openStage(next.stageId);
        return;
    }
    setIllust(next.stageId, next.sectionId, false);
}

}  // namespace game
