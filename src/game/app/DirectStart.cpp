/*
 * Holds at most one request to open a stage directly and carries it out when openOverTitle is
 * called. Only then is the request checked against the content, so it can be filed before the
 * stage lists are read. A valid one pushes its scene with a transition, and a refused one yields a
 * sentence that lists the ids that would have been accepted.
 */
#include "game/app/DirectStart.h"

#include <fmt/format.h>

#include <set>

#include "engine/core/Log.h"
#include "game/content/StageManager.h"
#include "game/context/GameContext.h"
#include "game/navigation/SceneFactories.h"
#include "game/navigation/SceneNavigation.h"
#include "game/navigation/StageRouter.h"

namespace game {

namespace {

// The set gives ascending order without duplicates: 3, 1, 3 reads "1, 3", and an empty set reads
// "none".
std::string joined(const std::set<int>& ids) {
    std::string text;
    for (int id : ids) text += (text.empty() ? "" : ", ") + std::to_string(id);
    return text.empty() ? "none" : text;
}

std::set<int> stageIds(const StageManager& stages) {
    std::set<int> ids;
    for (const auto& stage : stages.stageList) ids.insert(stage.stageId);
    for (const auto& story : stages.storyList) ids.insert(story.stageId);
    return ids;
}

}  // namespace

DirectStart* DirectStart::getInstance() { return &GameContext::current()->directStart(); }

// Returns an empty string when the request can be opened, otherwise the reason it cannot.
std::string DirectStart::refusal(const Request& request) const {
    const StageManager& stages = context_.stageManager();
    const std::set<int> ids = stageIds(stages);
    if (!ids.contains(request.stageId)) {
        return fmt::format("stage {} is not in the content; its stage ids are {}", request.stageId, joined(ids));
    }
    // Section 0 means that none was chosen, so any known stage or story passes here.
    if (request.sectionId == 0) return {};
    const StageManager::StageData* stage = stages.findStage(request.stageId);
    // The id may come from the story list alone, so the stage is tested for null before its type
    // is read.
    if (stage == nullptr || stage->stageType != StageManager::PictureRiddle) {
        return fmt::format("stage {} is not a picture riddle, so it has no section to choose; open it as {}", request.stageId,
                           request.stageId);
    }
    std::set<int> sections;
    for (const auto& section : stage->sections) sections.insert(section.sectionId);
    if (sections.contains(request.sectionId)) return {};
    return fmt::format("stage {} has no section {}; its sections are {}", request.stageId, request.sectionId, joined(sections));
}

// Replaces a request still pending, whose onRefused is then never called.
void DirectStart::request(int stageId, int sectionId, std::function<void(const std::string&)> onRefused) {
    pending_ = Request{stageId, sectionId, std::move(onRefused)};
}

bool DirectStart::pending() { return pending_.has_value(); }

void DirectStart::reset() { pending_.reset(); }

void DirectStart::openOverTitle() {
    if (!pending_) return;
    const Request request = std::move(*pending_);
    // Moving the value out leaves the optional engaged, so it is emptied explicitly. Doing so
    // before the check means a second call opens nothing, and a new request made inside onRefused
    // is kept.
    pending_.reset();
    if (const std::string reason = refusal(request); !reason.empty()) {
        // The one who asked says why, once; without one the log does.
        if (request.onRefused) {
            request.onRefused(reason);
        } else {
            engine::log("start: {}", reason);
        }
        return;
    }
    // A chosen section opens the riddle there; otherwise the stage-opening rule decides.
    pushSceneWithTransition(request.sectionId != 0
                                ? pictureRiddleScene(context_, request.stageId, request.sectionId)
                                : sceneForStage(context_, request.stageId));
}

}  // namespace game
