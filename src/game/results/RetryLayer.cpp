#include "game/results/RetryLayer.h"

#include "engine/core/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/ads/RectangleOwners.h"
#include "game/config/AppInfo.h"
#include "game/platform/CustomEvents.h"
#include "game/platform/NativeManager.h"
#include "game/platform/ReachabilityManager.h"
#include "game/text/Localize.h"
#include "game/text/Utility.h"
#include "game/ui/Layout.h"
#include "game/ui/PopupSupport.h"

namespace game {

using namespace engine;

namespace {

// The strings-file keys of the keyword dialog's grey hint and of the wrong-keyword message.
constexpr const char* kPlaceholderKey = "keyword_placeholder";
constexpr const char* kWrongKeywordKey = "keyword_wrong";
constexpr Color4B kPlaceholderColor{100, 100, 100, 255};
constexpr Color4B kDialogShade{0, 0, 0, 200};

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

void removeListener(RefPtr<EventListenerCustom>& listener) {
    if (listener) {
        dispatcher()->removeEventListener(listener.get());
        listener.reset();
    }
}

// A reply answers every offer that waits for it: all listeners of both names go, also
// those another offer left behind, so one reply never acts twice.
void removeListenersNamed(const char* first, const char* second) {
    dispatcher()->removeCustomEventListeners(first);
    dispatcher()->removeCustomEventListeners(second);
}

}  // namespace

RetryLayer* RetryLayer::create() {
    return createNode<RetryLayer>();
}

bool RetryLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    ReachabilityManager::checkNetwork();
    PopupSupport::fillScreen(this);

    auto* bg = PopupSupport::createSprite("result/retry/bg.png");
    bg->setPosition(centreOf(this));
    addChild(bg);
    const Size bgSize = bg->getContentSize();

    auto* again = PopupSupport::createButton("result/retry/btn_again.png", [this] {
        RefPtr<RetryLayer> keepAlive(this);
        PopupSupport::notify(onAgain, "onAgain");
        removeFromParent();
    });
    const Size againSize = again->getContentSize();
    const float againY = bgSize.height - againSize.height * 0.5f - 360.0f;
    again->setPosition(bgSize.width * 0.5f, againY);
    bg->addChild(again);

    // List and answer sit side by side under try-again, meeting on the centre line.
    auto* list = PopupSupport::createButton("result/retry/btn_list.png",
                                            [this] { PopupSupport::notify(onList, "onList"); });
    const Size listSize = list->getContentSize();
    list->setPosition(bgSize.width * 0.5f - listSize.width * 0.5f,
                      againY - againSize.height * 0.5f - listSize.height * 0.5f - 5.0f);
    bg->addChild(list);

    auto* answer = PopupSupport::createButton("result/retry/btn_answer.png", [this] { answerTapped(); });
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
    removeConfirmListeners();
    removeVideoListeners();
    Layer::onExit();
}

void RetryLayer::answerTapped() {
    const AppInfo* info = AppInfo::getInstance();
    if (info->useAnswerMovieReward) {
        if (NativeManager::getInstance()->isReadyVideo()) {
            confirmMovie();
        } else {
            PopupSupport::notify(onAnswerFallback, "onAnswerFallback");
        }
        return;
    }
    if (info->useLineAt) {
        if (SettingsStore::getInstance()->getBoolForKey(kAnswerKeyInputedKey, false)) {
            PopupSupport::notify(onAnswer, "onAnswer");
        } else {
            showKeyInputDialog();
        }
        return;
    }
    PopupSupport::notify(onAnswerFallback, "onAnswerFallback");
}

// Reward video ---------------------------------------------------------------------------

void RetryLayer::confirmMovie() {
    // One pending pair at most, however often the button is tapped.
    removeConfirmListeners();
    confirmPositive_ = dispatcher()->addCustomEventListener(events::kConfirmPositive,
                                                            [this](EventCustom*) { confirmAnswered(true); });
    confirmNegative_ = dispatcher()->addCustomEventListener(events::kConfirmNegative,
                                                            [this](EventCustom*) { confirmAnswered(false); });
    NativeManager::getInstance()->confirmMessage(Localize::getInstance()->getString("movie_answer"), Localize::getInstance()->getString("yes"),
                                  Localize::getInstance()->getString("no"));
}

void RetryLayer::showMovie() {
    removeVideoListeners();
    videoSuccess_ = dispatcher()->addCustomEventListener(events::kVideoSuccess,
                                                         [this](EventCustom*) { videoFinished(true); });
    videoFailed_ = dispatcher()->addCustomEventListener(events::kVideoFailed,
                                                        [this](EventCustom*) { videoFinished(false); });
    NativeManager::getInstance()->showVideoReward();
}

