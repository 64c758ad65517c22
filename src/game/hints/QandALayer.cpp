/*
 * Runs the questionnaire as a loop over one fixed set of widgets that are shown and hidden in
 * turn. showQuestion draws an item and counts it; tapping an answer leads to showCushion, which
 * displays that answer and offers the next question, or hands over to showThanks once enough were
 * asked. The end button then calls finish, which removes the layer and tells the opener. After an
 * answer, the leave buttons may stay locked until the pending ad action has run.
 */
#include "game/hints/QandALayer.h"

#include "engine/action/Action.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/ads/AdPacing.h"
#include "game/ads/RectangleOwners.h"
#include "game/config/AppInfo.h"
#include "game/content/GameManager.h"
#include "game/context/GameContext.h"
#include "game/context/RandomSource.h"
#include "game/platform/NativeManager.h"
#include "game/text/Localize.h"
#include "game/text/UtilDate.h"
#include "game/text/Utility.h"
#include "engine/scene/KeyFocus.h"
#include "game/ui/PopupSupport.h"

namespace game {

namespace {

const char* const kTitleAsking = "アンケート";
const char* const kTitleAnswered = "回答結果";
const char* const kCushionNext = "次の質問をお答えください！";
const char* const kCushionThanks = "アンケートにご協力いただき\nありがとうございました！";

// The middle anchor matters to the layout: buildScreen places labels by their centres, and text
// set later grows evenly around that point.
engine::Label* createCentredLabel(Localize& strings, const std::string& text, float fontSize, float width) {
    auto* label = Utility::createCustomLabel(strings, text, fontSize, width, engine::Color4B::BLACK);
    label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return label;
}

}  // namespace

QandALayer* QandALayer::create(GameContext& context, std::function<void()> onFinish) {
    return engine::initNode(new QandALayer(context), std::move(onFinish));
}

QandALayer::QandALayer(GameContext& context)
    : context_(context),
      meter_(context.appInfo(), PlayTimeMeter::kQuestionnaireKey, PlayTimeMeter::EntryFormat::None) {}

bool QandALayer::init(std::function<void()> finish) {
    // Full opacity, unlike the 200 of the hint popups, so the scene below does not show through.
    if (!initWithColor(engine::Color4B{0, 0, 0, 255})) return false;
    onFinish = std::move(finish);
    // The widgets must exist before showQuestion or showThanks runs, since both change them
    // without checking for null.
    buildScreen();

    // The one reseeding of the game's random source: from here on the rectangles' network
    // draws differ from run to run too; before any questionnaire they repeat.
    context_.random().seed(static_cast<unsigned>(UtilDate::getCurrentTimeWithSecond().second));
    if (context_.appInfo().qaList.empty()) {
        // Without items there is nothing to ask; the player must still be able to leave,
        // and leaving through the end button is what unlocks the hint they came for.
        showThanks();
    } else {
        showQuestion();
    }
    PopupSupport::blockTouchesBelow(this);
    // The questionnaire has no way out but its end; Enter goes on to the next question or ends.
    if (engine::KeyFocus* keys = PopupSupport::declareKeys(this, nullptr, nullptr)) {
        // Both can be named as defaults because at most one of them is visible at a time, and
        // neither while a question waits for its answer.
        keys->setDefaultButtons({nextButton, endButton});
    }
    return true;
}

void QandALayer::buildScreen() {
    const engine::Size size = getContentSize();
    const float W = size.width;
    const float H = size.height;

    background = PopupSupport::createSprite(context_, "qa/bg.png");
    // The children below are placed with the layer's W and H although they belong to this sprite,
    // so the picture is taken to be as large as the layer.
    background->setPosition(W * 0.5f, H * 0.5f);
    addChild(background);

    titleLabel = createCentredLabel(context_.localize(), kTitleAsking, 40, W);
    const float titleHeight = titleLabel->getContentSize().height;
    const float titleY = H - titleHeight * 0.5f - 50;
    titleLabel->setPosition(W * 0.5f, titleY);
    background->addChild(titleLabel);

    countBadge = PopupSupport::createSprite(context_, "qa/qa_count.png");
    const engine::Size badge = countBadge->getContentSize();
    countBadge->setPosition(W - badge.width * 0.5f - 30, titleY);
    background->addChild(countBadge);

    // A placeholder: showQuestion writes the real count, and without items showThanks hides the
    // badge.
    countLabel = createCentredLabel(context_.localize(), "1/6", 30, badge.width);
    countLabel->setPosition(badge.width * 0.5f, badge.height * 0.5f - 2);
    countBadge->addChild(countLabel);

    messageFrame = PopupSupport::createSprite(context_, "qa/qa_message.png");
    const engine::Size frame = messageFrame->getContentSize();
    const float frameY = titleY - titleHeight * 0.5f - frame.height * 0.5f - 30;
    messageFrame->setPosition(W * 0.5f, frameY);
    background->addChild(messageFrame);

    questionLabel = createCentredLabel(context_.localize(), "", 30, frame.width - 80);
    questionLabel->setPosition(frame.width * 0.5f, frame.height * 0.5f);
    messageFrame->addChild(questionLabel);

    // The handlers read the button's name at the moment of the tap. showQuestion stores the
    // current answer text there, so one handler serves whichever question is on screen.
    yesButton = PopupSupport::createButton(
        context_, "qa/btn_qa.png", [this] { showCushion(yesButton->getName()); },
        PopupSupport::Sound::Silent);
    noButton = PopupSupport::createButton(
        context_, "qa/btn_qa.png", [this] { showCushion(noButton->getName()); }, PopupSupport::Sound::Silent);
    // The answers' title style never changes, so it is set once, before any title exists.
    const std::string font = context_.localize().getString("font");
    for (auto* button : {yesButton, noButton}) {
        button->setTitleColor(engine::Color3B::WHITE);
        button->setTitleFontSize(25);
        button->setTitleFontName(font);
        background->addChild(button);
    }
    const engine::Size answer = yesButton->getContentSize();
    const float answerY = frameY - frame.height * 0.5f - answer.height * 0.5f - 15;
    // Leaves 40 between the answers: with W 640 and buttons 200 wide, the centres are 200 and 440,
    // and the facing edges 300 and 340.
    yesButton->setPosition(W * 0.5f - answer.width * 0.5f - 20, answerY);
    noButton->setPosition(W * 0.5f + answer.width * 0.5f + 20, answerY);

    cushionLabel = createCentredLabel(context_.localize(), "", 20, W - 80);
    // Measured once, before showCushion or showThanks sets a text; the buttons placed from it do
    // not move afterwards.
    const float cushionHeight = cushionLabel->getContentSize().height;
    const float cushionY = frameY - frame.height * 0.5f - cushionHeight * 0.5f - 40;
    cushionLabel->setPosition(W * 0.5f, cushionY);
    background->addChild(cushionLabel);

    nextButton = PopupSupport::createButton(
        context_, "qa/btn_next.png", [this] { showQuestion(); }, PopupSupport::Sound::Silent);
    nextButton->setPosition(W * 0.5f, cushionY - cushionHeight * 0.5f - nextButton->getContentSize().height * 0.5f - 35);
    background->addChild(nextButton);

    endButton = PopupSupport::createButton(
        context_, "qa/btn_end.png", [this] { finish(); }, PopupSupport::Sound::Silent);
    // Next and end can share one spot because showing either goes with hiding the other.
    endButton->setPosition(nextButton->getPosition());
    background->addChild(endButton);
}

void QandALayer::showQuestion() {
    const auto& items = context_.appInfo().qaList;
    // Guards the remainder below, which would divide by zero on an empty list.
    if (items.empty()) return;
    nextButton->setVisible(false);
    endButton->setVisible(false);
    cushionLabel->setVisible(false);
    countBadge->setVisible(true);
    yesButton->setVisible(true);
    noButton->setVisible(true);

    // Counted when shown, not when answered, so showCushion's comparison already includes the
    // current question: with questionNum 6, the sixth answer brings the thanks.
    questionCount += 1;
    titleLabel->setString(kTitleAsking);

    // next() is never negative, so the cast keeps its value and the remainder is a valid index: 17
    // with 5 items picks index 2. Draws are independent, so an item can come up again within one
    // questionnaire.
    const AppInfo::QaData& item = items[static_cast<std::size_t>(context_.random().next()) % items.size()];
    questionLabel->setString(item.mes);
    // The text goes into the name as well as the title, because the name is what the tap handlers
    // pass to showCushion.
    for (auto [button, text] : {std::pair{yesButton, item.yes}, std::pair{noButton, item.no}}) {
        button->setTitleText(text);
        button->setName(text);
    }
    countLabel->setString(std::to_string(questionCount) + "/" +
                          std::to_string(context_.appInfo().questionNum));
    // Shown for this questionnaire: it goes when the questionnaire does.
    context_.rectangleOwners().show(this, NativeManager::Results, RectangleOwners::kPopupOffset);
}

void QandALayer::showCushion(const std::string& answer) {
    countBadge->setVisible(false);
    yesButton->setVisible(false);
    noButton->setVisible(false);
    cushionLabel->setVisible(true);
    nextButton->setVisible(true);

    titleLabel->setString(kTitleAnswered);
    questionLabel->setString(answer);
    cushionLabel->setString(kCushionNext);
    // Comes after the settings for a further question, because showThanks overrides them: it hides
    // next, shows end and replaces the cushion text.
    if (questionCount >= context_.appInfo().questionNum) showThanks();

    // The way out stays shut while a trap ad is on its way, so the ad cannot be skipped.
    setLeaveButtonsTouchEnabled(false);
    // The buttons are locked before this call so that an unlock from the callback is not undone. A
    // null result means no action is pending, and the buttons are released at once.
    pendingAdAction =
        AdPacing::paceResult(context_, context_.gameManager().qaTrapCounter, context_.appInfo().qaTrapCount,
                             meter_, this, [this] { setLeaveButtonsTouchEnabled(true); });
    if (!pendingAdAction) setLeaveButtonsTouchEnabled(true);
}

// Reached from init as well as from showCushion, so it sets the visibility of the buttons, badge
// and cushion itself. The title and question label are left alone, which keeps the last answer on
// screen beside the thanks.
void QandALayer::showThanks() {
    countBadge->setVisible(false);
    yesButton->setVisible(false);
    noButton->setVisible(false);
    nextButton->setVisible(false);
    endButton->setVisible(true);
    cushionLabel->setVisible(true);
    cushionLabel->setString(kCushionThanks);
}

void QandALayer::finish() {
    // Cancelled first, so that the pending action does not run for a questionnaire the player has
    // left.
    AdPacing::cancelPendingAd(this, pendingAdAction);
    // Removal may drop the last reference to this layer while its own method is running; this one
    // holds it until the method returns.
    engine::RefPtr<QandALayer> keepAlive(this);
    const auto finished = onFinish;
    removeFromParent();
    // Called after the removal, so the opener continues with the questionnaire already off the
    // screen.
    if (finished) finished();
}

// Sets both buttons, whichever is visible, so the lock also holds when showThanks has swapped next
// for end.
void QandALayer::setLeaveButtonsTouchEnabled(bool enabled) {
    nextButton->setTouchEnabled(enabled);
    endButton->setTouchEnabled(enabled);
}

}  // namespace game
