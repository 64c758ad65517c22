/*
 * Turns a right or wrong answer into a chain of popups in which each popup's callback starts the
 * next step. clear() and miss() are the entries; closing the verdict popup runs dismissResult()
 * and then openNext() or openRetry(), and a revealed answer leads from the retry popup back into
 * clear(). round_ and policy_ are read when a step runs, not when the verdict fell, so both must
 * be set before the verdict and still fit it while its popups are open. Work that arrives later is
 * guarded by stopped_ and by weak references to the layer and the retry popup.
 */
#include "game/results/ResultFlow.h"

#include "engine/action/Action.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "game/ads/AdPacing.h"
#include "game/ads/RectangleOwners.h"
#include "game/config/AppInfo.h"
#include "game/content/GameManager.h"
#include "game/context/GameContext.h"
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

// leaveToStageSelect and shareForAnswer are called without a test for empty, so the scene must
// supply both; the policy's goOn and again may stay empty.
ResultFlow::ResultFlow(GameContext& context, Layer& layer, PlayTimeMeter::EntryFormat entryFormat,
                       Scene scene)
    : context_(context),
      layer_(layer),
      scene_(std::move(scene)),
      meter_(context.appInfo(), PlayTimeMeter::kPlayKey, entryFormat) {}

// Defined here, where Action is a complete type, because the header only forward-declares it and
// pendingAdAction_ has to release it.
ResultFlow::~ResultFlow() = default;

// Clear ---------------------------------------------------------------------------------

void ResultFlow::clear() {
    ++moment_;
    storeClear();
    // Stage 12, section 2 is reported as "正解12_2".
    context_.nativeManager().sendScreen(UtilString::format("正解%d_%d", round_.stageId, round_.sectionId));
    if (!policy_.verdictPopups) {
        openNext();
        return;
    }
    ClearLayer* clear = ClearLayer::create(context_);
    addVerdict(clear, [this] { openNext(); });
    if (policy_.pacesClear) paceResultAd(clear);
}

void ResultFlow::storeClear() {
    context_.stageManager().setSectionStatus(round_.stageId, round_.sectionId, StageManager::Cleared);
    context_.stageManager().openSection(round_.opens.stageId, round_.opens.sectionId);
}

void ResultFlow::openNext() {
    // Both run before the policy is asked about the next popup, so a mode that goes straight on is
    // counted and reported too.
    countRightAnswer();
    reportRetention();
    if (!policy_.nextPopup) {
        goOn();
        return;
    }
    AdPacing::countInterstitial(context_);
    NextLayer* next = NextLayer::create(context_, round_.answer, round_.answerCacheFile);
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
    // The question must come before setPlayedThisStage() below, which ends the first play. miss()
    // sets the same mark, so a right answer after a miss, or one revealed from the retry popup, is
    // not meant to raise the count.
    if (context_.gameManager().isFirstPlayThisStage(round_.groupId, round_.stageId, round_.sectionId)) {
        context_.gameManager().addCountOfRightAnswer(round_.groupId);
    }
    context_.gameManager().setPlayedThisStage(round_.groupId, round_.stageId, round_.sectionId);
}

void ResultFlow::reportRetention() {
    const int cleared = context_.stageManager().getStageCount(StageManager::Cleared);
    for (const int threshold : context_.appInfo().cpeStageIds) {
        // Only an exact match reports: with a threshold of 10, the tenth cleared section sends
        // "10clear", while a count that goes from 9 to 11 sends nothing for 10. The sent mark
        // stops a repeat when a section is cleared again and the count stays at 10.
        if (cleared != threshold || context_.gameManager().isRetentionSent(cleared)) continue;
        context_.nativeManager().sendRetention(UtilString::format("%dclear", cleared));
        context_.gameManager().setRetentionSent(cleared);
    }
}

// Miss ----------------------------------------------------------------------------------

void ResultFlow::miss() {
    ++moment_;
    if (!policy_.verdictPopups) {
        // Without popups a miss opens the following section but neither stores this one as cleared
        // nor marks it played, and no screen name is sent.
        context_.stageManager().openSection(round_.opens.stageId, round_.opens.sectionId);
        goOn();
        return;
    }
    context_.gameManager().setPlayedThisStage(round_.groupId, round_.stageId, round_.sectionId);
    context_.nativeManager().sendScreen(
        UtilString::format("不正解%d_%d", round_.stageId, round_.reportedSection));
    MissLayer* miss = MissLayer::create(context_);
    addVerdict(miss, [this] { openRetry(); });
    paceResultAd(miss);
}

