/*
 * Plays a date: a series of questions with four choices each, whose scores add up to a pass or a
 * miss. setIllust loads the stage and builds the controls once; showQuestion then refills them for
 * each question. A tap on a choice only selects it, decide scores it and opens the result popup,
 * and that popup's onNext leads through afterResult to the next question or to finishDate.
 * questionIndex, currentQuestion and selectedChoice carry the state between these steps, and the
 * result flow set up in setUpResults decides what follows the verdict.
 */
#include "game/play/DatePlay.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/action/Action.h"
#include "engine/scene/Button.h"
#include "engine/scene/KeyFocus.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/content/GameManager.h"
#include "game/content/ProgressRules.h"
#include "game/context/GameContext.h"
#include "game/results/DateResultLayer.h"
#include "game/sound/SoundManager.h"
#include "game/text/Localize.h"
#include "game/text/UtilString.h"
#include "game/text/Utility.h"
#include "game/ui/PopupSupport.h"

namespace game {

using namespace engine;

namespace {

// choicePosition has room for just four: index 4 would get x -150 and y -360 from the middle, the
// place of index 2.
constexpr int kChoiceCount = 4;
constexpr Color4B kInk{10, 10, 10, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

// Choices a and b side by side above c and d.
Vec2 choicePosition(int index, const Size& area) {
    const float x = area.width * 0.5f + (index % 2 == 0 ? -150.0f : 150.0f);
    const float y = area.height * 0.5f + (index < 2 ? -140.0f : -360.0f);
    return Vec2(x, y);
}

Label* createTextLabel(Localize& strings, const std::string& text, float fontSize, float width,
                       const Color4B& color, TextHAlignment alignment, const Vec2& anchor) {
    Label* label = Utility::createCustomLabel(strings, text, fontSize, width, color);
    label->setHorizontalAlignment(alignment);
    label->setAnchorPoint(anchor);
    return label;
}

const Vec2 kMiddle(0.5f, 0.5f);
// For text of unknown length: the position is the top edge, and further lines grow downwards from
// it.
const Vec2 kMiddleTop(0.5f, 1.0f);

}  // namespace

DatePlay::DatePlay(GameContext& context)
    : PlaySceneFrame(context, PlayTimeMeter::EntryFormat::SixteenDecimals) {}

Scene* DatePlay::createScene(GameContext& context, int stage) {
    Scene* scene = Scene::create();
    // When the layer cannot be made, the scene is still returned, without it.
    if (DatePlay* layer = create(context, stage)) scene->addChild(layer);
    return scene;
}

DatePlay* DatePlay::create(GameContext& context, int stage) {
    return initNode(new DatePlay(context), stage);
}

bool DatePlay::init(int stage) {
    if (!initFrame(stage, "moji/bg.png")) return false;
    // Comes before setUpResults, which reads the stageData loaded here.
    setIllust(stage, false);
    setUpResults();
    return true;
}

void DatePlay::setUpResults() {
    // One particular date branches: it shows no verdict popups and goes on to a story, where other
    // dates go on to a stage.
    const bool branching = stageData.stageId == ProgressRules::kBranchingDate;
    ResultFlow::Policy policy;
    policy.verdictPopups = !branching;
    policy.pacesClear = false;
    policy.nextPopup = false;
    policy.retryPopup = ResultFlow::RetryPopup::Date;
    policy.gender = stageData.gender;
    policy.goOn = [this, branching](const StageSection& next) {
        if (branching) {
            openStory(next.stageId);
        } else {
            openStage(next.stageId);
        }
    };
    // Another try stays in this layer and uses the same buttons again; no new scene is made.
    policy.again = [this] { retryIllust(); };
    results().setPolicy(std::move(policy));
    // The date is one section; its miss reports section 0.
    results().setRound({.stageId = stageData.stageId,
                        .groupId = stageData.groupId,
                        .sectionId = 1,
                        .reportedSection = 0,
                        .opens = ProgressRules::sectionAfter(stageData, 1),
                        .answer = {},
                        .answerCacheFile = {}});
}

// Reads stageData, which must be loaded before this runs. The illustration's name brings its own
// file extension, while a character is named by number: charaId 7 gives "date/7.png".
void DatePlay::decorateBackground() {
    const Size area = background->getContentSize();
    Sprite* scenery = PopupSupport::createSprite(context_, UtilString::format("date/%s", stageData.illust));
    scenery->setPosition(area.width * 0.5f, area.height * 0.5f - 80.0f);
    background->addChild(scenery);
    Sprite* chara =
        PopupSupport::createSprite(context_, UtilString::format("date/%d.png", stageData.charaId));
    chara->setPosition(area.width * 0.5f, area.height * 0.5f + 115.0f);
    background->addChild(chara);
    Sprite* panel = PopupSupport::createSprite(context_, "date/bg.png");
    panel->setPosition(area.width * 0.5f, area.height * 0.5f - 75.0f);
    background->addChild(panel);
}

// Builds the controls, so it is meant to run once per layer: a second call would append four more
// entries to choices. Moving between questions goes through showQuestion instead.
void DatePlay::setIllust(int stage, bool retry) {
    stageData = context_.stageManager().getStageData(stage);
    const Size area = background->getContentSize();

    decisionButton = PopupSupport::createButton(context_, "date/btn_decision.png", [this] { decide(); });
    decisionButton->setPosition(area.width * 0.5f + 155.0f, area.height * 0.5f - 40.0f);
    background->addChild(decisionButton);
    rethinkButton = PopupSupport::createButton(context_, "date/btn_rethink.png", [this] { rethink(); });
    rethinkButton->setPosition(area.width * 0.5f - 155.0f, area.height * 0.5f - 40.0f);
    background->addChild(rethinkButton);

    questionBubble = Button::create(context_.localize().getImagePath("date/bg_question.png"));
    questionBubble->setPosition(area.width * 0.5f, area.height * 0.5f + 350.0f);
    background->addChild(questionBubble);

    // The choices must exist before showQuestion, which labels, places and shows them, and the
    // question bubble too, as it holds the question's text.
    addChoices(area);
    showQuestion();
    addIntroCard(area);
    // Enter takes the intro card away first, then confirms a chosen answer.
    if (engine::KeyFocus* keys = screenKeys()) keys->setDefaultButtons({introCard, decisionButton});

    checkReviewPrompt();
    openText(!retry);
}

void DatePlay::addChoices(const Size& area) {
    for (int i = 0; i < kChoiceCount; ++i) {
        // The index is captured by value, so each button reports its own number after the loop has
        // moved on.
        Button* button =
            PopupSupport::createButton(context_, "date/choice.png", [this, i] { choiceReleased(i); });
        button->setTag(i);
        button->setPosition(choicePosition(i, area));
        background->addChild(button);
        // One pulse takes 0.08 + 0.08 + 0.35 = 0.51 seconds and repeats without end.
        button->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.08f, 1.1f),
                                                                 ScaleTo::create(0.08f, 1.0f),
                                                                 DelayTime::create(0.35f))));
        // The label stays null until showQuestion makes the first one, which is why that method
        // checks before removing an old label.
        choices.push_back(WordData{i, true, button, nullptr});
    }
}

