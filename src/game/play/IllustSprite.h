#pragma once
// The play area of a picture riddle: the illustration in a pannable, pinch-zoomable
// 600 x 800 viewport; a short, still touch becomes the player's answer.

#include <functional>
#include <string>

#include "engine/scene/Node.h"
#include "game/content/StageManager.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

namespace game {

class GameContext;
class QuiloScrollView;

class IllustSprite : public engine::Node {
public:
    /// The viewport's size in design points.
    static constexpr float kViewWidth = 600.0f;
    static constexpr float kViewHeight = 800.0f;
    /// Largest zoom the player can pinch to.
    static constexpr float kMaxZoom = 2.0f;
    /// A touch whose zoom changed by more than this was a pinch, not a tap.
    static constexpr float kPinchTolerance = 0.1f;
    /// A touch that moved more whole points than this along x or y was a drag.
    static constexpr int kDragTolerance = 20;

    static IllustSprite* create(GameContext& context, const StageManager::StageData& stage,
                                const StageManager::SectionData& section);
    explicit IllustSprite(GameContext& context);
    ~IllustSprite() override;
    /// Loads the illustration (from the resources, the cache file or a download).
    using engine::Node::init;
    bool init(const StageManager::StageData& stage, const StageManager::SectionData& section);

    /// (Re)builds the viewport around the sprite, the image filling the viewport's width with
    /// its top-left corner at the viewport's top-left.
    void setupScrollView(engine::Sprite* sprite);
    /// Fetches the illustration at an http or https URL (RemotePicture::fetch), caches it at
    /// the stage's cache file and hands a sprite to `loaded` while this view can show it,
    /// also when the reply comes before its scene has entered. Nothing happens on failure.
    void illustDownload(const std::string& url, std::function<void(engine::Sprite*)> loaded);
    /// Plays the tap animation at the tapped point, then calls onAnswerTap with the verdict.
    void showAnimationFlush();
    /// True when the tapped point lies in the section's answer rectangle, edges included.
    bool answerCheck() const;

    /// Called when the tap animation of an accepted tap has finished, with answerCheck()'s
    /// verdict at that moment.
    std::function<void(bool right)> onAnswerTap;

    engine::Sprite* getIllustImage() const { return illustImage; }
    QuiloScrollView* getScrollView() const { return scrollView; }
    float getZoomScale() const { return zoomScale; }
    bool isAnswered() const { return answered; }

private:
    bool onTouchBegan(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void showIllust(engine::Sprite* sprite);

    StageManager::StageData stageData;
    StageManager::SectionData sectionData;
    engine::Sprite* illustImage = nullptr;
    QuiloScrollView* scrollView = nullptr;
    float zoomScale = 1.0f;
    float touchZoomScale = 1.0f;
    /// Where the touch began, in this node's space; of an accepted tap, the point the answer
    /// check tests and the tap animation marks.
    engine::Vec2 touchBegin;
    engine::Vec2 touchEnd;
    bool answered = false;
    GameContext& context_;
};

}  // namespace game
