/*
 * Runs a spelling puzzle in which tapped letter tiles move into a row of slots until the row is
 * full and can be confirmed. init prepares the frame and the result policy, then setIllust builds
 * the board once. After that, taps only switch the state held in answerSlots and letterTiles,
 * where a filled slot remembers its tile by index. Confirming compares the spelled text with the
 * stage's word and opens the clear or miss result; a retry resets the same nodes instead of
 * building new ones.
 */
#include "game/play/MojiPlay.h"

#include "engine/action/Action.h"
#include "engine/scene/Button.h"
#include "engine/scene/KeyFocus.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/content/ProgressRules.h"
#include "game/context/GameContext.h"
#include "game/platform/NativeManager.h"
#include "game/sound/SoundManager.h"
#include "game/text/Localize.h"
#include "game/text/UtilString.h"
#include "game/text/Utility.h"
#include "game/ui/Layout.h"
#include "game/ui/PopupSupport.h"

namespace game {

using namespace engine;

namespace {

// Seven tiles at this pitch span 6 x 83.333, about 500 points, which is why a tile row starts 250
// left of the centre.
constexpr float kSlotPitch = 83.333f;
constexpr float kSlotHalfPitch = 41.6665f;
constexpr size_t kTilesPerRow = 7;
constexpr float kLetterFontSize = 50.0f;

// Bytes a UTF-8 character starting with `lead` occupies; 1 for a byte that cannot start one.
size_t sequenceLength(unsigned char lead) {
    // 0xC0 and 0xC1 are left out because they start no valid character; they and stray
    // continuation bytes fall through to 1. A lead byte of 0xE3, common in Japanese kana, gives 3.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    return 1;
}

}  // namespace

MojiPlay::MojiPlay(GameContext& context)
    : PlaySceneFrame(context, PlayTimeMeter::EntryFormat::SixteenDecimals) {}

Scene* MojiPlay::createScene(GameContext& context, int stage) {
    Scene* scene = Scene::create();
    // If the layer cannot be built, the caller still gets a scene, just an empty one.
    if (MojiPlay* layer = create(context, stage)) scene->addChild(layer);
    return scene;
}

MojiPlay* MojiPlay::create(GameContext& context, int stage) {
    return initNode(new MojiPlay(context), stage);
}

bool MojiPlay::init(int stage) {
    // Comes first because the board is attached to the background, which the frame has to provide.
    if (!initFrame(stage, "moji/bg.png")) return false;
    ResultFlow::Policy policy;
    policy.goOn = [this](const StageSection& next) { openStage(next.stageId); };
    // A retry stays in this scene and only clears the row, while going on opens the next stage by
    // its id.
    policy.again = [this] { initIllust(); };
    results().setPolicy(std::move(policy));
    setIllust(stage, false);
    markFirstPlay();
    return true;
}

int MojiPlay::countLetters(const std::string& word) {
    int count = 0;
    // Steps from lead byte to lead byte: six bytes holding two kana are visited at 0 and 3, giving
    // 2. A truncated last character pushes the position past the end, which simply ends the loop.
    for (size_t at = 0; at < word.size(); at += sequenceLength(static_cast<unsigned char>(word[at]))) {
        ++count;
    }
    return count;
}

// Adds nodes and appends to both vectors without clearing them, so it must run only once per
// scene; initIllust is the way to start over.
void MojiPlay::setIllust(int stage, bool retry) {
    context_.nativeManager().sendScreen(UtilString::format("ステージ%d_%d", stage, 1));
    stageData = context_.stageManager().getStageData(stage);
    // The word puzzle is one section; its miss and answer reveal report section 0.
    results().setRound({.stageId = stageData.stageId,
                        .groupId = stageData.groupId,
                        .sectionId = 1,
                        .reportedSection = 0,
                        .opens = ProgressRules::sectionAfter(stageData, 1),
                        .answer = answerRecord(),
                        .answerCacheFile = {}});
    const Size area = background->getContentSize();

    auto* illust =
        Sprite::create(UtilString::format(context_.localize().getImagePath("illust/%s"), stageData.illust));
    // A missing picture is replaced by a blank sprite, so the puzzle can still be played.
    if (!illust) illust = Sprite::create();
    illust->setPosition(area.width * 0.5f, area.height * 0.5f + 150.0f);
    background->addChild(illust);

    Sprite* backdrop = PopupSupport::createSprite(context_, "moji/bg_choice.png");
    backdrop->setPosition(area.width * 0.5f, area.height * 0.5f - 230.0f);
    background->addChild(backdrop);

    addSlots(area);
    addTiles(area);
    // Added after the slots and tiles so that the shade and its two buttons are drawn over them.
    addConfirmStep(area);

    openQuestion(!retry);
    checkReviewPrompt();
    openText(!retry);
}

void MojiPlay::addSlots(const Size& area) {
    const int count = countLetters(stageData.word);
    for (int j = 0; j < count; ++j) {
        // The handler captures an index, not a pointer to the entry, because push_back may move
        // the entries while the row grows.
        const size_t index = answerSlots.size();
        Button* slot = PopupSupport::createButton(context_, "moji/bg_answer.png",
                                                  [this, index] { slotReleased(index); });
        slot->setTag(j);
        // Centres the row for any length: three slots sit at -83.333, 0 and +83.333 from the
        // middle.
        slot->setPosition(area.width * 0.5f - kSlotHalfPitch * static_cast<float>(count - 1) + kSlotPitch * static_cast<float>(j),
                          area.height * 0.5f - 230.0f);
        background->addChild(slot);
        answerSlots.push_back(WordData{false, 0, slot, nullptr, {}});
    }
}

void MojiPlay::addTiles(const Size& area) {
    for (size_t k = 0; k < stageData.letters.size(); ++k) {
        // Silent because tileReleased plays the tap sound itself, and only for a tile that can
        // still be placed.
        Button* tile = PopupSupport::createButton(
            context_, "moji/bg_answer.png", [this, k] { tileReleased(k); }, PopupSupport::Sound::Silent);
        tile->setTag(static_cast<int>(k));
        const bool firstRow = k < kTilesPerRow;
        // From the eighth tile on, the second row is used: k = 9 becomes column 2. There is no
        // third row, so further tiles would keep extending the second one to the right.
        const float column = static_cast<float>(firstRow ? k : k - kTilesPerRow);
        tile->setPosition(area.width * 0.5f - 250.0f + kSlotPitch * column,
                          area.height * 0.5f - (firstRow ? 330.0f : 410.0f));
        Label* label = createLetterLabel(stageData.letters[k]);
        label->setPosition(centreOf(tile));
        tile->addChild(label);
        background->addChild(tile);
        letterTiles.push_back(WordData{true, 0, tile, label, {}});
    }
}

void MojiPlay::addConfirmStep(const Size& area) {
    shade = PopupSupport::createSprite(context_, "moji/black.png");
    shade->setPosition(area.width * 0.5f, area.height * 0.5f - 845.0f);
    background->addChild(shade);
    okButton = PopupSupport::createButton(
        context_, "moji/btn_ok.png", [this] { submit(); }, PopupSupport::Sound::Silent);
    // At -370 the buttons sit between the tile rows at -330 and -410, taking the tiles' place once
    // the row is full.
    okButton->setPosition(area.width * 0.5f + 130.0f, area.height * 0.5f - 370.0f);
    background->addChild(okButton);
    cancelButton = PopupSupport::createButton(
        context_, "moji/btn_cancel.png", [this] { takeBack(); }, PopupSupport::Sound::Silent);
    cancelButton->setPosition(area.width * 0.5f - 130.0f, area.height * 0.5f - 370.0f);
    background->addChild(cancelButton);
    if (engine::KeyFocus* keys = screenKeys()) keys->setDefaultButton(okButton);
    showConfirmStep(false);
}

Label* MojiPlay::createLetterLabel(const std::string& text) const {
    Label* label = Utility::createCustomLabel(context_.localize(), text, kLetterFontSize,
                                              background->getContentSize().width - 100.0f, Color4B::WHITE);
    label->setHorizontalAlignment(TextHAlignment::CENTER);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    return label;
}

void MojiPlay::slotReleased(size_t index) {
    if (!answerSlots[index].active) return;
    emptySlot(index);
    // Any emptied slot leaves the row incomplete, so there is nothing to confirm.
    showConfirmStep(false);
}

void MojiPlay::tileReleased(size_t index) {
    WordData& tile = letterTiles[index];
    if (!tile.active) return;
    context_.soundManager().playSe(SoundManager::Tap);
    // The letter goes to the leftmost free slot, so a gap made by tapping a middle slot is filled
    // before the end of the row. With no free slot the tile stays where it is.
    for (WordData& slot : answerSlots) {
        if (slot.active) continue;
        slot.active = true;
        slot.tileIndex = static_cast<int32_t>(index);
        // The slot gets a label of its own; the tile's label is only hidden, ready to be shown
        // when the letter returns.
        slot.label = createLetterLabel(stageData.letters[index]);
        slot.label->setPosition(centreOf(slot.button));
        slot.button->addChild(slot.label);
        tile.button->setVisible(false);
        tile.label->setVisible(false);
        tile.active = false;
        break;
    }
    if (allSlotsFilled()) showConfirmStep(true);
}

void MojiPlay::submit() {
    if (ansChack()) {
        openClear();
    } else {
        openMiss();
    }
}

void MojiPlay::takeBack() {
    // Cancelling gives back just the last letter, which reopens the row and keeps the rest of the
    // spelling.
    if (!answerSlots.empty() && answerSlots.back().active) emptySlot(answerSlots.size() - 1);
    showConfirmStep(false);
}

// Call only for a filled slot: tileIndex is not reset on emptying, so an empty slot would release
// its former tile, or tile 0 if it was never filled.
void MojiPlay::emptySlot(size_t index) {
    WordData& slot = answerSlots[index];
    slot.active = false;
    if (slot.label) {
        slot.label->removeFromParent();
        // The scene graph owns the label, so the pointer must not outlive its removal.
        slot.label = nullptr;
    }
    WordData& tile = letterTiles[static_cast<size_t>(slot.tileIndex)];
    tile.button->setVisible(true);
    tile.label->setVisible(true);
    tile.active = true;
}

void MojiPlay::initIllust() {
    showConfirmStep(false);
    // No slot needs to look up its tile here, since the second loop frees every tile anyway.
    for (WordData& slot : answerSlots) {
        slot.active = false;
        if (slot.label) {
            slot.label->removeFromParent();
            slot.label = nullptr;
        }
    }
    for (WordData& tile : letterTiles) {
        tile.active = true;
        tile.button->setVisible(true);
        tile.label->setVisible(true);
    }
}

// Expects a full row, as it ignores the active flags and would read an old tileIndex from an empty
// slot. Text is compared rather than tile numbers, so two tiles with the same letter are
// interchangeable.
bool MojiPlay::ansChack() const {
    std::string spelled;
    for (const WordData& slot : answerSlots) spelled += stageData.letters[static_cast<size_t>(slot.tileIndex)];
    return spelled == stageData.word;
}

void MojiPlay::showConfirmStep(bool shown) {
    shade->setVisible(shown);
    okButton->setVisible(shown);
    cancelButton->setVisible(shown);
}

// A row without slots counts as filled.
bool MojiPlay::allSlotsFilled() const {
    for (const WordData& slot : answerSlots) {
        if (!slot.active) return false;
    }
    return true;
}

// Reads stageData, so setIllust must have loaded the stage before asking for it.
StageManager::SectionData MojiPlay::answerRecord() const {
    StageManager::SectionData record;
    record.answer = stageData.answer;
    record.answerImage = stageData.answerImg;
    return record;
}

std::string MojiPlay::shareText(ShareKind kind) const {
    // The word puzzle has no section: its section name is the blank record's, empty, so
    // the two-name share texts stay well formed.
    if (kind == ShareKind::Clear) {
        return UtilString::format(context_.localize().getString("share_text_clear"),
                                  context_.stageManager().getData(stageData.stageId).stageName,
                                  std::string());
    }
    // A miss uses the name already loaded in stageData; kinds other than clear and miss share the
    // miss wording but look the name up by stage id.
    const std::string stageName = kind == ShareKind::Miss
                                      ? stageData.stageName
                                      : context_.stageManager().getData(stageData.stageId).stageName;
    return UtilString::format(context_.localize().getString("share_text_miss"), stageName, std::string());
}

}  // namespace game
