// The word-puzzle scene driven headless: slots and tiles, the confirm step, the check, the
// reset after a retry, progress, screen names and the stored play times.

#include "game/play/MojiPlay.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/platform/SettingsStore.h"
#include "engine/scene/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/config/AppInfo.h"
#include "game/content/GameManager.h"
#include "game/content/StageManager.h"
#include "game/hints/HintDialogLayer.h"
#include "game/platform/NativeManager.h"
#include "game/play/QuestionLayer.h"
#include "game/results/ClearLayer.h"
#include "game/results/MissLayer.h"
#include "game/results/NextLayer.h"
#include "game/results/RetryLayer.h"
#include "support/ContentDocument.h"
#include "support/GameFixture.h"
#include "support/NodeSearch.h"
#include "support/TestPng.h"

namespace vornik::test {
using namespace ::game;
namespace {

using engine::Director;

// A word stage with the given word and tiles, followed by nothing (stage 4 does not exist).
std::string wordDocument(const std::string& word, const std::vector<std::string>& letters) {
    return ContentDocument()
        .word({.stageId = 3, .stageName = "くだもの", .answer = "こたえ", .answerImg = "word.png", .word = word,
               .tiles = letters})
        .json();
}

class MojiPlayTest : public GameTest {
protected:
    MojiPlayTest() {
        useDemoStrings();
        // Plain pictures of the test's own as the word's illustration and its answer picture.
        writePicture("illust/word.png", makePng(300, 300));
        // Both pictures have the same file name, so the folder in the path is what tells the
        // answer picture from the illustration when the next popup is searched for it.
        writePicture("answer/word.png", makePng(300, 300));
        keepAdsAndPromptsAway();
        checkAdsEveryFrame();
    }

    // Opens the stage and closes the question popup that briefs the player.
    MojiPlay* start(const std::string& word, const std::vector<std::string>& letters) {
        installDocument(wordDocument(word, letters));
        showScene([this] { return MojiPlay::createScene(context(), 3); });
        auto* question = dynamic_cast<QuestionLayer*>(findByClass("QuestionLayer"));
        if (question) tapNode(buttonWithImage(question, "popup/btn_close.png"));
        advanceFrames(1);
        return dynamic_cast<MojiPlay*>(findByClass("MojiPlay"));
    }

    // Submits the filled slots as a miss and closes the miss popup; the retry popup, or
    // nullptr when it did not open.
    RetryLayer* missIntoRetry(MojiPlay* scene) {
        tapNode(okButton(scene));
        auto* miss = dynamic_cast<MissLayer*>(findByClass("MissLayer"));
        if (miss == nullptr) return nullptr;
        tapButton(miss, "result/miss/btn_close.png");
        return dynamic_cast<RetryLayer*>(findByClass("RetryLayer"));
    }

    void tapTile(MojiPlay* scene, size_t k) { tapNode(scene->getLetterTiles().at(k).button); }
    void tapSlot(MojiPlay* scene, size_t j) { tapNode(scene->getAnswerSlots().at(j).button); }

    // The letters the slots show, left to right ("_" for an empty slot).
    static std::string slotText(const MojiPlay* scene) {
        // A slot without a letter has a null label. Its underscore keeps the positions readable:
        // "_んご" says that the first slot is the empty one.
        std::string text;
        for (const auto& slot : scene->getAnswerSlots()) text += slot.label ? slot.label->getString() : "_";
        return text;
    }

    static engine::Button* okButton(MojiPlay* scene) { return buttonWithImage(scene, "moji/btn_ok.png"); }
    static engine::Button* cancelButton(MojiPlay* scene) { return buttonWithImage(scene, "moji/btn_cancel.png"); }

    // Whether the confirm step shows: the ok and cancel buttons over the black shade.
    static bool confirmShown(MojiPlay* scene) {
        const engine::Node* shade = withImage(scene, "moji/black.png");
        const engine::Node* ok = okButton(scene);
        const engine::Node* cancel = cancelButton(scene);
        if (!shade || !ok || !cancel) {
            ADD_FAILURE() << "the confirm step is missing a node";
            return false;
        }
        const bool shown = ok->isVisible();
        EXPECT_EQ(shade->isVisible(), shown);
        EXPECT_EQ(cancel->isVisible(), shown);
        return shown;
    }

