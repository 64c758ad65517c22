#pragma once
// The one place scenes are made when another scene opens them. A scene asks here for the title,
// the stage list or a stage's scene by kind, so it never includes the scene it opens; the app
// fills in how each kind is made when it starts.

#include <functional>

namespace engine {
class Scene;
}

namespace game {

/// How each kind of scene is made. A kind left empty makes no scene: asking for it logs and
/// gives nullptr, which every scene change treats as "change nothing".
struct SceneFactories {
    std::function<engine::Scene*()> title;
    std::function<engine::Scene*()> stageList;
    std::function<engine::Scene*(int stageId, int sectionId)> pictureRiddle;
    std::function<engine::Scene*(int stageId)> wordPuzzle;
    std::function<engine::Scene*(int stageId)> date;
    std::function<engine::Scene*(int stageId)> story;
};

/// Replaces every factory at once (the app at start; tests that watch what is opened).
void setSceneFactories(SceneFactories factories);

engine::Scene* titleScene();
engine::Scene* stageListScene();
engine::Scene* pictureRiddleScene(int stageId, int sectionId);
engine::Scene* wordPuzzleScene(int stageId);
engine::Scene* dateScene(int stageId);
/// The story pages of the stage id.
engine::Scene* storyScene(int stageId);

}  // namespace game
