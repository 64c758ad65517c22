/*
 * Carries what surrounds a play area: header, popups, hint payment, shares and the ways out of the
 * scene. initFrame loads the stage and builds the background and header, whose buttons open popups
 * only while no verdict is due and the player is staying. A hint is either shown at once or
 * bought: the purchase notes stage, section and the result flow's moment, and later steps compare
 * them with the present through stillHolds. The ways out run leave(), which stops the result flow;
 * isLeaving() reads that stop, and shares, paid hints and the ways out check it.
 */
#include "game/play/PlaySceneFrame.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/ads/RectangleOwners.h"
#include "game/config/AppInfo.h"
#include "game/content/GameManager.h"
#include "game/context/GameContext.h"
#include "game/hints/HintDialogLayer.h"
#include "game/hints/HintLayer.h"
#include "game/hints/HintUnlock.h"
#include "game/hints/QandALayer.h"
#include "game/menus/ConfigLayer.h"
#include "game/menus/ReviewDialog.h"
#include "game/navigation/SceneFactories.h"
#include "game/navigation/SceneNavigation.h"
#include "game/navigation/StageRouter.h"
#include "game/platform/CustomEvents.h"
#include "game/platform/HostReply.h"
#include "game/platform/NativeManager.h"
#include "game/platform/ReachabilityManager.h"
#include "game/play/QuestionLayer.h"
#include "game/sound/SoundManager.h"
#include "game/story/TextLayer.h"
#include "game/text/Localize.h"
#include "game/text/UtilString.h"
#include "game/ui/Layout.h"
#include "game/ui/PopupSupport.h"