    std::vector<std::string> screens() const { return host.screens(); }
};

TEST_F(MojiPlayTest, CountsCharactersOfUtf8AndBrokenText) {
    struct Case {
        const char* word;
        int letters;
    };
    // The mixed word has one-, two- and four-byte characters, seven bytes that count as three. The
    // last literal is written in two pieces because a hex escape takes in following hex digits,
    // and "a" is one of them.
    const Case cases[] = {
        {"", 0},          {"a", 1},         {"りんご", 3},      {"aé😀", 3},
        {"\x80\xBF", 2},  // stray continuation bytes count one each
        {"\xE3\x81", 1},  // a character cut short by the end counts once
        {"\xFF" "a", 2},  // a byte that starts nothing counts alone
    };
    for (const Case& c : cases) EXPECT_EQ(MojiPlay::countLetters(c.word), c.letters) << c.word;
}

TEST_F(MojiPlayTest, LaysOutOneSlotPerCharacterCentredAndTilesInTwoRows) {
    struct Case {
        std::string word;
        std::vector<float> slotX;
    };
    // Slots stand 83.333 apart around the screen's middle at x = 320. One slot sits on 320; three
    // sit on about 236.667, 320 and 403.333.
    const Case cases[] = {
        {"り", {320.0f}},
        {"りんご", {320.0f - 83.333f, 320.0f, 320.0f + 83.333f}},
    };
    // Nine letters are enough to overflow the first row, which holds seven tiles, and to leave two
    // for the second.
    const std::vector<std::string> letters{"り", "ん", "ご", "か", "さ", "な", "い", "す", "ね"};
    for (const Case& c : cases) {
        MojiPlay* scene = start(c.word, letters);
        ASSERT_NE(scene, nullptr);
        const auto& slots = scene->getAnswerSlots();
        ASSERT_EQ(slots.size(), c.slotX.size()) << c.word;
        for (size_t j = 0; j < slots.size(); ++j) {
            EXPECT_NEAR(slots[j].button->getPosition().x, c.slotX[j], 0.01f);
            EXPECT_FLOAT_EQ(slots[j].button->getPosition().y, 568.0f - 230.0f);
            // The tag carries the slot's index, counted from the left.
            EXPECT_EQ(slots[j].button->getTag(), static_cast<int>(j));
        }
        const auto& tiles = scene->getLetterTiles();
        ASSERT_EQ(tiles.size(), letters.size());
        // The seventh tile ends the first row: 70 + 6 * 83.333 is about 570, as far from the right
        // edge of a 640 wide screen as the first tile is from the left. The tolerance covers the
        // rounded spacing.
        EXPECT_NEAR(tiles[6].button->getPosition().x, 320.0f - 250.0f + 6 * 83.333f, 0.01f);
        EXPECT_FLOAT_EQ(tiles[6].button->getPosition().y, 568.0f - 330.0f);
        // The eighth tile starts again at x = 70, in a row 80 below the first one (y 158 against
        // 238).
        EXPECT_FLOAT_EQ(tiles[7].button->getPosition().x, 70.0f);
        EXPECT_FLOAT_EQ(tiles[7].button->getPosition().y, 568.0f - 410.0f);
        EXPECT_EQ(tiles[8].label->getString(), "ね");
        EXPECT_FALSE(confirmShown(scene));
        EXPECT_EQ(screens().front(), "ステージ3_1");
    }
}

TEST_F(MojiPlayTest, TilesFillSlotsLeftToRightAndFullSlotsIgnoreTiles) {
    MojiPlay* scene = start("りんご", {"ご", "ん", "り", "か"});
    ASSERT_NE(scene, nullptr);
    // Opening the scene and closing the question may already have made sounds, so sounds are
    // counted from here. The two placed tiles add one each, and the repeated tap on a hidden tile
    // adds none.
    const size_t soundsBefore = effects().size();
    tapTile(scene, 2);
    tapTile(scene, 1);
    EXPECT_EQ(slotText(scene), "りん_");
    EXPECT_FALSE(scene->getLetterTiles()[2].button->isVisible());
    EXPECT_FALSE(confirmShown(scene));
    tapTile(scene, 2);  // already placed: nothing, not even a sound
    EXPECT_EQ(effects().size(), soundsBefore + 2);

    tapTile(scene, 0);
    EXPECT_EQ(slotText(scene), "りんご");
    EXPECT_TRUE(confirmShown(scene));
    tapTile(scene, 3);  // every slot is full: the tile stays and the confirm step stays up
    EXPECT_EQ(slotText(scene), "りんご");
    EXPECT_TRUE(scene->getLetterTiles()[3].active);
    EXPECT_TRUE(scene->getLetterTiles()[3].button->isVisible());
    EXPECT_TRUE(confirmShown(scene));
}

// With a single slot, the first letter placed is also the last one needed, so the confirm step
// must come at once, although a tile is left over.
TEST_F(MojiPlayTest, OneLetterWordShowsConfirmAfterOneTile) {
    MojiPlay* scene = start("り", {"か", "り"});
    ASSERT_NE(scene, nullptr);
    tapTile(scene, 1);
    EXPECT_EQ(slotText(scene), "り");
    EXPECT_TRUE(confirmShown(scene));
}

TEST_F(MojiPlayTest, SlotTapsAndCancelGiveLettersBack) {
    MojiPlay* scene = start("りんご", {"り", "ん", "ご", "か"});
    ASSERT_NE(scene, nullptr);
    const size_t soundsBefore = effects().size();
    tapSlot(scene, 1);  // empty: the tap sound and nothing else
    ASSERT_EQ(effects().size(), soundsBefore + 1);
    EXPECT_EQ(effects().back(), "tap.mp3");
    EXPECT_EQ(slotText(scene), "___");

    tapTile(scene, 0);
    tapTile(scene, 1);
    tapTile(scene, 2);
    tapSlot(scene, 0);  // takes back the first letter; its tile returns
    EXPECT_EQ(slotText(scene), "_んご");
    EXPECT_TRUE(scene->getLetterTiles()[0].button->isVisible());
    EXPECT_FALSE(confirmShown(scene));

    tapTile(scene, 3);  // fills the first empty slot, the last one filled
    EXPECT_EQ(slotText(scene), "かんご");
    ASSERT_TRUE(confirmShown(scene));
    tapNode(cancelButton(scene));  // always the rightmost letter
    EXPECT_EQ(slotText(scene), "かん_");
    EXPECT_TRUE(scene->getLetterTiles()[2].active);
    EXPECT_TRUE(scene->getLetterTiles()[2].button->isVisible());
    EXPECT_FALSE(confirmShown(scene));
}

TEST_F(MojiPlayTest, SubmittedLettersAreComparedAsOneConcatenation) {
    struct Case {
        const char* name;
        std::string word;
        std::vector<std::string> letters;
        std::vector<size_t> taps;
        bool clears;
    };
    const Case cases[] = {
        {"right order", "りんご", {"ご", "り", "ん"}, {1, 2, 0}, true},
        {"right tiles, wrong order", "りんご", {"ご", "り", "ん"}, {2, 1, 0}, false},
        {"same text on two tiles", "ねね", {"ね", "こ", "ね"}, {2, 0}, true},
        {"stray bytes spelled by their own tiles", "\x80\x81", {"\x81", "\x80"}, {1, 0}, true},
        // Bytes that are not UTF-8 read as U+FFFD, one each: the two tiles are then the same text.
        {"stray bytes in the other order", "\x80\x81", {"\x81", "\x80"}, {0, 1}, true},
    };
    for (const Case& c : cases) {
        host.clear();
        MojiPlay* scene = start(c.word, c.letters);
        ASSERT_NE(scene, nullptr) << c.name;
        for (size_t k : c.taps) tapTile(scene, k);
        ASSERT_TRUE(okButton(scene)->isVisible()) << c.name;
        EXPECT_EQ(scene->ansChack(), c.clears) << c.name;
        tapNode(okButton(scene));
        EXPECT_EQ(findByClass("ClearLayer") != nullptr, c.clears) << c.name;
        EXPECT_EQ(findByClass("MissLayer") != nullptr, !c.clears) << c.name;
        EXPECT_EQ(screens().back(), c.clears ? "正解3_1" : "不正解3_0") << c.name;
    }
}

TEST_F(MojiPlayTest, RetryTakesEveryLetterBackWithoutBriefingAgain) {
    MojiPlay* scene = start("りん", {"ん", "り"});
    ASSERT_NE(scene, nullptr);
    tapTile(scene, 0);
    tapTile(scene, 1);
    RetryLayer* retry = missIntoRetry(scene);
    ASSERT_NE(retry, nullptr);
    tapButton(retry, "result/retry/btn_again.png");
    advanceFrames(1);

    EXPECT_EQ(slotText(scene), "__");
    for (const auto& tile : scene->getLetterTiles()) {
        EXPECT_TRUE(tile.active);
        EXPECT_TRUE(tile.button->isVisible());
        EXPECT_TRUE(tile.label->isVisible());
    }
    EXPECT_FALSE(confirmShown(scene));
    EXPECT_EQ(findByClass("QuestionLayer"), nullptr);
    EXPECT_EQ(placesOf("hideRectangle").back(), NativeManager::Retry);
}

TEST_F(MojiPlayTest, AnswerRevealReportsSectionZeroAndClears) {
    MojiPlay* scene = start("り", {"か", "り"});
    ASSERT_NE(scene, nullptr);
    tapTile(scene, 0);
    RetryLayer* retry = missIntoRetry(scene);
    ASSERT_NE(retry, nullptr);
    // A player who has entered the LINE keyword before sees the answer at once.
    context().appInfo().useLineAt = true;
    engine::SettingsStore::getInstance()->setBoolForKey(RetryLayer::kAnswerKeyInputedKey, true);
    tapButton(retry, "result/retry/btn_answer.png");
    advanceFrames(2);
    EXPECT_EQ(findByClass("RetryLayer"), nullptr);
    ASSERT_NE(findByClass("ClearLayer"), nullptr);
    const auto names = screens();
    EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()),
              (std::vector<std::string>{"答えを見る3_0", "正解3_1"}));
}

