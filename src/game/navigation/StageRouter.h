#pragma once
// The stage-opening rule: which scene plays a stage id. How the scene is shown (pushed or
// replaced, and its fade) stays with the caller.

namespace engine {
class Scene;
}

namespace game {

class GameContext;

/// A new scene for the stage: the story scene when no playable stage has the id, else the
/// picture-riddle scene at section 1, the word-puzzle or the date scene by the stage's type.
/// nullptr for a stage of any other type; the caller then changes nothing.
engine::Scene* sceneForStage(GameContext& context, int stageId);

}  // namespace game
