#pragma once
// The popup after a wrong answer: try again, back to the list, or reveal the answer by a
// reward video or by the keyword published on the app's LINE account.

#include <functional>
#include <string>

#include "engine/scene/EditBox.h"
#include "engine/scene/Layer.h"
#include "game/ads/RewardVideo.h"

namespace game {

class GameContext;
class KeyInputDialogLayer;

class RetryLayer : public engine::Layer, public engine::EditBoxDelegate {
public:
    /// Settings key remembering that the right keyword was entered once.
    static constexpr const char* kAnswerKeyInputedKey = "AnswerKeyInputed";

    /// An autoreleased popup, or nullptr when it cannot be built.
    static RetryLayer* create(GameContext& context);
    explicit RetryLayer(GameContext& context);
    bool init() override;
    void onExit() override;

    /// Asks the host for the reward video; watched to the end, it grants the answer.
    void showMovie();
    /// The dialogs over the popup: the keyword's input, the way to the LINE account, the
    /// wrong keyword. Each hides the retry rectangle while it is shown.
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
    /// The reward of a watched video: the answer, while the popup is still shown.
    std::function<void()> grantAnswer();
    void checkKeyword();
    void closeKeyInputDialog();
    /// Adds a dialog over the popup, hiding the retry rectangle meanwhile.
    void addDialog(engine::Node* dialog);

    std::string keywordText_;
    KeyInputDialogLayer* keyInputDialog_ = nullptr;  // a child while it is shown
    GameContext& context_;
    RewardVideo video_;
};

}  // namespace game