TEST_F(MojiPlayTest, NextPopupShowsTheStageAnswerAndLeavesForTheNextStage) {
    context().appInfo().trapCount = 3;
    MojiPlay* scene = start("り", {"り"});
    ASSERT_NE(scene, nullptr);
    tapTile(scene, 0);
    tapNode(okButton(scene));
    ASSERT_TRUE(scene->getMeter().isMeasuring());
    advance(0.5f);
    auto* clear = dynamic_cast<ClearLayer*>(findByClass("ClearLayer"));
    ASSERT_NE(clear, nullptr);
    tapButton(clear, "result/clear/btn_close.png");
    // The word scene keeps sixteen decimals of the dismissal time, counted in game time.
    EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey("arr_time_measurement", ""), "0.5000000000000000");

    auto* next = dynamic_cast<NextLayer*>(findByClass("NextLayer"));
    ASSERT_NE(next, nullptr);
    EXPECT_NE(dump().find("こたえ"), std::string::npos);
    EXPECT_NE(withImage(next, "answer/word.png"), nullptr);
    tapButton(next, "result/next/btn_next.png");
    advance(1.2f);
    // Stage 4 has no playable record: its story text takes the word scene's place.
    EXPECT_EQ(findByClass("MojiPlay"), nullptr);
    EXPECT_NE(findByClass("TextScene"), nullptr);
}

