#pragma once
// The scrolling list of stage buttons with its own tap detection: a tap opens an open stage,
// a drag scrolls, and forty taps on locked stages open the locked one tapped last.

#include <functional>
#include <vector>

#include "engine/core/Types.h"
#include "engine/scene/Layer.h"

namespace engine {
class ScrollView;
class Sprite;
class Touch;
}  // namespace engine

class StageSelectLayer : public engine::Layer {
public:
    static StageSelectLayer* create();
    /// A 640 x 870 layer whose anchor counts for its position, holding the scroll view.
    bool init() override;
    /// Empties the list and builds it again from the story list and the stored status.
    void resetScroll();

    engine::ScrollView* listView = nullptr;
    /// The stage buttons of the current list, first stage first; each one's tag is its stage.
    std::vector<engine::Sprite*> stageButtons;
    /// The button the current touch began on and that opens on release, or none.
    engine::Sprite* pendingButton = nullptr;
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

private:
    engine::Sprite* createStageButton(int stageNumber, float contentHeight, int index);
    void addTapListener(engine::Node* content);
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded();

    engine::Node* content_ = nullptr;
};
