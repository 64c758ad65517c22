#pragma once
// A story stage: pages of text over an illustration. Past the last page the story is marked
// cleared, the next stage is unlocked and opened; the endings 29 and 30 lead back to stage
// selection and to the title instead.

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "game/content/StageManager.h"
#include "game/story/StoryPager.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

namespace game {

class GameContext;

class TextScene : public engine::Layer {
public:
    /// A new scene holding one TextScene for the stage, named "main_layer".
    static engine::Scene* createScene(GameContext& context, int stageId);
    static TextScene* create(GameContext& context, int stageId);
    explicit TextScene(GameContext& context);
    using engine::Layer::init;
    bool init(int stageId);

    /// Reports the screen, builds the picture and starts the first page (after the frame
    /// animation of ending 29).
    void setIllust();
    /// Cuts the story into pages and types the first one.
    void setText();
    static std::vector<std::string> split(const std::string& text, char separator);

    int getStageId() const { return stageId_; }
    const StoryPager& getPager() const { return pager_; }
    /// The frame animation sprite of ending 29 (nullptr for other stages).

    /// The story that ends in stage selection, and the one that ends in the title.
    static constexpr int kEndingToStageSelect = 29;
    static constexpr int kEndingToTitle = 30;

private:
    void addEndingAnimation();
    void onPageTapped();
    /// Past the last page: store the progress and move on.
    void finish();

    GameContext& context_;
    int stageId_ = 0;
    StageManager::StageData record_;
    StoryPager pager_;
    engine::Sprite* ending_ = nullptr;
};

}  // namespace game
