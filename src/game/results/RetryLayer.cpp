#include "game/results/RetryLayer.h"

#include "engine/platform/SettingsStore.h"
#include "engine/scene/Button.h"
#include "engine/scene/Sprite.h"
#include "game/ads/RectangleOwners.h"
#include "game/config/AppInfo.h"
#include "game/context/GameContext.h"
#include "game/platform/NativeManager.h"
#include "game/platform/ReachabilityManager.h"
#include "game/results/FailedDialogLayer.h"
#include "game/results/KeyInputDialogLayer.h"
#include "game/results/LineDialogLayer.h"
#include "game/text/Localize.h"
#include "game/ui/Layout.h"
#include "game/ui/PopupSupport.h"

namespace game {

using namespace engine;

RetryLayer::RetryLayer(GameContext& context)
    : context_(context), video_(context.nativeManager(), context.localize()) {}

RetryLayer* RetryLayer::create(GameContext& context) {
    return engine::initNode(new RetryLayer(context));
}

bool RetryLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    ReachabilityManager::checkNetwork();
    PopupSupport::fillScreen(this);

    auto* bg = PopupSupport::createSprite(context_, "result/retry/bg.png");
    bg->setPosition(centreOf(this));
    addChild(bg);
    const Size bgSize = bg->getContentSize();

    auto* again = PopupSupport::createButton(context_, "result/retry/btn_again.png", [this] {
        RefPtr<RetryLayer> keepAlive(this);
        PopupSupport::notify(onAgain, "onAgain");
        removeFromParent();
    });
    const Size againSize = again->getContentSize();
    const float againY = bgSize.height - againSize.height * 0.5f - 360.0f;
    again->setPosition(bgSize.width * 0.5f, againY);
    bg->addChild(again);

    // List and answer sit side by side under try-again, meeting on the centre line.
    auto* list = PopupSupport::createButton(context_, "result/retry/btn_list.png",
                                            [this] { PopupSupport::notify(onList, "onList"); });
    const Size listSize = list->getContentSize();
    list->setPosition(bgSize.width * 0.5f - listSize.width * 0.5f,
                      againY - againSize.height * 0.5f - listSize.height * 0.5f - 5.0f);
    bg->addChild(list);

    auto* answer =
        PopupSupport::createButton(context_, "result/retry/btn_answer.png", [this] { answerTapped(); });
    const Size answerSize = answer->getContentSize();
    answer->setPosition(bgSize.width * 0.5f + answerSize.width * 0.5f,
                        againY - againSize.height * 0.5f - answerSize.height * 0.5f - 5.0f);
    answer->setScale(1.0f);
    bg->addChild(answer);

    PopupSupport::blockTouchesBelow(this);
    // Back leads to the list, as the play scene's own back does; Enter tries again.
    PopupSupport::declareKeys(this, list, again);
    return true;
}

void RetryLayer::onExit() {
    // The host may still answer a confirmation or a video after the popup is gone: such a
    // reply must find nobody listening.
    video_.cancel();
    Layer::onExit();
}

void RetryLayer::answerTapped() {
    const AppInfo& info = context_.appInfo();
    if (info.useAnswerMovieReward) {
        if (context_.nativeManager().isReadyVideo()) {
            video_.offer(context_.localize().getString("movie_answer"), grantAnswer());
        } else {
            PopupSupport::notify(onAnswerFallback, "onAnswerFallback");
        }
        return;
    }
    if (info.useLineAt) {
        if (context_.settings().getBoolForKey(kAnswerKeyInputedKey, false)) {
            PopupSupport::notify(onAnswer, "onAnswer");
        } else {
            showKeyInputDialog();
        }
        return;
    }
    PopupSupport::notify(onAnswerFallback, "onAnswerFallback");
}

void RetryLayer::showMovie() { video_.play(grantAnswer()); }

std::function<void()> RetryLayer::grantAnswer() {
    // The opener builds scenes and popups in onAnswer; by the time the video's turn on the
    // main thread comes, the popup may have been removed, and a removed popup grants nothing.
    return [self = WeakRef<RetryLayer>(this)] {
        RetryLayer* layer = self.get();
        if (layer && layer->getParent()) PopupSupport::notify(layer->onAnswer, "onAnswer");
    };
}

// Dialogs --------------------------------------------------------------------------------

void RetryLayer::addDialog(Node* dialog) {
    context_.rectangleOwners().hide(NativeManager::Retry);
    addChild(dialog);
}

void RetryLayer::showKeyInputDialog() {
    KeyInputDialogLayer* dialog = KeyInputDialogLayer::create(context_, getContentSize(), this);
    if (!dialog) return;
    dialog->onClose = [this] {
        closeKeyInputDialog();
        context_.rectangleOwners().show(this, NativeManager::Retry, RectangleOwners::kPopupOffset);
    };
    dialog->onHelp = [this] {
        showLineDialog();
        closeKeyInputDialog();
    };
    dialog->onDone = [this] { checkKeyword(); };
    addDialog(dialog);
    keyInputDialog_ = dialog;
}

void RetryLayer::closeKeyInputDialog() {
    // Forget the dialog first: its edit box reports the end of editing as it leaves.
    KeyInputDialogLayer* dialog = keyInputDialog_;
    keyInputDialog_ = nullptr;
    if (dialog) dialog->removeFromParent();
}

void RetryLayer::checkKeyword() {
    // Byte for byte: no trimming, case folding or width normalisation.
    if (keywordText_ == context_.appInfo().answerKey) {
        context_.settings().setBoolForKey(kAnswerKeyInputedKey, true);
        PopupSupport::notify(onAnswer, "onAnswer");
    } else {
        showFailedDialog();
    }
}

void RetryLayer::showLineDialog() {
    LineDialogLayer* dialog = LineDialogLayer::create(context_, getContentSize());
    if (!dialog) return;
    dialog->onClose = [this, dialog] {
        dialog->removeFromParent();
        context_.rectangleOwners().show(this, NativeManager::Retry, RectangleOwners::kPopupOffset);
    };
    dialog->onOpenLine = [this] { PopupSupport::notify(onOpenLine, "onOpenLine"); };
    addDialog(dialog);
}

void RetryLayer::showFailedDialog() {
    FailedDialogLayer* dialog = FailedDialogLayer::create(context_, getContentSize());
    if (!dialog) return;
    // The advertisement stays hidden: the keyword dialog underneath is still open.
    dialog->onClose = [dialog] { dialog->removeFromParent(); };
    addDialog(dialog);
}

// Edit box -------------------------------------------------------------------------------

void RetryLayer::editBoxEditingDidBegin(EditBox* editBox) {
    if (keyInputDialog_) keyInputDialog_->editingBegan(editBox);
}

void RetryLayer::editBoxEditingDidEnd(EditBox* editBox) {
    if (keyInputDialog_) keyInputDialog_->editingEnded(editBox, !keywordText_.empty());
}

void RetryLayer::editBoxTextChanged(EditBox*, const std::string& text) {
    // Updated on each change, so checkKeyword() need not wait for editing to end. It touches no
    // dialog node and therefore needs no test for a closed dialog.
    keywordText_ = text;
}

// Return does not submit: the keyword is compared only when the completed button is released.
void RetryLayer::editBoxReturn(EditBox*) {}

}  // namespace game
