#pragma once
// The frame every play scene stands on: the header bar, the question, story overlay, settings
// and review popups, the hint offer with its bonus-hint flow, the clear / miss / retry / next
// flow with its shares, the retention report, and result-ad and interstitial pacing.
// `Play`, `MojiPlay` and `DatePlay` derive from it and override only what their mode changes.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Layer.h"
#include "game/ads/PlayTimeMeter.h"
#include "game/content/StageManager.h"

namespace engine {
class Action;
class Button;
class Scene;
class Sprite;
}  // namespace engine

namespace game {

class PlaySceneFrame : public engine::Layer {
public:
    /// Which share a text is made for.
    enum class ShareKind {
        Clear,   ///< the next popup's share button: "share_text_clear"
        Miss,    ///< the share that reveals the answer after a miss: "share_text_miss"
        Hint,    ///< the share that unlocks a hint: "share_text_miss"
    };

    ~PlaySceneFrame() override;

    /// Settings key of the one-time retention report for a cleared-section count.
    static constexpr const char* kRetentionSentKey = "RetentionSended_%d";

    // Briefing --------------------------------------------------------------------------
    /// Adds the question popup for the current section on top of the scene.
    void openQuestion(bool first);
    /// Adds the story overlay; it shows only on a fresh start of section 1.
    void openText(bool first);
    /// Counts one review opportunity and shows the review prompt when it is due.
    void checkReviewPrompt();
    /// Shows the review prompt over the scene with the header buttons switched off meanwhile.
    /// `callback` may be empty; `flag` has no effect.
    void showReviewDialog(const std::string& text, std::function<void()> callback, bool flag);

    // Header ----------------------------------------------------------------------------
    /// Builds the header bar sprite with its buttons (autoreleased; the caller adds it).
    engine::Sprite* createHeader();
    /// Adds the settings popup with rectangle ad 4.
    void openConfig();

    // Hints -----------------------------------------------------------------------------
    /// Opens the hint directly when it is unlocked for this section, else the hint offer.
    void openHintDialog();
    /// Unlocks the current section's hint for good and shows it.
    void openHint();
    /// Plays a reward video; a completed one unlocks and shows the hint.
    void showMovie();

    // Results ---------------------------------------------------------------------------
    /// The answer was right: progress stored, clear popup, result-ad pacing.
    virtual void openClear();
    /// The answer was wrong: miss popup, result-ad pacing.
    virtual void openMiss();
    /// After the miss popup: rectangle ad 2, interstitial pacing, the retry popup.
    virtual void openRetry();
    /// After the clear popup: right-answer count, retention report, interstitial pacing and
    /// the next popup.
    virtual void openNext();

    // Play-time measurement -------------------------------------------------------------
    void startMeasurementTiming() { meter_.startMeasurementTiming(); }
    void measurementTiming() { meter_.measurementTiming(); }
    void resetMeasurementTiming() { meter_.resetMeasurementTiming(); }
    float getTimingShowAd() const { return meter_.getTimingShowAd(); }

    // State, for the scenes and their tests ----------------------------------------------
    const StageManager::StageData& getStageData() const { return stageData; }
    /// The section id progress, first-play, hint and overlay keys use (1 outside riddles).
    virtual int sectionId() const { return 1; }
    engine::Sprite* getBackground() const { return background; }
    engine::Button* getBackButton() const { return backButton; }
    engine::Button* getConfigButton() const { return configButton; }
    engine::Button* getQuestionButton() const { return questionButton; }
    /// nullptr in scenes without hints.
    engine::Button* getHintButton() const { return hintButton; }
    bool hasPendingAd() const { return static_cast<bool>(pendingAdAction); }
    /// True once the player has left this scene (back button, or the next stage's scene); the
    /// scene keeps running through its fade-out, but no result popup or ad may open any more.
    bool isLeaving() const { return leaving_; }
    const PlayTimeMeter& getMeter() const { return meter_; }

protected:
    explicit PlaySceneFrame(PlayTimeMeter::EntryFormat entryFormat);

    /// Initialises the layer, checks the network, loads the stage, adds `background` (the
    /// localised image) at the centre, lets the mode decorate it, then adds the header at its
    /// top. False when the layer cannot be initialised.
    bool initFrame(int stageId, const std::string& backgroundImage);
    /// Marks the app as played once (the picture-riddle and word scenes do this after set-up).
    static void markFirstPlay();

