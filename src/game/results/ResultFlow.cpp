#include "game/results/ResultFlow.h"

#include "engine/action/Action.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "game/ads/AdPacing.h"
#include "game/ads/RectangleOwners.h"
#include "game/config/AppInfo.h"
#include "game/content/GameManager.h"
#include "game/platform/CustomEvents.h"
#include "game/platform/HostReply.h"
#include "game/platform/NativeManager.h"
#include "game/results/ClearLayer.h"
#include "game/results/DateRetryLayer.h"
#include "game/results/MissLayer.h"
#include "game/results/NextLayer.h"
#include "game/results/RetryLayer.h"
#include "game/text/Localize.h"
#include "game/text/UtilString.h"
#include "game/ui/Layout.h"

namespace game {

using namespace engine;

ResultFlow::ResultFlow(Layer& layer, PlayTimeMeter::EntryFormat entryFormat, Scene scene, Sources sources)
    : layer_(layer), scene_(std::move(scene)), sources_(sources), meter_(PlayTimeMeter::kPlayKey, entryFormat) {}

ResultFlow::~ResultFlow() = default;

// Clear ---------------------------------------------------------------------------------

void ResultFlow::clear() {
    ++moment_;
    storeClear();
    NativeManager::getInstance()->sendScreen(UtilString::format("正解%d_%d", round_.stageId, round_.sectionId));
    if (!policy_.verdictPopups) {
        openNext();
        return;
    }
    ClearLayer* clear = ClearLayer::create();
    addVerdict(clear, [this] { openNext(); });
    if (policy_.pacesClear) paceResultAd(clear);
}

void ResultFlow::storeClear() {
    StageManager::getInstance()->setSectionStatus(round_.stageId, round_.sectionId, StageManager::Cleared);
    StageManager::getInstance()->openSection(round_.opens.stageId, round_.opens.sectionId);
}

void ResultFlow::openNext() {
    countRightAnswer();
    reportRetention();
    if (!policy_.nextPopup) {
        goOn();
        return;
    }
    AdPacing::countInterstitial();
    NextLayer* next = NextLayer::create(round_.answer, round_.answerCacheFile);
    if (!next) return;
    next->onShare = scene_.shareClear;
    next->onNext = [this] { goOn(); };
    next->onList = scene_.leaveToStageSelect;
    addPopup(next);
}

void ResultFlow::goOn() {
    if (policy_.goOn) policy_.goOn(round_.opens);
}

void ResultFlow::countRightAnswer() {
    if (GameManager::getInstance()->isFirstPlayThisStage(round_.groupId, round_.stageId, round_.sectionId)) {
        GameManager::getInstance()->addCountOfRightAnswer(round_.groupId);
    }
    GameManager::getInstance()->setPlayedThisStage(round_.groupId, round_.stageId, round_.sectionId);
}

void ResultFlow::reportRetention() {
    const int cleared = sources_.content.getStageCount(StageManager::Cleared);
    for (const int threshold : sources_.remote.cpeStageIds) {
        if (cleared != threshold || GameManager::getInstance()->isRetentionSent(cleared)) continue;
        NativeManager::getInstance()->sendRetention(UtilString::format("%dclear", cleared));
        GameManager::getInstance()->setRetentionSent(cleared);
    }
}

// Miss ----------------------------------------------------------------------------------

void ResultFlow::miss() {
    ++moment_;
    if (!policy_.verdictPopups) {
        StageManager::getInstance()->openSection(round_.opens.stageId, round_.opens.sectionId);
        goOn();
        return;
    }
    GameManager::getInstance()->setPlayedThisStage(round_.groupId, round_.stageId, round_.sectionId);
    NativeManager::getInstance()->sendScreen(UtilString::format("不正解%d_%d", round_.stageId, round_.reportedSection));
    MissLayer* miss = MissLayer::create();
    addVerdict(miss, [this] { openRetry(); });
    paceResultAd(miss);
}

void ResultFlow::addVerdict(VerdictLayer* verdict, std::function<void()> then) {
    if (verdict) {
        verdict->onClose = [this, then = std::move(then)] {
            dismissResult();
            then();
        };
    }
    addPopup(verdict);
}

void ResultFlow::openRetry() {
    Node* retry = policy_.retryPopup == RetryPopup::Date ? createDateRetry() : createAnswerRevealRetry();
    if (!retry) return;
    RectangleOwners::getInstance()->show(retry, NativeManager::Retry, RectangleOwners::kPopupOffset);
    AdPacing::countInterstitial();
    addPopup(retry);
}

Node* ResultFlow::createAnswerRevealRetry() {
    RetryLayer* retry = RetryLayer::create();
    if (!retry) return nullptr;
    retry->onAgain = [this] { tryAgain(); };
    retry->onList = [this] { leaveRetryForTheList(); };
    retry->onAnswer = [this, retry] { revealAnswer(retry); };
    retry->onOpenLine = [] { NativeManager::getInstance()->openURL(Localize::getInstance()->getString("line_url")); };
    retry->onAnswerFallback = [this, retry] { offerAnswerShare(retry); };
    return retry;
}

Node* ResultFlow::createDateRetry() {
    DateRetryLayer* retry = DateRetryLayer::create(policy_.gender);
    if (!retry) return nullptr;
    retry->onAgain = [this] { tryAgain(); };
    retry->onList = [this] { leaveRetryForTheList(); };
    return retry;
}

void ResultFlow::tryAgain() {
    RectangleOwners::getInstance()->hide(NativeManager::Retry);
    if (policy_.again) policy_.again();
}

void ResultFlow::leaveRetryForTheList() {
    RectangleOwners::getInstance()->hide(NativeManager::Retry);
    scene_.leaveToStageSelect();
}

void ResultFlow::revealAnswer(Node* retryPopup) {
    NativeManager::getInstance()->sendScreen(UtilString::format("答えを見る%d_%d", round_.stageId, round_.reportedSection));
    RectangleOwners::getInstance()->hide(NativeManager::Retry);
    // Queued for a later frame; a player who has left by then keeps the revealed clear,
    // without popups and advertisements over the next scene.
    runLater([this] {
        if (stopped_) {
            storeClear();
        } else {
            clear();
        }
    });
    retryPopup->removeFromParent();
}

void ResultFlow::offerAnswerShare(Node* retryPopup) {
    WeakRef<Node> alive(&layer_);
    WeakRef<Node> popup(retryPopup);
    HostReply::await(
        events::kConfirmPositive, events::kConfirmNegative,
        [this, alive, popup] {
            // The confirmation and the share both answer the retry popup that asked: once the
            // player has tried again or left, neither the share sheet nor the next popup opens.
            if (!alive || !retryStillOpen(popup)) return;
            // The share's completion, queued for a later frame, takes the retry popup away; a
            // host that cannot share calls none, so the popup stays and the player can go on.
            scene_.shareForAnswer([this, popup] {
                if (!retryStillOpen(popup)) return;
                RectangleOwners::getInstance()->hide(NativeManager::Retry);
                popup.get()->removeFromParent();
                RectangleOwners::getInstance()->hide(NativeManager::Results);
                openNext();
            });
        },
        {});
    NativeManager::getInstance()->confirmMessage(Localize::getInstance()->getString("movie_answer"), Localize::getInstance()->getString("yes"),
                                  Localize::getInstance()->getString("no"));
}

bool ResultFlow::retryStillOpen(const WeakRef<Node>& retryPopup) const {
    const Node* retry = retryPopup.get();
    return !stopped_ && retry != nullptr && retry->getParent() == &layer_;
}

// Result ads ----------------------------------------------------------------------------

void ResultFlow::paceResultAd(Node* resultPopup) {
    if (resultPopup) RectangleOwners::getInstance()->show(resultPopup, NativeManager::Results, RectangleOwners::kPopupOffset);
    RefPtr<Action> due = AdPacing::paceResult(sources_.counters.trapCounter, sources_.remote.trapCount, meter_, &layer_);
    // A trap ad still on its way from an earlier result stays the flow's to cancel: a result
    // that brings none keeps its handle, and a new one takes the place of the old one.
    if (!due) return;
    cancelPendingAd();
    pendingAdAction_ = due;
}

void ResultFlow::dismissResult() { AdPacing::dismissResult(meter_, &layer_, pendingAdAction_); }

void ResultFlow::cancelPendingAd() { AdPacing::cancelPendingAd(&layer_, pendingAdAction_); }

void ResultFlow::stop() {
    stopped_ = true;
    cancelPendingAd();
}

// The scene -----------------------------------------------------------------------------

void ResultFlow::addPopup(Node* popup) { addCentred(&layer_, popup); }

void ResultFlow::runLater(std::function<void()> work) {
    WeakRef<Node> alive(&layer_);
    Director::getInstance()->getScheduler()->performFunctionInMainThread([alive, work = std::move(work)] {
        if (alive) work();
    });
}

}  // namespace game