// The review prompt comes with the word scene's start once the configured number of starts is
// reached, with the five-star message, until the player has written a review.
TEST_F(MojiPlayTest, TheReviewPromptComesAtTheConfiguredStart) {
    installDocument(wordDocument("り", {"り"}));
    context().appInfo().reviewCount = 2;
    struct Case {
        bool wroteReview;
        bool prompted;
    };
    const Case cases[] = {{false, false}, {false, true}, {false, false}, {true, false}, {true, false}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i + 1);
        if (cases[i].wroteReview) context().gameManager().haveWriteReview();
        showScene([this] { return MojiPlay::createScene(context(), 3); });
        auto* prompt = findByClass("ReviewDialog");
        EXPECT_EQ(prompt != nullptr, cases[i].prompted);
        if (prompt) {
            EXPECT_NE(dump().find("★5のレビューで応援してね"), std::string::npos);
        }
        Director::getInstance()->popScene();
        advanceFrames(1);
    }
}

TEST_F(MojiPlayTest, HintFlowUsesSectionOne) {
    MojiPlay* scene = start("り", {"り"});
    ASSERT_NE(scene, nullptr);
    tapNode(buttonWithImage(scene, "play/btn_hint.png"));
    auto* dialog = dynamic_cast<HintDialogLayer*>(findByClass("HintDialogLayer"));
    ASSERT_NE(dialog, nullptr);
    tapNode(buttonWithImage(dialog, "popup/btn_hint_see.png"));
    advanceFrames(1);
    EXPECT_EQ(screens().back(), "ボーナスヒント3_1");
    EXPECT_TRUE(context().gameManager().isCheckHint(3, 1));
    EXPECT_NE(findByClass("HintLayer"), nullptr);
}

}  // namespace
}  // namespace vornik::test