// Both handlers drop their listener pair before anything else, so a stray second reply
// reaches nobody. The listeners never outlive the popup (see onExit).
void RetryLayer::confirmAnswered(bool positive) {
    removeConfirmListeners();
    removeListenersNamed(events::kConfirmPositive, events::kConfirmNegative);
    if (positive) {
        showMovie();
    }
}

void RetryLayer::videoFinished(bool success) {
    removeVideoListeners();
    removeListenersNamed(events::kVideoSuccess, events::kVideoFailed);
    if (!success) {
        return;
    }
    // The opener builds scenes and popups in onAnswer, which belongs on the main thread;
    // by then the popup may have been removed, and a removed popup grants nothing.
    Director::getInstance()->getScheduler()->performFunctionInMainThread([self = WeakRef<RetryLayer>(this)] {
        RetryLayer* layer = self.get();
        if (layer && layer->getParent()) {
            PopupSupport::notify(layer->onAnswer, "onAnswer");
        }
    });
}

void RetryLayer::removeConfirmListeners() {
    removeListener(confirmPositive_);
    removeListener(confirmNegative_);
}

void RetryLayer::removeVideoListeners() {
    removeListener(videoSuccess_);
    removeListener(videoFailed_);
}

// Dialogs --------------------------------------------------------------------------------

LayerColor* RetryLayer::addDialogCover() {
    auto* cover = LayerColor::create(kDialogShade, getContentSize().width, getContentSize().height);
    addChild(cover);
    PopupSupport::blockTouchesBelow(cover);
    return cover;
}

void RetryLayer::showKeyInputDialog() {
    RectangleOwners::getInstance()->hide(NativeManager::Retry);
    LayerColor* cover = addDialogCover();

    auto* panel = PopupSupport::createSprite("line/input/base.png");
    panel->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f + 50.0f);
    cover->addChild(panel);
    const Size panelSize = panel->getContentSize();

    auto* close = PopupSupport::createButton("line/input/btn_close.png", [this, cover] {
        closeKeyInputDialog(cover);
        RectangleOwners::getInstance()->show(this, NativeManager::Retry, RectangleOwners::kPopupOffset);
    });
    close->setPosition(panelSize.width - 20.0f, panelSize.height - 20.0f);
    panel->addChild(close);

    auto* help = PopupSupport::createButton("line/input/word_link.png", [this, cover] {
        showLineDialog();
        closeKeyInputDialog(cover);
    });
    help->setPosition(panelSize.width * 0.5f, panelSize.height * 0.5f + 70.0f);
    panel->addChild(help);

    auto* done = PopupSupport::createButton("line/input/btn_completed.png", [this] { checkKeyword(); },
                                            PopupSupport::Sound::Silent);
    const float doneY = done->getContentSize().height * 0.5f + 45.0f;
    done->setPosition(panelSize.width * 0.5f, doneY);
    panel->addChild(done);

    inputFrame_ = PopupSupport::createSprite("line/input/input_frame.png");
    const Size frameSize = inputFrame_->getContentSize();
    const Vec2 framePos(panelSize.width * 0.5f,
                        doneY + done->getContentSize().height * 0.5f + frameSize.height * 0.5f + 30.0f);
    inputFrame_->setPosition(framePos);
    panel->addChild(inputFrame_);

    placeholderLabel_ = Utility::createCustomLabel(Localize::getInstance()->getString(kPlaceholderKey), 20.0f, frameSize.width - 40.0f, kPlaceholderColor);
    placeholderLabel_->setPosition(frameSize.width * 0.5f, frameSize.height * 0.5f - 3.0f);
    inputFrame_->addChild(placeholderLabel_);

    editBox_ = EditBox::create(Size(frameSize.width - 40.0f, frameSize.height - 30.0f), "");
    editBox_->setAnchorPoint(Vec2(0.5f, 0.5f));
    editBox_->setPosition(framePos.x, framePos.y + 20.0f);
    editBox_->setFont(Localize::getInstance()->getString("font"), 20.0f);
    editBox_->setFontColor(Color3B::BLACK);
    editBox_->setPlaceHolder("");
    editBox_->setPlaceholderFontColor(Color3B{100, 100, 100});
    editBox_->setPlaceholderFontSize(20.0f);
    editBox_->setReturnType(EditBox::ReturnType::DONE);
    editBox_->setInputMode(EditBox::InputMode::SINGLE_LINE);
    editBox_->setDelegate(this);
    panel->addChild(editBox_);
    PopupSupport::declareKeys(cover, close, done);
}

void RetryLayer::closeKeyInputDialog(LayerColor* cover) {
    // Forget the dialog's parts first: the edit box reports the end of editing as it leaves.
    placeholderLabel_ = nullptr;
    inputFrame_ = nullptr;
    editBox_ = nullptr;
    cover->removeFromParent();
}

