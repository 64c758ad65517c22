#pragma once
// The frame every play scene stands on: the header bar, the question, story overlay, settings
// and review popups, the hint offer with its bonus-hint flow, and the shares. An answer goes
// to the scene's result flow (ResultFlow: clear / miss / retry / next, progress, result ads),
// which each mode configures with its policy and tells which section is being answered.
// `Play`, `MojiPlay` and `DatePlay` derive from it; a mode overrides only what its play area
// changes around it: the section popups read, the header's buttons, the shares, decoration.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "game/ads/PlayTimeMeter.h"
#include "game/ads/RewardVideo.h"
#include "game/content/StageManager.h"
#include "game/hints/HintUnlock.h"
#include "game/results/ResultFlow.h"

namespace engine {
class Button;
class KeyFocus;
class Scene;
class Sprite;
}  // namespace engine

namespace game {

class GameContext;

class PlaySceneFrame : public engine::Layer {
public:
    /// Which share a text is made for.
    enum class ShareKind {
        Clear,   ///< the next popup's share button: "share_text_clear"
        Miss,    ///< the share that reveals the answer after a miss: "share_text_miss"
        Hint,    ///< the share that unlocks a hint: "share_text_miss"
    };

    ~PlaySceneFrame() override;

    // Briefing --------------------------------------------------------------------------
    /// Adds the question popup for the current section on top of the scene.
    void openQuestion(bool first);
    /// Adds the story overlay; it shows only on a fresh start of section 1.
    void openText(bool first);
    /// Counts one review opportunity and shows the review prompt when it is due.
    void checkReviewPrompt();
    /// Shows the review prompt over the scene with the header buttons switched off meanwhile.
    /// `callback` may be empty.
    void showReviewDialog(const std::string& text, std::function<void()> callback);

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
    /// Plays a reward video; a completed one unlocks the current section's hint and shows it
    /// while the play is still where it was.
    void showMovie();

    // Results ---------------------------------------------------------------------------
    /// The answer was right: the result flow stores it and shows the clear popup.
    void openClear() { results_.clear(); }
    /// The answer was wrong: the result flow shows the miss popup.
    void openMiss() { results_.miss(); }

    // Play-time measurement -------------------------------------------------------------
    void startMeasurementTiming() { results_.meter().startMeasurementTiming(); }
    void measurementTiming() { results_.meter().measurementTiming(); }
    void resetMeasurementTiming() { results_.meter().resetMeasurementTiming(); }
    float getTimingShowAd() const { return results_.meter().getTimingShowAd(); }

    // State, for the scenes and their tests ----------------------------------------------
    const StageManager::StageData& getStageData() const { return stageData; }
    /// The section id progress, first-play, hint and overlay keys use (1 outside riddles).
    virtual int sectionId() const { return 1; }
    bool hasPendingAd() const { return results_.hasPendingAd(); }
    /// True once the player has left this scene (back button, or the next stage's scene); the
    /// scene keeps running through its fade-out, but no result popup or ad may open any more.
    bool isLeaving() const { return results_.isStopped(); }
    const PlayTimeMeter& getMeter() const { return results_.meter(); }

protected:
    PlaySceneFrame(GameContext& context, PlayTimeMeter::EntryFormat entryFormat);

    /// Initialises the layer, checks the network, loads the stage, adds `background` (the
    /// localised image) at the centre, lets the mode decorate it, then adds the header at its
    /// top. False when the layer cannot be initialised.
    bool initFrame(int stageId, const std::string& backgroundImage);
    /// Marks the app as played once (the picture-riddle and word scenes do this after set-up).
    void markFirstPlay();
    /// The scene's result flow, for the mode to configure and to tell which section is answered.
    ResultFlow& results() { return results_; }
    /// The keyboard's way into the scene (Escape presses the header's back), for the mode to
    /// name the button Enter presses; nullptr before initFrame.
    engine::KeyFocus* screenKeys() const { return keys_; }

    // What a mode changes ----------------------------------------------------------------
    /// Adds what lies on the background below the header (nothing by default).
    virtual void decorateBackground() {}
    /// The section record the question, hint and share popups read.
    virtual StageManager::SectionData sectionRecord() const;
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
    // Each way out acts once: a scene already leaving, or no longer on top of the stack (a
    // second touch of the same frame), stays where it is going.
    /// Leaves for the scene the stage-opening rule gives for `stageId`, which takes this one's
    /// place through a 0.5 s fade; the scene stays when the rule gives none.
    void openStage(int stageId);
    /// Leaves for the story text of `stageId` the same way.
    void openStory(int stageId);
    /// Back to the stage list through a 0.5 s fade; the list becomes the only scene.
    void leaveToStageSelect();
    /// Whether an accepted answer is still playing its tap animation (the header then opens
    /// nothing); the picture riddle's is, the other modes answer at once.
    virtual bool verdictOnItsWay() const { return false; }
    /// The header's popups stay shut: a verdict is on its way, or the player is leaving.
    bool headerHeld() const { return verdictOnItsWay() || isLeaving(); }
    void onExit() override;
    /// Shares `kind`'s text and image; `completion` runs on a later main-thread turn, and only
    /// while this scene exists.
    void share(ShareKind kind, std::function<void()> completion);
    /// Runs `work` on a later main-thread turn if this scene still exists then.
    void runLater(std::function<void()> work) { results_.runLater(std::move(work)); }
    /// The engine path of the stage's resource illustration.
    std::string resourceIllustration() const;

    GameContext& context_;
    StageManager::StageData stageData;
    engine::Sprite* background = nullptr;
    engine::Button* backButton = nullptr;
    engine::Button* configButton = nullptr;
    engine::Button* questionButton = nullptr;
    engine::Button* hintButton = nullptr;

private:
    /// A hint being paid for: the section it is for, and the result flow's moment then.
    struct HintPurchase {
        int stageId = 0;
        int sectionId = 1;
        unsigned moment = 0;
    };
    HintPurchase hintPurchase() const;
    /// Whether the play is still in the moment the purchase was asked in.
    bool stillHolds(const HintPurchase& purchase) const;
    engine::KeyFocus* keys_ = nullptr;  // a child of the scene
    void startBonusHint();
    void offerPaidHint(HintUnlock::Way way);
    void openQuestionnaire(const HintPurchase& purchase);
    void showMovie(const HintPurchase& purchase);
    /// The purchase is paid: its section's hint is unlocked, and shown if the moment holds.
    void grantHint(const HintPurchase& purchase);
    /// The player leaves: the pending trap ad and every rectangle this scene holds go now,
    /// and nothing opens during the fade-out.
    void leave();

    ResultFlow results_;
    RewardVideo hintVideo_;
};

}  // namespace game
