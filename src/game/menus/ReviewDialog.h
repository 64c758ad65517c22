#pragma once
// The review prompt the play scenes show at the configured interval, and when it is due: a
// message and two buttons over a translucent layer, with the scene's header buttons switched
// off meanwhile.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Sprite;
}  // namespace engine

namespace game {

class GameContext;
class GameManager;

class ReviewDialog : public engine::LayerColor {
public:
    /// Counts one opportunity for the prompt (each build of a play area) and says whether the
    /// prompt is due now: never again once the player has gone to the review page; otherwise
    /// at every `reviewCount`-th opportunity (the remote "review_count"; 1 or less: at every
    /// one). Opportunities are counted only while the prompt can still come.
    static bool isDue(GameManager& player, int reviewCount);

    /// Adds the prompt to `sceneLayer` (covering its content size) with `text` as the message.
    /// `onReview` (may be empty) runs when the review button is released. The buttons in
    /// `headerButtons` are switched off until the prompt closes; they are held weakly.
    /// Returns the prompt (owned by `sceneLayer`), or nullptr when it cannot be built.
    static ReviewDialog* show(GameContext& context, engine::Node* sceneLayer, const std::string& text,
                              std::function<void()> onReview,
                              const std::vector<engine::Button*>& headerButtons);

    explicit ReviewDialog(GameContext& context) : context_(context) {}
    using engine::LayerColor::init;
    bool init(const engine::Size& size, const std::string& text, std::function<void()> onReview,
              const std::vector<engine::Button*>& headerButtons);

private:
    GameContext& context_;
    void setHeaderButtonsEnabled(bool enabled);
    void onNoThanks();
    void onReviewPressed();

    std::function<void()> onReview_;
    std::vector<engine::WeakRef<engine::Button>> headerButtons_;
    engine::Sprite* prompt_ = nullptr;
};

}  // namespace game
