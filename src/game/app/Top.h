#pragma once
// The title scene: start (the first playable stage, or stage selection), sound switch, review
// and information links, and a hidden gesture that marks sections cleared.

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Scene;
class Sprite;
}  // namespace engine

namespace game {

class GameContext;
class Localize;
class StageManager;

class Top : public engine::Layer {
public:
    /// A new scene holding one Top named "main_layer".
    static engine::Scene* createScene(GameContext& context);
    static Top* create(GameContext& context);
    explicit Top(GameContext& context) : context_(context) {}
    /// Starts decoding the title's background, the one large picture of the title, while the
    /// splash is up: the title then opens without waiting for it.
    static void preloadBackground(Localize& strings);
    bool init() override;
    /// Opens a stage asked for on the command line once the title is in (see DirectStart).
    void onEnterTransitionDidFinish() override;

    /// The first stage id, counting 1, 2, ... up to the number of story records, whose status
    /// is Playable; 0 when there is none.
    static int getNotClearStageId(const StageManager& stages);
    /// The music button's image for the sound switch.
    std::string musicImage(bool soundOn) const;

    /// Touches on the scene before the hidden gesture fires.
    static constexpr int kGestureTouches = 40;

private:
    void addButtons();
    void addGestureListener();
    void start();
    void toggleMusic();
    void countGestureTouch();
    /// Asks the host to confirm that the player wants to leave; yes ends the game.
    void askToQuit();

    GameContext& context_;
    engine::Sprite* background_ = nullptr;
    engine::Button* musicButton_ = nullptr;
    engine::Button* reviewButton_ = nullptr;
    engine::Button* startButton_ = nullptr;
    engine::Button* infoButton_ = nullptr;
    int touchCount_ = 0;
};

}  // namespace game