void ResultFlow::addVerdict(VerdictLayer* verdict, std::function<void()> then) {
    if (verdict) {
        // The measurement is stored and the pending trap ad cancelled before the next step, so
        // that ad cannot come up over the popup that then() opens. The verdict popup is still
        // attached at this point and removes itself after this callback returns.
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
    context_.rectangleOwners().show(retry, NativeManager::Retry, RectangleOwners::kPopupOffset);
    AdPacing::countInterstitial(context_);
    addPopup(retry);
}

Node* ResultFlow::createAnswerRevealRetry() {
    RetryLayer* retry = RetryLayer::create(context_);
    if (!retry) return nullptr;
    retry->onAgain = [this] { tryAgain(); };
    retry->onList = [this] { leaveRetryForTheList(); };
    retry->onAnswer = [this, retry] { revealAnswer(retry); };
    retry->onOpenLine = [&context = context_] {
        context.nativeManager().openURL(context.localize().getString("line_url"));
    };
    retry->onAnswerFallback = [this, retry] { offerAnswerShare(retry); };
    return retry;
}

Node* ResultFlow::createDateRetry() {
    DateRetryLayer* retry = DateRetryLayer::create(context_, policy_.gender);
    if (!retry) return nullptr;
    retry->onAgain = [this] { tryAgain(); };
    retry->onList = [this] { leaveRetryForTheList(); };
    return retry;
}

// The popup is not removed here: RetryLayer takes itself away once onAgain has returned.
void ResultFlow::tryAgain() {
    context_.rectangleOwners().hide(NativeManager::Retry);
    if (policy_.again) policy_.again();
}

void ResultFlow::leaveRetryForTheList() {
    context_.rectangleOwners().hide(NativeManager::Retry);
    scene_.leaveToStageSelect();
}

void ResultFlow::revealAnswer(Node* retryPopup) {
    context_.nativeManager().sendScreen(
        UtilString::format("答えを見る%d_%d", round_.stageId, round_.reportedSection));
    context_.rectangleOwners().hide(NativeManager::Retry);
    // Queued for a later frame; a player who has left by then keeps the revealed clear,
    // without popups and advertisements over the next scene.
    runLater([this] {
        if (stopped_) {
            storeClear();
        } else {
            clear();
        }
    });
    // Removal comes last because the popup holds the callback that is running now. The queued work
    // above does not refer to the popup, so it still runs after the popup is gone.
    retryPopup->removeFromParent();
}

void ResultFlow::offerAnswerShare(Node* retryPopup) {
    // The layer owns this flow, so `alive` has to be tested before the reply touches any member;
    // the popup is tracked separately because it can go while the layer stays.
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
                context_.rectangleOwners().hide(NativeManager::Retry);
                popup.get()->removeFromParent();
                context_.rectangleOwners().hide(NativeManager::Results);
                // Enters the chain at openNext(), not at clear() as revealAnswer() does, so no
                // clear popup is shown on this path.
                openNext();
            });
        },
        {});
    // Asked only after the reply handler is registered, so an immediate answer still finds it. A
    // "no" runs the empty callback and leaves the retry popup as it was.
    context_.nativeManager().confirmMessage(context_.localize().getString("movie_answer"),
                                            context_.localize().getString("yes"),
                                            context_.localize().getString("no"));
}

bool ResultFlow::retryStillOpen(const WeakRef<Node>& retryPopup) const {
    const Node* retry = retryPopup.get();
    // A removed popup can live on while something else holds a reference, so being non-null is not
    // enough; its parent must still be this layer.
    return !stopped_ && retry != nullptr && retry->getParent() == &layer_;
}

// Result ads ----------------------------------------------------------------------------

void ResultFlow::paceResultAd(Node* resultPopup) {
    // A popup that could not be created gets no rectangle, but the pacing below still counts the
    // result.
    if (resultPopup)
        context_.rectangleOwners().show(resultPopup, NativeManager::Results, RectangleOwners::kPopupOffset);
    RefPtr<Action> due = AdPacing::paceResult(context_, context_.gameManager().trapCounter,
                                              context_.appInfo().trapCount, meter_, &layer_);
    // A trap ad still on its way from an earlier result stays the flow's to cancel: a result
    // that brings none keeps its handle, and a new one takes the place of the old one.
    if (!due) return;
    // Must precede the assignment: the cancel works through pendingAdAction_, and overwriting that
    // first would lose the handle of the old action.
    cancelPendingAd();
    pendingAdAction_ = due;
}

void ResultFlow::dismissResult() { AdPacing::dismissResult(meter_, &layer_, pendingAdAction_); }

void ResultFlow::cancelPendingAd() { AdPacing::cancelPendingAd(&layer_, pendingAdAction_); }

void ResultFlow::stop() {
    // Work already queued by revealAnswer() still runs after this, but takes the branch that only
    // stores the clear.
    stopped_ = true;
    cancelPendingAd();
}

// The scene -----------------------------------------------------------------------------

void ResultFlow::addPopup(Node* popup) { addCentred(&layer_, popup); }

void ResultFlow::runLater(std::function<void()> work) {
    WeakRef<Node> alive(&layer_);
    // The work may use the flow freely, since a living layer means a living flow; if the layer is
    // gone by then, the work is dropped silently.
    Director::getInstance()->getScheduler()->performFunctionInMainThread([alive, work = std::move(work)] {
        if (alive) work();
    });
}

}  // namespace game