void RetryLayer::checkKeyword() {
    // Byte for byte: no trimming, case folding or width normalisation.
    if (keywordText_ == AppInfo::getInstance()->answerKey) {
        SettingsStore::getInstance()->setBoolForKey(kAnswerKeyInputedKey, true);
        PopupSupport::notify(onAnswer, "onAnswer");
    } else {
        showFailedDialog();
    }
}

void RetryLayer::showLineDialog() {
    RectangleOwners::getInstance()->hide(NativeManager::Retry);
    LayerColor* cover = addDialogCover();

    auto* panel = PopupSupport::createSprite("line/friend/dialog.png");
    panel->setPosition(centreOf(this));
    cover->addChild(panel);
    const Size panelSize = panel->getContentSize();

    auto* close = PopupSupport::createButton("line/friend/btn_close.png", [this, cover] {
        cover->removeFromParent();
        RectangleOwners::getInstance()->show(this, NativeManager::Retry, RectangleOwners::kPopupOffset);
    });
    close->setPosition(panelSize.width - 20.0f, panelSize.height - 20.0f);
    panel->addChild(close);

    auto openLine = [this] { PopupSupport::notify(onOpenLine, "onOpenLine"); };
    auto* addFriend = PopupSupport::createButton("line/friend/btn_line.png", openLine);
    addFriend->setPosition(panelSize.width * 0.5f, addFriend->getContentSize().height * 0.5f + 25.0f);
    panel->addChild(addFriend);

    auto* addFriendSmall = PopupSupport::createButton("line/friend/btn_line_s.png", openLine);
    addFriendSmall->setPosition(panelSize.width * 0.5f - 130.0f, panelSize.height - 180.0f);
    panel->addChild(addFriendSmall);

    auto* bubble = PopupSupport::createButton("line/friend/fukidashi.png", [] { copyAppName(); },
                                              PopupSupport::Sound::Silent);
    bubble->setPosition(panelSize.width * 0.5f - 55.0f, panelSize.height * 0.5f - 15.0f);
    panel->addChild(bubble);

    auto* name = Utility::createCustomLabel(Localize::getInstance()->getString("app_name"), 35.0f, panelSize.width * 0.5f,
                                            Color4B::BLACK);
    name->setHorizontalAlignment(TextHAlignment::CENTER);
    name->setPosition(centreOf(bubble));
    bubble->addChild(name);

    auto* copy = PopupSupport::createButton("line/friend/btn_copy.png", [] { copyAppName(); },
                                            PopupSupport::Sound::Silent);
    copy->setPosition(panelSize.width - copy->getContentSize().width * 0.5f - 55.0f,
                      panelSize.height * 0.5f - 15.0f);
    panel->addChild(copy);
    PopupSupport::declareKeys(cover, close, addFriend);
}

void RetryLayer::copyAppName() {
    NativeManager::getInstance()->copyToClipBoard(Localize::getInstance()->getString("app_name"));
}

void RetryLayer::showFailedDialog() {
    RectangleOwners::getInstance()->hide(NativeManager::Retry);
    LayerColor* cover = addDialogCover();

    auto* panel = PopupSupport::createSprite("popup/popup_bg.png");
    panel->setPosition(centreOf(this));
    cover->addChild(panel);
    const Size panelSize = panel->getContentSize();

    auto* message = Utility::createCustomLabel(Localize::getInstance()->getString(kWrongKeywordKey), 35.0f, panelSize.width - 120.0f, Color4B::BLACK);
    message->setPosition(panelSize.width * 0.5f, panelSize.height - message->getContentSize().height * 0.5f - 50.0f);
    panel->addChild(message);

    // The advertisement stays hidden: the keyword dialog underneath is still open.
    auto* close = PopupSupport::createButton("popup/btn_close.png", [cover] { cover->removeFromParent(); });
    close->setPosition(panelSize.width * 0.5f, close->getContentSize().height * 0.5f + 30.0f);
    panel->addChild(close);
    PopupSupport::declareKeys(cover, close, close);
}

// Edit box -------------------------------------------------------------------------------

void RetryLayer::editBoxEditingDidBegin(EditBox* editBox) {
    if (!inputFrame_) {
        return;
    }
    editBox->setPosition(inputFrame_->getPositionX(), inputFrame_->getPositionY() + 20.0f);
    placeholderLabel_->setVisible(false);
}

void RetryLayer::editBoxEditingDidEnd(EditBox* editBox) {
    if (!inputFrame_) {
        return;
    }
    if (keywordText_.empty()) {
        placeholderLabel_->setVisible(true);
    } else {
        editBox->setPosition(inputFrame_->getPosition());
    }
}

void RetryLayer::editBoxTextChanged(EditBox*, const std::string& text) {
    keywordText_ = text;
}

void RetryLayer::editBoxReturn(EditBox*) {}

}  // namespace game
