#include "game/play/PlaySceneFrame.h"

#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/ads/AdPacing.h"
#include "game/ads/RectangleOwners.h"
#include "game/config/AppInfo.h"
#include "game/content/GameManager.h"
#include "game/hints/HintDialogLayer.h"
#include "game/hints/HintLayer.h"
#include "game/hints/QandALayer.h"
#include "game/menus/ConfigLayer.h"
#include "game/menus/ReviewDialog.h"
#include "game/navigation/SceneFactories.h"
#include "game/navigation/SceneNavigation.h"
#include "game/navigation/StageRouter.h"
#include "game/platform/CustomEvents.h"
#include "game/platform/NativeManager.h"
#include "game/platform/ReachabilityManager.h"
#include "game/play/QuestionLayer.h"
#include "game/results/ClearLayer.h"
#include "game/results/MissLayer.h"
#include "game/results/NextLayer.h"
#include "game/results/RetryLayer.h"
#include "game/sound/SoundManager.h"
#include "game/story/TextLayer.h"
#include "game/text/Localize.h"
#include "game/text/UtilString.h"
#include "game/ui/PopupSupport.h"

namespace game {

using namespace engine;

namespace {

constexpr float kRectangleOffset = 20.0f;
constexpr float kLeaveSeconds = 0.5f;
constexpr float kStageChangePopSeconds = 0.45f;

EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

// Takes the place of the scene being left: the pop's fade starts first, the push follows it.
void pushWithFade(Scene* scene) {
    popSceneWithTransition(kStageChangePopSeconds);
    pushSceneWithTransition(scene);
}

}  // namespace

PlaySceneFrame::PlaySceneFrame(PlayTimeMeter::EntryFormat entryFormat)
    : meter_(PlayTimeMeter::kPlayKey, entryFormat) {}

PlaySceneFrame::~PlaySceneFrame() = default;

// Building ------------------------------------------------------------------------------

bool PlaySceneFrame::initFrame(int stageId, const std::string& backgroundImage) {
    if (!Layer::init()) return false;
    ReachabilityManager::checkNetwork();
    stageData = StageManager::getInstance()->getStageData(stageId);
    const Size size = getContentSize();
    background = PopupSupport::createSprite(backgroundImage);
    background->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(background);
    decorateBackground();
    Sprite* header = createHeader();
    const Size area = background->getContentSize();
    header->setPosition(area.width * 0.5f, area.height - header->getContentSize().height * 0.5f);
    background->addChild(header);
    return true;
}

void PlaySceneFrame::markFirstPlay() {
    if (GameManager::isFirstPlay()) GameManager::setPlayed();
}

Sprite* PlaySceneFrame::createHeader() {
    Sprite* header = PopupSupport::createSprite("play/header_bg.png");
    const Size size = header->getContentSize();
    const float y = size.height - 50.0f;

    backButton = PopupSupport::createButton("play/btn_back.png", [this] { leaveToStageSelect(); });
    backButton->setPosition(backButton->getContentSize().width * 0.5f + 10.0f, y);
    header->addChild(backButton);

    // While a verdict is on its way the header opens nothing: the verdict comes next.
    configButton = PopupSupport::createButton("play/btn_config.png", [this] {
        if (!verdictOnItsWay()) openConfig();
    });
    const float configX = size.width - configButton->getContentSize().width * 0.5f - 10.0f;
    configButton->setPosition(configX, y);
    header->addChild(configButton);

    questionButton = PopupSupport::createButton(questionButtonImage(), [this] {
        if (!verdictOnItsWay()) onQuestionButton();
    });
    const float questionX = configX - configButton->getContentSize().width * 0.5f - 10.0f -
                            questionButton->getContentSize().width * 0.5f;
    questionButton->setPosition(questionX, y);
    header->addChild(questionButton);

    if (hasHintButton()) {
        hintButton = PopupSupport::createButton("play/btn_hint.png", [this] {
            if (!verdictOnItsWay()) openHintDialog();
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
    addPopup(QuestionLayer::create(stageData, sectionRecord(), first));
}

void PlaySceneFrame::openText(bool first) { addPopup(TextLayer::create(stageData.stageId, sectionId(), first)); }

void PlaySceneFrame::checkReviewPrompt() {
    if (GameManager::notWriteReview() && GameManager::reachedToThreshold(AppInfo::getInstance()->reviewCount)) {
        showReviewDialog(Localize::getString("review_fivestar_normal"), {}, false);
    }
}

void PlaySceneFrame::showReviewDialog(const std::string& text, std::function<void()> callback, bool /*flag*/) {
    ReviewDialog::show(this, text, std::move(callback), reviewLockedButtons());
}

std::vector<Button*> PlaySceneFrame::reviewLockedButtons() const {
    std::vector<Button*> buttons{backButton, configButton, questionButton};
    if (hintButton) buttons.push_back(hintButton);
    return buttons;
}

StageManager::SectionData PlaySceneFrame::sectionRecord() const { return stageData.getSectionData(sectionId()); }

void PlaySceneFrame::addPopup(Node* popup) {
    if (!popup) return;
    const Size size = getContentSize();
    popup->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(popup);
}

// Settings ------------------------------------------------------------------------------

void PlaySceneFrame::openConfig() {
    ConfigLayer* config = ConfigLayer::create();
    if (!config) return;
    const int stageId = stageData.stageId;
    const std::string image = resourceIllustration();
    config->onShare = [stageId, image] {
        const StageManager::StageData story = StageManager::getInstance()->getData(stageId);
        const std::string text = UtilString::format(Localize::getString("share_text_config"), story.stageName);
        NativeManager::shareTwitter(text + AppInfo::getInstance()->shareLink, image, {});
    };
    config->onClose = [] { RectangleOwners::hide(NativeManager::Settings); };
    addPopup(config);
    RectangleOwners::show(config, NativeManager::Settings, kRectangleOffset);
}

// Hints ---------------------------------------------------------------------------------

void PlaySceneFrame::openHintDialog() {
    if (GameManager::isCheckHint(stageData.stageId, sectionId())) {
        openHint();
        return;
    }
    HintDialogLayer* dialog = HintDialogLayer::create(stageData.stageId);
    if (!dialog) return;
    dialog->onSeeHint = [this] { startBonusHint(); };
    dialog->onClose = [] { RectangleOwners::hide(NativeManager::HintOffer); };
    addPopup(dialog);
    RectangleOwners::show(dialog, NativeManager::HintOffer, kRectangleOffset);
}

void PlaySceneFrame::openHint() {
    GameManager::checkHint(stageData.stageId, sectionId());
    addPopup(HintLayer::create(sectionRecord(), stageData.stageId));
}

void PlaySceneFrame::startBonusHint() {
    RectangleOwners::hide(NativeManager::HintOffer);
    if (GameManager::getHintCheckCount() <= 2) {
        NativeManager::sendScreen(UtilString::format("ボーナスヒント%d_%d", stageData.stageId, sectionId()));
        GameManager::incrementHintCheckCount();
        openHint();
        return;
    }
    offerPaidHint();
}

void PlaySceneFrame::offerPaidHint() {
    WeakRef<PlaySceneFrame> self(this);
    std::string key;
    std::function<void()> accept;
    if (!AppInfo::getInstance()->useHintMovieReward) {
        key = "qa_hint";
        accept = [self] {
            if (auto* scene = self.get()) scene->runLater([scene] { scene->openQuestionnaire(); });
        };
    } else if (NativeManager::isReadyVideo()) {
        key = "movie_hint";
        accept = [self] {
            if (auto* scene = self.get()) scene->showMovie();
        };
    } else {
        key = "share_hint";
        accept = [self] {
            if (auto* scene = self.get()) scene->share(ShareKind::Hint, [scene] { scene->openHint(); });
        };
    }
    awaitReply(events::kConfirmPositive, events::kConfirmNegative, std::move(accept), {});
    NativeManager::confirmMessage(Localize::getString(key), Localize::getString("yes"), Localize::getString("no"));
}

void PlaySceneFrame::openQuestionnaire() {
    WeakRef<PlaySceneFrame> self(this);
    QandALayer* questionnaire = QandALayer::create([self] {
        if (auto* scene = self.get()) scene->openHint();
    });
    if (questionnaire) addChild(questionnaire);
}

void PlaySceneFrame::showMovie() {
    WeakRef<PlaySceneFrame> self(this);
    awaitReply(
        events::kVideoSuccess, events::kVideoFailed,
        [self] {
            auto* scene = self.get();
            if (!scene) return;
            NativeManager::sendScreen(
                UtilString::format("動画ヒント%d-%d", scene->stageData.stageId, scene->sectionId()));
            scene->runLater([scene] { scene->openHint(); });
        },
        {});
    NativeManager::showVideoReward();
}

// Results -------------------------------------------------------------------------------

void PlaySceneFrame::storeClearAndUnlock(int stageId, int sectionId, int nextStageId, int nextSectionId) {
    StageManager::setSectionStatus(stageId, sectionId, StageManager::Cleared);
    if (StageManager::getSectionStatus(nextStageId, nextSectionId) != StageManager::Cleared) {
        StageManager::setSectionStatus(nextStageId, nextSectionId, StageManager::Playable);
    }
}

void PlaySceneFrame::storeClear() { storeClearAndUnlock(stageData.stageId, sectionId(), stageData.stageId + 1, 1); }

void PlaySceneFrame::openClear() {
    storeClear();
    NativeManager::sendScreen(UtilString::format("正解%d_%d", stageData.stageId, sectionId()));
    ClearLayer* clear = ClearLayer::create();
    if (clear) {
        clear->onClose = [this] {
            dismissResult();
            openNext();
        };
    }
    addPopup(clear);
    if (pacesClearResult()) paceResultAd(clear);
}

void PlaySceneFrame::openMiss() {
    GameManager::setPlayedThisStage(stageData.groupId, stageData.stageId, sectionId());
    NativeManager::sendScreen(UtilString::format("不正解%d_%d", stageData.stageId, missReportSection()));
    MissLayer* miss = MissLayer::create();
    if (miss) {
        miss->onClose = [this] {
            dismissResult();
            openRetry();
        };
    }
    addPopup(miss);
    paceResultAd(miss);
}

void PlaySceneFrame::paceResultAd(Node* resultPopup) {
    if (resultPopup) RectangleOwners::show(resultPopup, NativeManager::Results, kRectangleOffset);
    engine::RefPtr<Action> due = AdPacing::countResult(GameManager::getInstance()->trapCounter,
                                                       AppInfo::getInstance()->trapCount, meter_, this);
    // A trap ad still on its way from an earlier result stays this scene's to cancel: a result
    // that brings none keeps its handle, and a new one takes the place of the old one.
    if (!due) return;
    AdPacing::cancelPendingAd(this, pendingAdAction);
    pendingAdAction = due;
}

void PlaySceneFrame::dismissResult() { AdPacing::dismissResult(meter_, this, pendingAdAction); }

void PlaySceneFrame::prepareRetry(Node* retryPopup) {
    RectangleOwners::show(retryPopup, NativeManager::Retry, kRectangleOffset);
    AdPacing::countInterstitial();
}

void PlaySceneFrame::openRetry() {
    RetryLayer* retry = RetryLayer::create();
    if (!retry) return;
    prepareRetry(retry);
    retry->onAgain = [this] {
        RectangleOwners::hide(NativeManager::Retry);
        retrySection();
    };
    retry->onList = [this] {
        RectangleOwners::hide(NativeManager::Retry);
        leaveToStageSelect();
    };
    retry->onAnswer = [this, retry] {
        NativeManager::sendScreen(UtilString::format("答えを見る%d_%d", stageData.stageId, missReportSection()));
        RectangleOwners::hide(NativeManager::Retry);
        // Queued for a later frame; a player who has left by then keeps the revealed clear,
        // without popups and advertisements over the next scene.
        runLater([this] {
            if (leaving_) {
                storeClear();
            } else {
                openClear();
            }
        });
        retry->removeFromParent();
    };
    retry->onOpenLine = [] { NativeManager::openURL(Localize::getString("line_url")); };
    retry->onAnswerFallback = [this, retry] { offerAnswerShare(retry); };
    addPopup(retry);
}

void PlaySceneFrame::offerAnswerShare(Node* retryPopup) {
    WeakRef<PlaySceneFrame> self(this);
    WeakRef<Node> popup(retryPopup);
    awaitReply(
        events::kConfirmPositive, events::kConfirmNegative,
        [self, popup] {
            auto* scene = self.get();
            if (!scene) return;
            // The share's completion, queued for a later frame, takes the retry popup away; a
            // host that cannot share calls none, so the popup stays and the player can go on.
            // A player who has left by then gets no next popup (and no advertisement).
            scene->share(ShareKind::Miss, [scene, popup] {
                if (scene->isLeaving()) return;
                RectangleOwners::hide(NativeManager::Retry);
                if (auto* retry = popup.get()) retry->removeFromParent();
                RectangleOwners::hide(NativeManager::Results);
                scene->openNext();
            });
        },
        {});
    NativeManager::confirmMessage(Localize::getString("movie_answer"), Localize::getString("yes"),
                                  Localize::getString("no"));
}

void PlaySceneFrame::countRightAnswer() {
    const int group = stageData.groupId;
    if (GameManager::isFirstPlayThisStage(group, stageData.stageId, sectionId())) {
        GameManager::addCountOfRightAnswer(group);
    }
    GameManager::setPlayedThisStage(group, stageData.stageId, sectionId());
}

void PlaySceneFrame::reportRetention() {
    const int cleared = StageManager::getInstance()->getStageCount(StageManager::Cleared);
    SettingsStore* settings = SettingsStore::getInstance();
    for (const int threshold : AppInfo::getInstance()->cpeStageIds) {
        if (cleared != threshold) continue;
        const std::string key = UtilString::format(kRetentionSentKey, cleared);
        if (settings->getBoolForKey(key, false)) continue;
        NativeManager::sendRetention(UtilString::format("%dclear", cleared));
        settings->setBoolForKey(key, true);
    }
}

void PlaySceneFrame::openNext() {
    countRightAnswer();
    reportRetention();
    AdPacing::countInterstitial();
    NextLayer* next = NextLayer::create(answerRecord());
    if (!next) return;
    next->onShare = [this] { share(ShareKind::Clear, {}); };
    next->onNext = [this] { advance(); };
    next->onList = [this] { leaveToSceneBelow(); };
    addPopup(next);
}

// Leaving -------------------------------------------------------------------------------

void PlaySceneFrame::openStage(int stageId) {
    Scene* scene = sceneForStage(stageId);
    if (!scene) {
        log("stage {} opens no scene; the play scene stays", stageId);
        return;
    }
    leave();
    pushWithFade(scene);
}

void PlaySceneFrame::openStory(int stageId) {
    leave();
    pushWithFade(storyScene(stageId));
}

void PlaySceneFrame::leaveToStageSelect() {
    leave();
    // The list is reached once: it takes the place of every scene below this one.
    showAsOnlyScene(stageListScene(), kLeaveSeconds);
}

void PlaySceneFrame::leaveToSceneBelow() {
    leave();
    popSceneWithTransition(kLeaveSeconds);
}

void PlaySceneFrame::leave() {
    // The scene keeps running through its fade-out; nothing it was waiting for may open there.
    leaving_ = true;
    AdPacing::cancelPendingAd(this, pendingAdAction);
    RectangleOwners::hideWithin(this);
}

void PlaySceneFrame::onExit() {
    // However the scene goes (also replaced from outside), its trap ad and rectangles go too.
    AdPacing::cancelPendingAd(this, pendingAdAction);
    RectangleOwners::hideWithin(this);
    Layer::onExit();
}

// Shares and host replies ---------------------------------------------------------------

std::string PlaySceneFrame::shareText(ShareKind kind) const {
    const std::string key = kind == ShareKind::Clear ? "share_text_clear" : "share_text_miss";
    return UtilString::format(Localize::getString(key), stageData.stageName, sectionRecord().sectionName);
}

std::string PlaySceneFrame::resourceIllustration() const {
    const std::string name = UtilString::format(Localize::getImagePath("illust/%s"), stageData.illust);
    return FileUtils::getInstance()->fullPathForFilename(name);
}

void PlaySceneFrame::share(ShareKind kind, std::function<void()> completion) {
    std::string image = resourceIllustration();
    if (kind == ShareKind::Clear && !stageData.imageDir.empty() &&
        FileUtils::getInstance()->isFileExist(stageData.imageDir)) {
        image = stageData.imageDir;
    }
    std::function<void()> done;
    if (completion) {
        done = [this, completion = std::move(completion)] { runLater(completion); };
    }
    NativeManager::shareTwitter(shareText(kind) + AppInfo::getInstance()->shareLink, image, std::move(done));
}

void PlaySceneFrame::runLater(std::function<void()> work) {
    WeakRef<PlaySceneFrame> self(this);
    Director::getInstance()->getScheduler()->performFunctionInMainThread([self, work = std::move(work)] {
        if (self) work();
    });
}

void PlaySceneFrame::awaitReply(const char* positiveEvent, const char* negativeEvent,
                                std::function<void()> onPositive, std::function<void()> onNegative) {
    const std::string positive = positiveEvent;
    const std::string negative = negativeEvent;
    // The action is copied before its listener goes away.
    auto answer = [positive, negative](std::function<void()> action) {
        dispatcher()->removeCustomEventListeners(positive);
        dispatcher()->removeCustomEventListeners(negative);
        if (action) action();
    };
    dispatcher()->addCustomEventListener(positive, [answer, onPositive](EventCustom*) { answer(onPositive); });
    dispatcher()->addCustomEventListener(negative, [answer, onNegative](EventCustom*) { answer(onNegative); });
}

}  // namespace game
