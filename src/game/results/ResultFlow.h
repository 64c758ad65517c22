#pragma once
// What follows an answer in every play scene. A clear stores the section cleared and opens the
// one after it, then shows the clear popup; closing it counts a first-try right answer, sends
// the retention report when a threshold is reached and shows the next popup (share, list,
// next). A miss marks the section played and shows the miss popup; closing it shows the retry
// popup (again, list, and the answer reveal). The clear and miss popups come with rectangle ad
// 3 and result-ad pacing, the retry and next popups count towards the interstitial.
//
// The play mode tells the flow which section is being answered (a `Round`) and hands it a
// `Policy` for what its mode does differently; the scene lends it the shares and the ways out.

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "game/ads/PlayTimeMeter.h"
#include "game/content/ProgressRules.h"
#include "game/content/StageManager.h"

namespace engine {
class Action;
class Layer;
class Node;
}  // namespace engine

namespace game {

class GameContext;
class VerdictLayer;

class ResultFlow {
public:
    /// The section being answered.
    struct Round {
        int stageId = 0;
        int groupId = 0;
        /// The section progress, the clear's screen name and the right-answer count are kept for.
        int sectionId = 1;
        /// The section the miss and answer-reveal screen names report.
        int reportedSection = 1;
        /// The section a clear opens unless it is cleared, and the player goes on to
        /// (ProgressRules::sectionAfter).
        StageSection opens;
        /// The record the next popup shows the answer from.
        StageManager::SectionData answer;
        /// Where an answer picture from a server is kept ("": not kept).
        std::string answerCacheFile;
    };

    /// Which popup follows a closed miss popup.
    enum class RetryPopup {
        AnswerReveal,  ///< again, list, and the answer by video, keyword or share
        Date,          ///< the date's own: again and list, its picture by the character's gender
    };

    /// What a play mode does differently.
    struct Policy {
        /// Without verdict popups the verdict leads straight on (the branching date's two
        /// endings): a clear is stored and counted, a miss only opens `opens`; both then go on.
        bool verdictPopups = true;
        /// Whether the clear popup comes with rectangle ad 3 and result-ad pacing (the date
        /// scene paced each answer's result popup instead).
        bool pacesClear = true;
        /// Whether a closed clear popup leads to the next popup, or straight on.
        bool nextPopup = true;
        RetryPopup retryPopup = RetryPopup::AnswerReveal;
        /// The date retry popup's picture.
        StageManager::kGender gender = 1;
        /// Going on after a clear (the next button, or the clear itself without the next
        /// popup), to the round's `opens`.
        std::function<void(const StageSection& opens)> goOn;
        /// The retry popup's try-again: the section starts again.
        std::function<void()> again;
    };

    /// What the flow asks of the scene it runs in.
    struct Scene {
        /// The next popup's share.
        std::function<void()> shareClear;
        /// The share that reveals the answer after a miss; `completion` runs on a later
        /// main-thread turn while the scene exists.
        std::function<void(std::function<void()> completion)> shareForAnswer;
        /// The retry and next popups' list: stage selection, from every play scene.
        std::function<void()> leaveToStageSelect;
    };

    /// The shared state the flow reads and counts on.

    /// A flow whose popups go on `layer` (at its centre, above what it holds), which also
    /// hosts the trap ad; the layer owns the flow.
    ResultFlow(GameContext& context, engine::Layer& layer, PlayTimeMeter::EntryFormat entryFormat,
               Scene scene);
    ~ResultFlow();
    ResultFlow(const ResultFlow&) = delete;
    ResultFlow& operator=(const ResultFlow&) = delete;

    void setPolicy(Policy policy) { policy_ = std::move(policy); }
    /// A section starts: the following answers are for it.
    void setRound(Round round) {
        round_ = std::move(round);
        ++moment_;
    }
    /// The section the round's clear opens and the player goes on to.
    void setOpens(StageSection opens) { round_.opens = opens; }
    const Round& round() const { return round_; }
    /// Changes with every section start and every verdict: something asked for at one moment
    /// (a hint being bought) acts only while the moment is the same.
    unsigned moment() const { return moment_; }

    /// The answer was right.
    void clear();
    /// The answer was wrong.
    void miss();
    /// Rectangle ad 3 for a result popup just added, and the result-ad pacing.
    void paceResultAd(engine::Node* resultPopup);

    /// The player leaves: the pending trap ad goes now, and nothing the flow was waiting for
    /// opens any more (a revealed answer is still stored).
    void stop();
    /// Stops the pending trap ad (the scene is leaving the scene graph).
    void cancelPendingAd();
    bool isStopped() const { return stopped_; }
    bool hasPendingAd() const { return static_cast<bool>(pendingAdAction_); }
    PlayTimeMeter& meter() { return meter_; }
    const PlayTimeMeter& meter() const { return meter_; }

    /// Runs `work` on a later main-thread turn if the layer still exists then.
    void runLater(std::function<void()> work);

private:
    void storeClear();
    /// After a clear: the right-answer count, the retention report, then the next popup or
    /// straight on.
    void openNext();
    /// Adds the clear or miss popup; closing it stores the measurement, cancels a pending
    /// trap ad and goes on with `then`.
    void addVerdict(VerdictLayer* verdict, std::function<void()> then);
    void openRetry();
    engine::Node* createAnswerRevealRetry();
    engine::Node* createDateRetry();
    /// The retry popup's buttons: its rectangle goes, then the section starts again or the
    /// player leaves for the list.
    void tryAgain();
    void leaveRetryForTheList();
    void revealAnswer(engine::Node* retryPopup);
    void offerAnswerShare(engine::Node* retryPopup);
    /// Whether a reply for the retry popup still finds it where it asked: on screen, in a
    /// scene the player has not left.
    bool retryStillOpen(const engine::WeakRef<engine::Node>& retryPopup) const;
    void goOn();
    /// A clear or miss popup closed: store the measurement and cancel a pending trap ad.
    void dismissResult();
    void countRightAnswer();
    void reportRetention();
    void addPopup(engine::Node* popup);

    GameContext& context_;
    engine::Layer& layer_;
    Scene scene_;
    Policy policy_;
    Round round_;
    PlayTimeMeter meter_;
    engine::RefPtr<engine::Action> pendingAdAction_;
    bool stopped_ = false;
    unsigned moment_ = 0;
};

}  // namespace game
