#pragma once
// The date scene: a character asks a series of questions with four scored choices; the total
// decides the stage. Stage 28 is the branching date that leads to one of two story endings.
// The header, settings, story overlay and review prompt are the frame's; the result flow is
// set up for dates: no next popup, the date's own retry popup, and for stage 28 no verdict
// popups at all, the verdict opening the ending instead.

#include <cstdint>
#include <vector>

#include "game/play/PlaySceneFrame.h"

namespace engine {
class Button;
class Label;
class Scene;
}  // namespace engine

namespace game {

class DatePlay : public PlaySceneFrame {
public:
    explicit DatePlay(GameContext& context);

    /// A new scene playing the date stage.
    static engine::Scene* createScene(GameContext& context, int stage);
    /// An autoreleased scene layer for the stage, or nullptr when it cannot be built.
    static DatePlay* create(GameContext& context, int stage);
    using engine::Layer::init;
    bool init(int stage);

    /// Builds the play area for the first question, with the intro card over it.
    void setIllust(int stage, bool retry);
    /// Shows the next question of this attempt.
    void nextIllust();
    /// Starts the date again at its first question; the total is kept.
    void retryIllust();
    /// The result popup for the confirmed choice, with result-ad pacing.
    void openDateResult();
    /// The character's profile over the play area; it does not block touches beneath.
    void openProfile();

    int getQuestionIndex() const { return questionIndex; }
    int getTotalScore() const { return totalScore; }

protected:
    void decorateBackground() override;
    std::string questionButtonImage() const override { return "date/btn_status.png"; }
    void onQuestionButton() override { openProfile(); }
    bool hasHintButton() const override { return false; }
    std::vector<engine::Button*> reviewLockedButtons() const override;

private:
    /// One answer choice on screen; the nodes belong to the scene graph.
    struct WordData {
        int32_t choiceIndex = 0;  ///< 0-3, also the button's tag
        bool enabled = false;     ///< the choice is offered
        engine::Button* button = nullptr;
        engine::Label* label = nullptr;
    };

    void addChoices(const engine::Size& area);
    void addIntroCard(const engine::Size& area);
    /// Puts the question at `questionIndex` on screen with its four choices offered.
    void showQuestion();
    bool hasQuestion() const;
    void choiceReleased(int index);
    void rethink();
    void decide();
    void afterResult();
    /// The result flow for this date: a clear goes on to the next stage's scene, a miss to
    /// the date retry popup; the branching date's verdict goes straight to an ending.
    void setUpResults();
    /// The last answer is given: clear, miss, or one of the branching date's endings.
    void finishDate();
    engine::Label* createQuestionLabel() const;
    engine::Label* createChoiceLabel(const WordData& choice) const;

    StageManager::SectionData currentQuestion;
    int32_t questionIndex = 0;
    int32_t totalScore = 0;
    int32_t selectedChoice = 0;
    std::vector<WordData> choices;
    engine::Button* decisionButton = nullptr;
    engine::Button* rethinkButton = nullptr;
    engine::Button* questionBubble = nullptr;
    engine::Label* questionText = nullptr;
    engine::Button* introCard = nullptr;
};

}  // namespace game