    // What a mode changes (defaults are the picture riddle's) ----------------------------
    /// Adds what lies on the background below the header (nothing by default).
    virtual void decorateBackground() {}
    /// The section id reported by the miss and answer-reveal screen names.
    virtual int missReportSection() const { return sectionId(); }
    /// The section record the question, hint and share popups read.
    virtual StageManager::SectionData sectionRecord() const;
    /// The record the next popup shows the answer from.
    virtual StageManager::SectionData answerRecord() const { return sectionRecord(); }
    /// Stores a clear: the section cleared, the following one playable unless cleared.
    virtual void storeClear();
    /// Whether the clear popup comes with rectangle ad 3 and result-ad pacing.
    virtual bool pacesClearResult() const { return true; }
    /// The retry popup's try-again: the section starts again.
    virtual void retrySection() = 0;
    /// The next popup's next button: the next stage's scene by default.
    virtual void advance() { openStage(stageData.stageId + 1); }
    /// The share text before the share link.
    virtual std::string shareText(ShareKind kind) const;
    /// The third header button: image and action (the question popup by default).
    virtual std::string questionButtonImage() const { return "play/btn_question.png"; }
    virtual void onQuestionButton() { openQuestion(false); }
    /// Whether the header has a hint button.
    virtual bool hasHintButton() const { return true; }
    /// The header buttons the review prompt switches off.
    virtual std::vector<engine::Button*> reviewLockedButtons() const;

    // Pieces the modes compose -----------------------------------------------------------
    /// Adds a popup centred on the scene layer, above everything added before it.
    void addPopup(engine::Node* popup);
    /// Sets the section cleared and the given one playable unless it is already cleared.
    static void storeClearAndUnlock(int stageId, int sectionId, int nextStageId, int nextSectionId);
    /// The result-ad pacing after a clear, miss or date-result popup, with rectangle ad 3 shown
    /// for that popup.
    void paceResultAd(engine::Node* resultPopup);
    /// A clear or miss popup closed: store the measurement and cancel a pending trap ad.
    void dismissResult();
    /// Rectangle ad 2 for the retry popup about to be added, and interstitial pacing.
    void prepareRetry(engine::Node* retryPopup);
    /// Counts a right answer when this is the section's first result, then marks it played.
    void countRightAnswer();
    /// Sends the retention report once for each threshold the cleared count reaches.
    static void reportRetention();
    /// Leaves for the scene the stage-opening rule gives for `stageId` (pop in 0.45 s, push
    /// with a 0.5 s fade); the scene stays when the rule gives none.
    void openStage(int stageId);
    /// Leaves for the story text of `stageId` the same way.
    void openStory(int stageId);
    /// Back to the stage list through a 0.5 s fade; the list becomes the only scene.
    void leaveToStageSelect();
    /// Back to the scene below: pop in 0.5 s.
    void leaveToSceneBelow();
    /// Whether an accepted answer is still playing its tap animation (the header then opens
    /// nothing); the picture riddle's is, the other modes answer at once.
    virtual bool verdictOnItsWay() const { return false; }
    void onExit() override;
    /// Shares `kind`'s text and image; `completion` runs on a later main-thread turn, and only
    /// while this scene exists.
    void share(ShareKind kind, std::function<void()> completion);
    /// Runs `work` on a later main-thread turn if this scene still exists then.
    void runLater(std::function<void()> work);
    /// Registers a listener pair for one host reply; whichever fires first removes every
    /// listener of both names, then runs its action (either may be empty).
    static void awaitReply(const char* positiveEvent, const char* negativeEvent, std::function<void()> onPositive,
                           std::function<void()> onNegative);
    /// The engine path of the stage's resource illustration.
    std::string resourceIllustration() const;

    StageManager::StageData stageData;
    engine::Sprite* background = nullptr;
    engine::Button* backButton = nullptr;
    engine::Button* configButton = nullptr;
    engine::Button* questionButton = nullptr;
    engine::Button* hintButton = nullptr;
    engine::RefPtr<engine::Action> pendingAdAction;

private:
    void startBonusHint();
    void offerPaidHint();
    void openQuestionnaire();
    void offerAnswerShare(engine::Node* retryPopup);
    /// The player leaves: the pending trap ad and every rectangle this scene holds go now,
    /// and nothing opens during the fade-out.
    void leave();

    PlayTimeMeter meter_;
    bool leaving_ = false;
};

}  // namespace game
