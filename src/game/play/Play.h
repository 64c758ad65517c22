#pragma once
// The picture-riddle scene: the play-scene frame with an illustration as the play area, where
// the player taps the spot that answers the current section's question.

#include <map>
#include <string>

#include "game/play/PlaySceneFrame.h"

namespace engine {
class Scene;
}
namespace game {

class IllustSprite;

class Play : public PlaySceneFrame {
public:
    /// A new scene holding one Play for the stage and section.
    static engine::Scene* createScene(GameContext& context, int stageId, int sectionId);
    /// An autoreleased scene layer, or nullptr when it cannot be built.
    static Play* create(GameContext& context, int stageId, int sectionId);
    explicit Play(GameContext& context);
    using engine::Layer::init;
    bool init(int stageId, int sectionId);

    /// Starts a section: screen name, a fresh illustration, the question, the review prompt
    /// when due and, unless retrying, the story overlay.
    void setIllust(int stageId, int sectionId, bool retry);
    /// The section that follows the current one: {"stage", "section"}.
    std::map<std::string, int> nextStage() const;

    int sectionId() const override { return currentSection; }
    IllustSprite* getIllustView() const { return illustView; }

protected:
    bool verdictOnItsWay() const override;

private:
    void addDescriptionImage();
    /// The illustration's verdict on the accepted tap.
    void answered(bool right);
    /// The next section in this scene, or the next stage's scene after the last one.
    void goOn(const StageSection& next);

    int currentSection = 0;
    IllustSprite* illustView = nullptr;
    bool verdictGiven = false;  ///< the current illustration's accepted tap has had its verdict
};

}  // namespace game
