#pragma once
// The popup after a wrong answer: try again, back to the list, or reveal the answer by a
// reward video or by the keyword published on the app's LINE account.

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/event/EventListener.h"
#include "engine/scene/EditBox.h"
#include "engine/scene/Layer.h"

namespace engine {
class Button;
class EventListenerCustom;
class Label;
class LayerColor;
class Sprite;
}  // namespace engine

namespace game {

class RetryLayer : public engine::Layer, public engine::EditBoxDelegate {
public:
    /// Settings key remembering that the right keyword was entered once.
    static constexpr const char* kAnswerKeyInputedKey = "AnswerKeyInputed";

    /// An autoreleased popup, or nullptr when it cannot be built.
    static RetryLayer* create();
    bool init() override;
    void onExit() override;

    /// Registers for the video's outcome and asks the host to play the reward video.
    void showMovie();
    void showKeyInputDialog();
    void showLineDialog();
    void showFailedDialog();

    void editBoxEditingDidBegin(engine::EditBox* editBox) override;
    void editBoxEditingDidEnd(engine::EditBox* editBox) override;
    void editBoxTextChanged(engine::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(engine::EditBox* editBox) override;

    /// Try again released; the popup then removes itself.
    std::function<void()> onAgain;
    /// List released; the popup stays.
    std::function<void()> onList;
    /// The answer is granted; the popup stays and the opener removes it.
    std::function<void()> onAnswer;
    /// An add-friend button of the LINE dialog released.
    std::function<void()> onOpenLine;
    /// Answer released while the popup has no reveal path of its own.
    std::function<void()> onAnswerFallback;

    const std::string& getKeywordText() const { return keywordText_; }

private:
    void answerTapped();
    void confirmMovie();
    void confirmAnswered(bool positive);
    void videoFinished(bool success);
    void checkKeyword();
    static void copyAppName();
    void closeKeyInputDialog(engine::LayerColor* cover);
    engine::LayerColor* addDialogCover();
    void removeConfirmListeners();
    void removeVideoListeners();

    std::string keywordText_;
    engine::Label* placeholderLabel_ = nullptr;
    engine::Sprite* inputFrame_ = nullptr;
    engine::EditBox* editBox_ = nullptr;
    // Held, so that a pair another offer removed by name can still be told apart safely.
    engine::RefPtr<engine::EventListenerCustom> confirmPositive_;
    engine::RefPtr<engine::EventListenerCustom> confirmNegative_;
    engine::RefPtr<engine::EventListenerCustom> videoSuccess_;
    engine::RefPtr<engine::EventListenerCustom> videoFailed_;
};

}  // namespace game
