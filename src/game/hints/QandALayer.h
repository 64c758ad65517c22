#pragma once
// The questionnaire a player answers to unlock a hint: a few two-choice questions drawn
// from the remote items, each answer echoed, thanks at the end; ads paced on the answers.

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Layer.h"
#include "game/ads/PlayTimeMeter.h"

namespace engine {
class Action;
class Button;
class Label;
class Sprite;
}  // namespace engine

namespace game {

class GameContext;

class QandALayer : public engine::LayerColor {
public:
    /// `onFinish` runs after the end button has removed the questionnaire.
    static QandALayer* create(GameContext& context, std::function<void()> onFinish);
    explicit QandALayer(GameContext& context);
    using engine::LayerColor::init;
    bool init(std::function<void()> onFinish);

    /// Shows a new question drawn at random from the items (with repeats).
    void showQuestion();
    /// Echoes the chosen answer and paces the ads.
    void showCushion(const std::string& answer);

    void startMeasurementTiming() { meter_.startMeasurementTiming(); }
    float getTimingShowAd() const { return meter_.getTimingShowAd(); }

    int getQuestionCount() const { return questionCount; }
    bool hasPendingAd() const { return static_cast<bool>(pendingAdAction); }
    const PlayTimeMeter& getMeter() const { return meter_; }

    engine::Label* getTitleLabel() const { return titleLabel; }
    engine::Sprite* getCountBadge() const { return countBadge; }
    engine::Label* getCountLabel() const { return countLabel; }
    engine::Sprite* getMessageFrame() const { return messageFrame; }
    engine::Label* getQuestionLabel() const { return questionLabel; }
    engine::Button* getYesButton() const { return yesButton; }
    engine::Button* getNoButton() const { return noButton; }
    engine::Label* getCushionLabel() const { return cushionLabel; }
    engine::Button* getNextButton() const { return nextButton; }
    engine::Button* getEndButton() const { return endButton; }

private:
    void buildScreen();
    void showThanks();
    void finish();
    void setLeaveButtonsTouchEnabled(bool enabled);

    std::function<void()> onFinish;
    int questionCount = 0;
    engine::RefPtr<engine::Action> pendingAdAction;
    GameContext& context_;
    PlayTimeMeter meter_;

    engine::Sprite* background = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Sprite* countBadge = nullptr;
    engine::Label* countLabel = nullptr;
    engine::Sprite* messageFrame = nullptr;
    engine::Label* questionLabel = nullptr;
    engine::Button* yesButton = nullptr;
    engine::Button* noButton = nullptr;
    engine::Label* cushionLabel = nullptr;
    engine::Button* nextButton = nullptr;
    engine::Button* endButton = nullptr;
};

}  // namespace game