// The card is itself a button: a tap anywhere on it takes it away together with its three labels,
// which are its children.
void DatePlay::addIntroCard(const Size& area) {
    introCard = PopupSupport::createButton(
        context_, "moji/black.png",
        [this] {
            introCard->removeFromParent();
            introCard = nullptr;
        },
        PopupSupport::Sound::Silent);
    introCard->setPosition(area.width * 0.5f, area.height * 0.5f);
    const Size card = introCard->getContentSize();
    const float width = area.width - 100.0f;
    // Two different names are shown: this one comes from the getData record of the stage id, the
    // line below it from the date's own stageData, the name that openProfile shows as well.
    const std::string title = context_.stageManager().getData(stageData.stageId).stageName;
    struct Line {
        std::string text;
        float fontSize;
        float dy;
    };
    for (const Line& line : {Line{title, 50.0f, 250.0f}, Line{stageData.stageName, 40.0f, 100.0f},
                             Line{UtilString::format("%d歳", stageData.age), 40.0f, 40.0f}}) {
        Label* label = createTextLabel(context_.localize(), line.text, line.fontSize, width, kWhite,
                                       TextHAlignment::CENTER, kMiddle);
        label->setPosition(card.width * 0.5f, card.height * 0.5f + line.dy);
        introCard->addChild(label);
    }
    background->addChild(introCard);
}

