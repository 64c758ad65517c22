#pragma once
// The stage-select scene: background, back button and the scrolling stage list. The list is
// rebuilt from the stored progress every time the scene becomes the running one.

#include <functional>

#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Scene;
}  // namespace engine

namespace game {

class GameContext;
class StageSelectLayer;

class StageSelect : public engine::Layer {
public:
    /// A new scene holding one StageSelect named "main_layer".
    static engine::Scene* createScene(GameContext& context);
    static StageSelect* create(GameContext& context);
    explicit StageSelect(GameContext& context) : context_(context) {}
    bool init() override;
    /// Rebuilds the list and resets the back action (also when a scene over it is popped).
    void onEnter() override;
    /// Reports the screen, holds taps off the list for a moment and makes the back button
    /// return to the title with a reward video as an advertisement when one is ready.
    void backView();

    /// The stage list, child of the background.
    StageSelectLayer* stageList = nullptr;
    engine::Button* backButton = nullptr;
    /// What the back button does; replaced by backView.
    std::function<void()> backAction;

private:
    /// Opens the tapped stage's scene over this one, once: a further touch of the same frame
    /// finds the list on its way out.
    void openTappedStage(int stageId);

    GameContext& context_;
};

}  // namespace game
