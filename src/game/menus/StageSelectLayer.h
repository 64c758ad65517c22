#pragma once
// The scrolling list of stage buttons with its own tap detection: a tap opens an open stage,
// a drag scrolls, and forty taps on locked stages open the locked one tapped last. Only the
// rows in view and a margin around it exist; each time the list scrolls, rows that left the
// margin are shown again as the stages coming into it, so a list of any length costs the same
// and a list at rest costs nothing.

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Types.h"
#include "engine/scene/Layer.h"

namespace engine {
class ScrollView;
class Sprite;
class Touch;
}  // namespace engine

namespace game {

class GameContext;
class StageSelectLayer : public engine::Layer {
public:
    static StageSelectLayer* create(GameContext& context);
    explicit StageSelectLayer(GameContext& context) : context_(context) {}
    /// A 640 x 870 layer whose anchor counts for its position, holding the scroll view.
    bool init() override;
    /// Empties the list and builds it again from the story list and the stored status.
    void resetScroll();

    engine::ScrollView* listView = nullptr;
    /// The stage buttons in view and in the margin around it, first stage first; each one's
    /// tag is its stage.
    std::vector<engine::Sprite*> stageButtons;
    /// The stage the current touch began on and that opens on release, or 0.
    int pendingStage = 0;
    engine::Vec2 touchStart;
    /// Taps on locked stages since the last tap on an open stage.
    int lockedTapCount = 0;
    /// Receives the stage number of a tapped stage; assigned by the opener.
    std::function<void(int)> onStageTap;

    /// Size of the list and of its viewport.
    static constexpr float kWidth = 640.0f;
    static constexpr float kHeight = 870.0f;
    /// A vertical move longer than this turns a tap into a scroll.
    static constexpr float kScrollDistance = 50.0f;
    /// The tap on a locked stage that opens it.
    static constexpr int kLockedTapsToOpen = 40;
    /// Rows are kept this far above and below the view.
    static constexpr float kRowMargin = kHeight * 0.5f;

private:
    /// A button with its number label, name label and status icon, showing no stage yet.
    engine::Sprite* createStageButton();
    /// Shows the stage of that place in the list (0 for the first) on the button.
    void showStage(engine::Sprite* button, int index) const;
    /// Makes stageButtons the rows of the places from first to last, reusing the rows of
    /// places that left that range.
    void showRows(int first, int last);
    /// Shows the stages whose rows came into view (or its margin) as the list scrolled.
    void followScroll();
    /// The places from first to last whose rows touch the view or its margin.
    std::pair<int, int> placesInView() const;
    /// The top of the row at that place for buttons of that height.
    float rowTop(int index, float buttonHeight) const;
    void addTapListener(engine::Node* content);
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded();

    engine::Node* content_ = nullptr;
    int stageCount_ = 0;
    float buttonHeight_ = 0.0f;
    GameContext& context_;
};

}  // namespace game
