#pragma once
// The one place scenes are made when another scene opens them. A scene asks here for the title,
// the stage list or a stage's scene by kind, so it never includes the scene it opens; the app
// fills in how each kind is made when it starts.

#include <functional>

namespace engine {
class Scene;
}

namespace game {

class GameContext;

/// How each kind of scene is made. A kind left empty makes no scene: asking for it logs and
/// gives nullptr, which every scene change treats as "change nothing".
struct SceneFactories {
    std::function<engine::Scene*(GameContext&)> title;
    std::function<engine::Scene*(GameContext&)> stageList;
    std::function<engine::Scene*(GameContext&, int stageId, int sectionId)> pictureRiddle;
    std::function<engine::Scene*(GameContext&, int stageId)> wordPuzzle;
    std::function<engine::Scene*(GameContext&, int stageId)> date;
    std::function<engine::Scene*(GameContext&, int stageId)> story;
};

// Each scene is made by the context's factory of its kind, and is handed that context.
engine::Scene* titleScene(GameContext& context);
engine::Scene* stageListScene(GameContext& context);
engine::Scene* pictureRiddleScene(GameContext& context, int stageId, int sectionId);
engine::Scene* wordPuzzleScene(GameContext& context, int stageId);
engine::Scene* dateScene(GameContext& context, int stageId);
/// The story pages of the stage id.
engine::Scene* storyScene(GameContext& context, int stageId);

}  // namespace game