// False for a date without questions, as index 0 is not below a size of 0.
bool DatePlay::hasQuestion() const {
    return questionIndex >= 0 && static_cast<size_t>(questionIndex) < stageData.dateSections.size();
}

void DatePlay::showQuestion() {
    // A date without questions (bad content) shows its card, character and header but offers
    // no choice, so the player can only leave; nothing is scored or stored.
    const bool asked = hasQuestion();
    // With no question the default record stands in, so the labels below are built from it and not
    // from an element past the end.
    currentQuestion = asked ? stageData.dateSections[static_cast<size_t>(questionIndex)] : StageManager::SectionData{};
    decisionButton->setVisible(false);
    rethinkButton->setVisible(false);
    // Labels are made anew for each question; without removing the old one, the texts would lie on
    // top of each other.
    if (questionText) questionText->removeFromParent();
    questionText = createQuestionLabel();
    // Measured inside the bubble: the text's top edge sits at 185 and longer questions run down
    // from there.
    questionText->setPosition(240.0f, 185.0f);
    questionBubble->addChild(questionText);
    const Size area = background->getContentSize();
    for (WordData& choice : choices) {
        // Kept on the choice because rethink uses it to decide which buttons come back.
        choice.enabled = asked;
        choice.button->setVisible(asked);
        if (choice.label) choice.label->removeFromParent();
        choice.label = createChoiceLabel(choice);
        // In the middle of its box, whatever the box's picture measures.
        const Size box = choice.button->getContentSize();
        choice.label->setPosition(box.width * 0.5f, box.height * 0.5f);
        choice.button->addChild(choice.label);
        choice.button->setPosition(choicePosition(choice.choiceIndex, area));
    }
}

Label* DatePlay::createQuestionLabel() const {
    return createTextLabel(context_.localize(), currentQuestion.textQuestion, 23.0f,
                           questionBubble->getContentSize().width - 55.0f, kInk, TextHAlignment::LEFT,
                           kMiddleTop);
}

// A question may have fewer than four answers. With three, index 3 gets an empty text instead of
// reading past the end, and decide guards the scores in the same way.
Label* DatePlay::createChoiceLabel(const WordData& choice) const {
    const auto index = static_cast<size_t>(choice.choiceIndex);
    const std::string text = index < currentQuestion.answers.size() ? currentQuestion.answers[index].str() : std::string();
    return createTextLabel(context_.localize(), text, 27.0f, choice.button->getContentSize().width - 30.0f,
                           kInk, TextHAlignment::CENTER, kMiddle);
}

// The caller makes sure that a further question exists; afterResult does so before it comes here.
void DatePlay::nextIllust() {
    questionIndex += 1;
    showQuestion();
}

void DatePlay::retryIllust() {
    questionIndex = 0;
    showQuestion();
}

// Only remembers the choice and swaps the four buttons for the decision and rethink buttons.
// Nothing is scored until decide, so the player can still go back.
void DatePlay::choiceReleased(int index) {
    for (WordData& choice : choices) choice.button->setVisible(false);
    decisionButton->setVisible(true);
    rethinkButton->setVisible(true);
    selectedChoice = index;
}

// selectedChoice keeps its old value, which does no harm to the score: the decision button is
// hidden until another choice overwrites it.
void DatePlay::rethink() {
    for (WordData& choice : choices) choice.button->setVisible(choice.enabled);
    decisionButton->setVisible(false);
    rethinkButton->setVisible(false);
}

void DatePlay::decide() {
    // A decided answer is gone from the play area: the date retry popup lets touches through,
    // and the same choice must not score twice.
    decisionButton->setVisible(false);
    rethinkButton->setVisible(false);
    const auto index = static_cast<size_t>(selectedChoice);
    // A choice without a score of its own counts 0.
    const int score = index < currentQuestion.scores.size() ? currentQuestion.scores[index] : 0;
    // Scores from the document may be any int: the total stops at the int range instead of
    // wrapping round and turning a winning date into a lost one.
    const int64_t total = static_cast<int64_t>(totalScore) + score;
    // For example, a total of 2147483000 and a score of 1000 make 2147484000 in 64 bits, which is
    // stored as 2147483647.
    totalScore = static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
    openDateResult();
}