namespace game {

using namespace engine;

// The three callbacks are how the result flow asks the scene to share or to leave. Only the miss
// share passes a completion on; the clear share has nothing waiting for it. They hold a plain
// this, which suits a flow that is a member of the scene.
PlaySceneFrame::PlaySceneFrame(GameContext& context, PlayTimeMeter::EntryFormat entryFormat)
    : context_(context),
      results_(
          context, *this, entryFormat,
          ResultFlow::Scene{
              [this] { share(ShareKind::Clear, {}); },
              [this](std::function<void()> completion) { share(ShareKind::Miss, std::move(completion)); },
              [this] { leaveToStageSelect(); },
          }),
      hintVideo_(context.nativeManager(), context.localize()) {}

PlaySceneFrame::~PlaySceneFrame() = default;

// Building ------------------------------------------------------------------------------

bool PlaySceneFrame::initFrame(int stageId, const std::string& backgroundImage) {
    if (!Layer::init()) return false;
    ReachabilityManager::checkNetwork();
    // The stage is loaded before the overridable hooks below run, so decorateBackground and the
    // header hooks can read stageData.
    stageData = context_.stageManager().getStageData(stageId);
    const Size size = getContentSize();
    background = PopupSupport::createSprite(context_, backgroundImage);
    background->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(background);
    // Children added later are drawn above earlier ones, so the mode's decoration goes in before
    // the header and stays below it.
    decorateBackground();
    Sprite* header = createHeader();
    const Size area = background->getContentSize();
    header->setPosition(area.width * 0.5f, area.height - header->getContentSize().height * 0.5f);
    background->addChild(header);
    keys_ = PopupSupport::declareScreenKeys(this, backButton, nullptr);
    return true;
}

void PlaySceneFrame::markFirstPlay() {
    if (context_.gameManager().isFirstPlay()) context_.gameManager().setPlayed();
}

Sprite* PlaySceneFrame::createHeader() {
    Sprite* header = PopupSupport::createSprite(context_, "play/header_bg.png");
    const Size size = header->getContentSize();
    const float y = size.height - 50.0f;

    // Back is not held while a verdict is on its way, so the player can leave during the tap
    // animation; leaveToStageSelect guards against a second press itself.
    backButton = PopupSupport::createButton(context_, "play/btn_back.png", [this] { leaveToStageSelect(); });
    backButton->setPosition(backButton->getContentSize().width * 0.5f + 10.0f, y);
    header->addChild(backButton);

    // While a verdict is on its way the header opens nothing: the verdict comes next. Nor
    // does it once the player is leaving (a later touch of the frame the back button took).
    configButton = PopupSupport::createButton(context_, "play/btn_config.png", [this] {
        if (!headerHeld()) openConfig();
    });
    // The buttons are laid out from the right edge inwards with gaps of 10. With a header 640 wide
    // and buttons 80 wide, settings is centred at 640 - 40 - 10 = 590, question at 590 - 40 - 10 -
    // 40 = 500 and hint at 410.
    const float configX = size.width - configButton->getContentSize().width * 0.5f - 10.0f;
    configButton->setPosition(configX, y);
    header->addChild(configButton);

    questionButton = PopupSupport::createButton(context_, questionButtonImage(), [this] {
        if (!headerHeld()) onQuestionButton();
    });
    const float questionX = configX - configButton->getContentSize().width * 0.5f - 10.0f -
                            questionButton->getContentSize().width * 0.5f;
    questionButton->setPosition(questionX, y);
    header->addChild(questionButton);

    if (hasHintButton()) {
        hintButton = PopupSupport::createButton(context_, "play/btn_hint.png", [this] {
            if (!headerHeld()) openHintDialog();
        });
        hintButton->setPosition(questionX - questionButton->getContentSize().width * 0.5f - 10.0f -
                                    hintButton->getContentSize().width * 0.5f,
                                y);
        header->addChild(hintButton);
    }
    return header;
}

// Briefing ------------------------------------------------------------------------------

void PlaySceneFrame::openQuestion(bool first) {
    addPopup(QuestionLayer::create(context_, stageData, sectionRecord(), first));
}

void PlaySceneFrame::openText(bool first) {
    addPopup(TextLayer::create(context_, stageData.stageId, sectionId(), first));
}

void PlaySceneFrame::checkReviewPrompt() {
    if (ReviewDialog::isDue(context_.gameManager(), context_.appInfo().reviewCount)) {
        showReviewDialog(context_.localize().getString("review_fivestar_normal"), {});
    }
}

void PlaySceneFrame::showReviewDialog(const std::string& text, std::function<void()> callback) {
    ReviewDialog::show(context_, this, text, std::move(callback), reviewLockedButtons());
}

std::vector<Button*> PlaySceneFrame::reviewLockedButtons() const {
    std::vector<Button*> buttons{backButton, configButton, questionButton};
    if (hintButton) buttons.push_back(hintButton);
    return buttons;
}

// The record is looked up afresh at each call with the virtual sectionId(), so it follows the
// section being played; a mode that overrides this changes the question, hint and share popups
// together.
StageManager::SectionData PlaySceneFrame::sectionRecord() const { return stageData.getSectionData(sectionId()); }

void PlaySceneFrame::addPopup(Node* popup) { addCentred(this, popup); }

// Settings ------------------------------------------------------------------------------

void PlaySceneFrame::openConfig() {
    ConfigLayer* config = ConfigLayer::create(context_);
    if (!config) return;
    const int stageId = stageData.stageId;
    const std::string image = resourceIllustration();
    // The share callback keeps the stage id and image path from the moment the popup opened and
    // holds no pointer to the scene; the stage name is read at the time of sharing.
    config->onShare = [&context = context_, stageId, image] {
        const StageManager::StageData story = context.stageManager().getData(stageId);
        const std::string text =
            UtilString::format(context.localize().getString("share_text_config"), story.stageName);
        context.nativeManager().shareTwitter(text + context.appInfo().shareLink, image, {});
    };
    config->onClose = [&owners = context_.rectangleOwners()] { owners.hide(NativeManager::Settings); };
    addPopup(config);
    context_.rectangleOwners().show(config, NativeManager::Settings, RectangleOwners::kPopupOffset);
}

// Hints ---------------------------------------------------------------------------------

void PlaySceneFrame::openHintDialog() {
    if (context_.gameManager().isCheckHint(stageData.stageId, sectionId())) {
        openHint();
        return;
    }
    HintDialogLayer* dialog = HintDialogLayer::create(context_, stageData.stageId);
    if (!dialog) return;
    dialog->onSeeHint = [this] { startBonusHint(); };
    dialog->onClose = [&owners = context_.rectangleOwners()] { owners.hide(NativeManager::HintOffer); };
    addPopup(dialog);
    context_.rectangleOwners().show(dialog, NativeManager::HintOffer, RectangleOwners::kPopupOffset);
}

void PlaySceneFrame::openHint() {
    // Recording the unlock is what makes isCheckHint true for this section, so the next press of
    // the hint button comes straight here.
    context_.gameManager().checkHint(stageData.stageId, sectionId());
    addPopup(HintLayer::create(context_, sectionRecord(), stageData.stageId));
}

void PlaySceneFrame::startBonusHint() {
    context_.rectangleOwners().hide(NativeManager::HintOffer);
    const HintUnlock::Way way =
        HintUnlock::wayFor(context_.gameManager().getHintCheckCount(), context_.appInfo().useHintMovieReward,
                           [&native = context_.nativeManager()] { return native.isReadyVideo(); });
    if (way == HintUnlock::Way::Free) {
        context_.nativeManager().sendScreen(
            UtilString::format("ボーナスヒント%d_%d", stageData.stageId, sectionId()));
        // Here only the free way raises this count, which wayFor reads to choose the way next
        // time; paid hints leave it unchanged.
        context_.gameManager().incrementHintCheckCount();
        openHint();
        return;
    }
    offerPaidHint(way);
}

PlaySceneFrame::HintPurchase PlaySceneFrame::hintPurchase() const {
    return {stageData.stageId, sectionId(), results_.moment()};
}

// A purchase {3, 2, 7} holds only while stage 3, section 2 and moment 7 are all still current. A
// retry keeps both ids, so the moment is compared as well.
bool PlaySceneFrame::stillHolds(const HintPurchase& purchase) const {
    return !isLeaving() && !verdictOnItsWay() && results_.moment() == purchase.moment &&
           stageData.stageId == purchase.stageId && sectionId() == purchase.sectionId;
}

// Each step of a paid hint (the confirmation, the questionnaire, the video, the share) answers
// the moment the player asked in: once a verdict has come or is on its way, another section
// has started or the player is leaving, a step not yet paid for is dropped.
void PlaySceneFrame::offerPaidHint(HintUnlock::Way way) {
    // The host may reply after the scene is gone, so the callbacks hold a weak reference and look
    // it up before use.
    WeakRef<PlaySceneFrame> self(this);
    const HintPurchase purchase = hintPurchase();
    std::function<void(PlaySceneFrame&)> accept;
    switch (way) {
    case HintUnlock::Way::Questionnaire:
        accept = [purchase](PlaySceneFrame& scene) {
            // The questionnaire opens on a later turn, by which time the play may have moved on;
            // openQuestionnaire therefore checks the purchase again. The scene reference is good
            // there because runLater runs its work only while the scene exists.
            scene.runLater([&scene, purchase] { scene.openQuestionnaire(purchase); });
        };
        break;
    case HintUnlock::Way::Video:
        accept = [purchase](PlaySceneFrame& scene) { scene.showMovie(purchase); };
        break;
    case HintUnlock::Way::Share:
        accept = [purchase](PlaySceneFrame& scene) {
            scene.share(ShareKind::Hint, [&scene, purchase] { scene.grantHint(purchase); });
        };
        break;
    // startBonusHint has already dealt with Free; returning here also keeps await from being set
    // up with an empty accept.
    case HintUnlock::Way::Free:
        return;  // free hints ask nothing
    }
    // The listener is set up before the message is shown, so a quick answer finds it waiting. A no
    // runs the empty handler and changes nothing.
    HostReply::await(
        events::kConfirmPositive, events::kConfirmNegative,
        [self, purchase, accept = std::move(accept)] {
            auto* scene = self.get();
            if (scene && scene->stillHolds(purchase)) accept(*scene);
        },
        {});
    context_.nativeManager().confirmMessage(context_.localize().getString(HintUnlock::confirmationKey(way)),
                                            context_.localize().getString("yes"),
                                            context_.localize().getString("no"));
}

void PlaySceneFrame::openQuestionnaire(const HintPurchase& purchase) {
    if (!stillHolds(purchase)) return;
    WeakRef<PlaySceneFrame> self(this);
    QandALayer* questionnaire = QandALayer::create(context_, [self, purchase] {
        if (auto* scene = self.get()) scene->grantHint(purchase);
    });
    if (questionnaire) addChild(questionnaire);
}

// The purchase is taken as the call is made, so a section change during the video cannot redirect
// the hint.
void PlaySceneFrame::showMovie() { showMovie(hintPurchase()); }

void PlaySceneFrame::showMovie(const HintPurchase& purchase) {
    hintVideo_.play([self = WeakRef<PlaySceneFrame>(this), purchase] {
        auto* scene = self.get();
        if (!scene) return;
        scene->context_.nativeManager().sendScreen(
            UtilString::format("動画ヒント%d-%d", purchase.stageId, purchase.sectionId));
        scene->grantHint(purchase);
    });
}

void PlaySceneFrame::grantHint(const HintPurchase& purchase) {
    // Paid for: the hint is the player's, for the section it was bought in, whatever happened
    // since. It shows only in that same moment, never over or under a verdict.
    context_.gameManager().checkHint(purchase.stageId, purchase.sectionId);
    if (!stillHolds(purchase)) {
        log("the hint of {}-{} is unlocked; the play has moved on, so it is not shown now", purchase.stageId,
            purchase.sectionId);
        return;
    }
    addPopup(HintLayer::create(context_, sectionRecord(), stageData.stageId));
}

// Leaving -------------------------------------------------------------------------------

// The next stage's scene takes this one's place in one fade: the scene below is not shown on
// the way, so it gets no fade of its own.
void PlaySceneFrame::openStage(int stageId) {
    if (isLeaving() || !isOnTop(this)) return;
    // The scene is made before leave(), because leave() stops the result flow: if no scene comes
    // back, this one must still be able to show its results.
    Scene* scene = sceneForStage(context_, stageId);
    if (!scene) {
        log("stage {} opens no scene; the play scene stays", stageId);
        return;
    }
    leave();
    replaceSceneWithTransition(scene);
}

void PlaySceneFrame::openStory(int stageId) {
    if (isLeaving() || !isOnTop(this)) return;
    leave();
    replaceSceneWithTransition(storyScene(context_, stageId));
}

void PlaySceneFrame::leaveToStageSelect() {
    if (isLeaving() || !isOnTop(this)) return;
    leave();
    // The list is reached once: it takes the place of every scene below this one.
    showAsOnlyScene(stageListScene(context_));
}

// Callers first check isLeaving() and isOnTop(), so this runs once per scene; its stop() is what
// makes isLeaving() true from then on.
void PlaySceneFrame::leave() {
    // The scene keeps running through its fade-out; nothing it was waiting for may open there,
    // and the touches still to come in this frame reach nothing of it.
    results_.stop();
    context_.rectangleOwners().hideWithin(this);
    // The shield is added last, above the header and the popups already open, so it takes the
    // touches meant for them.
    Layer* shield = Layer::create();
    PopupSupport::blockTouchesBelow(shield);
    addChild(shield);
}

// After a normal departure leave() has already hidden the rectangles and this repeats it; when the
// scene is replaced from outside, this is the only clean-up that runs.
void PlaySceneFrame::onExit() {
    // However the scene goes (also replaced from outside), its trap ad and rectangles go too.
    results_.cancelPendingAd();
    context_.rectangleOwners().hideWithin(this);
    Layer::onExit();
}

// Shares and host replies ---------------------------------------------------------------

std::string PlaySceneFrame::shareText(ShareKind kind) const {
    // Miss and Hint share one text. The stage name goes in first and the section name second, so
    // the localised strings must take them in that order.
    const std::string key = kind == ShareKind::Clear ? "share_text_clear" : "share_text_miss";
    return UtilString::format(context_.localize().getString(key), stageData.stageName,
                              sectionRecord().sectionName);
}

std::string PlaySceneFrame::resourceIllustration() const {
    const std::string name =
        UtilString::format(context_.localize().getImagePath("illust/%s"), stageData.illust);
    return FileUtils::getInstance()->fullPathForFilename(name);
}

void PlaySceneFrame::share(ShareKind kind, std::function<void()> completion) {
    // A scene on its way out opens no share sheet over the next one.
    if (isLeaving()) return;
    std::string image = resourceIllustration();
    // Only the clear share may use the file at imageDir, and only when it exists; otherwise the
    // resource illustration goes out.
    if (kind == ShareKind::Clear) {
        std::string downloaded = stageData.imageDir(context_.localize());
        if (FileUtils::getInstance()->isFileExist(downloaded)) image = std::move(downloaded);
    }
    std::function<void()> done;
    // An empty completion stays an empty done. Wrapping it would hand runLater a function that
    // throws std::bad_function_call if it were called.
    if (completion) {
        done = [this, completion = std::move(completion)] { runLater(completion); };
    }
    context_.nativeManager().shareTwitter(shareText(kind) + context_.appInfo().shareLink, image,
                                          std::move(done));
}

}  // namespace game