void DatePlay::openDateResult() {
    // The question is marked as played before the popup is made, so the record does not depend on
    // the player closing it.
    context_.gameManager().setPlayedThisStage(stageData.groupId, stageData.stageId,
                                              currentQuestion.sectionId);
    const auto index = static_cast<size_t>(selectedChoice);
    const int score = index < currentQuestion.scores.size() ? currentQuestion.scores[index] : 0;
    // The popup gets the score of this answer alone, not the running total; selectedChoice has not
    // changed since decide, so it is the same score that was just added.
    DateResultLayer* result =
        DateResultLayer::create(context_, static_cast<StageManager::kScore>(score), stageData);
    if (!result) return;
    // This is the link that carries the date on, so it is set before the popup is added.
    result->onNext = [this] { afterResult(); };
    addPopup(result);
    results().paceResultAd(result);
}

void DatePlay::afterResult() {
    // The size is made signed before 1 is taken off: an empty list gives -1 and ends the date,
    // where an unsigned size would wrap to a huge number. With three questions, indexes 0 and 1
    // lead to the next one and index 2 to the verdict.
    if (questionIndex < static_cast<int32_t>(stageData.dateSections.size()) - 1) {
        nextIllust();
    } else {
        finishDate();
    }
}

void DatePlay::finishDate() {
    // Reaching the score exactly is enough: with a clearScore of 10, a total of 10 passes and 9
    // misses.
    const bool passed = totalScore >= stageData.clearScore;
    // The branching date's total decides which of its two endings the verdict opens.
    results().setOpens(ProgressRules::sectionAfter(stageData, 1, passed));
    if (passed) {
        openClear();
    } else {
        openMiss();
    }
}

// Everything in the profile hangs below the shade, so removing that one node closes all of it.
void DatePlay::openProfile() {
    const Size area = background->getContentSize();
    Sprite* shade = PopupSupport::createSprite(context_, "moji/black.png");
    shade->setPosition(area.width * 0.5f, area.height * 0.5f);
    Sprite* chara =
        PopupSupport::createSprite(context_, UtilString::format("date/%d.png", stageData.charaId));
    chara->setPosition(area.width * 0.5f, area.height * 0.5f + 220.0f);
    shade->addChild(chara);
    Sprite* frame = PopupSupport::createSprite(context_, "date/word_frame.png");
    frame->setPosition(area.width * 0.5f, area.height * 0.5f);
    shade->addChild(frame);

    const Size box = frame->getContentSize();
    Label* title = createTextLabel(context_.localize(),
                                   UtilString::format("%s (%d歳)", stageData.stageName, stageData.age), 30.0f,
                                   box.width - 20.0f, kInk, TextHAlignment::CENTER, kMiddle);
    title->setPosition(box.width * 0.5f, box.height * 0.5f + 75.0f);
    frame->addChild(title);
    Label* profile =
        createTextLabel(context_.localize(), context_.stageManager().getCharaText(stageData.charaId), 25.0f,
                        box.width - 60.0f, kInk, TextHAlignment::LEFT, kMiddleTop);
    // Starts 25 below the middle of the title and grows downwards, because its anchor is the top
    // edge.
    profile->setPosition(box.width * 0.5f, box.height * 0.5f + 50.0f);
    frame->addChild(profile);
    // The button lives inside the shade it removes, so the captured pointer is needed no longer
    // than the shade itself exists.
    Button* close = PopupSupport::createButton(context_, "popup/btn_close.png", [shade] { shade->removeFromParent(); });
    close->setPosition(box.width * 0.5f, box.height * 0.5f - 180.0f);
    frame->addChild(close);
    PopupSupport::declareKeys(shade, close, close);

    // Attached last, when the profile is complete.
    background->addChild(shade);
}

std::vector<Button*> DatePlay::reviewLockedButtons() const { return {backButton, configButton}; }

}  // namespace game
