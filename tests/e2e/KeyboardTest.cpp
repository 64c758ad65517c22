// The keyboard through the vornik executable: Escape leads where each screen's back and each
// popup's close lead, Enter presses the default button, the host's confirmation takes Y and N,
// the wheel scrolls the stage list.

#include "e2e/PlayDriver.h"

namespace e2e {
namespace {

class KeyboardTest : public PlayDriverTest {
protected:
    void atTitle() {
        serveDemo();
        launch();
        run("until scene Top 20");
        run("wait 0.6");
    }
    bool confirmShown() { return countVisible("name=\"confirm\"") > 0; }
    /// The dump line of the key focus shown on the screen, or "".
    std::string focusLine() {
        const std::string tree = dump();
        const size_t at = tree.find("KeyFocus ");
        return at == std::string::npos ? std::string() : tree.substr(at, tree.find('\n', at) - at);
    }
    void key(const std::string& name) {
        run("key " + name);
        run("wait 0.3");
    }
};

TEST_F(KeyboardTest, EscapeOnTheTitleAsksBeforeQuittingAndTheAnswerTakesYAndN) {
    atTitle();
    key("Escape");
    ASSERT_TRUE(confirmShown()) << dump();
    key("n");
    EXPECT_FALSE(confirmShown());
    EXPECT_EQ(mainClass(), "Top");

    // The host's "no" is Escape too; a second Escape then asks again.
    key("Escape");
    key("Escape");
    EXPECT_FALSE(confirmShown());
    EXPECT_EQ(mainClass(), "Top");

    key("Escape");
    ASSERT_TRUE(confirmShown());
    run("key y");
    run("wait 0.2");
    EXPECT_EQ(vornik_->finish(), 0);
}

TEST_F(KeyboardTest, CtrlQQuitsFromAnyScreen) {
    atTitle();
    run("key ctrl+q");
    EXPECT_EQ(vornik_->finish(), 0);
}

TEST_F(KeyboardTest, EnterAndEscapeCloseThePopupsAndLeaveThePlayAndListScreens) {
    serveDemo();
    startAtFirstRiddle();
    // Enter presses the question popup's only button, its close.
    ASSERT_GT(countVisible("QuestionLayer "), 0);
    key("Return");
    EXPECT_EQ(countVisible("QuestionLayer "), 0) << dump();

    // A wrong answer: Escape closes the miss popup, then leaves the retry popup for the list.
    tapIllustration("stage_02.png", 600, 200);
    run("wait 1.6");
    ASSERT_GT(countVisible("image=\"image/result/miss/btn_close.png\""), 0) << dump();
    key("Escape");
    run("until node RetryLayer");
    run("wait 0.6");
    key("Escape");
    run("until scene StageSelect");
    run("wait 0.6");

    // The wheel scrolls the list: away from the player shows its top, towards them its end.
    NodeBox before, after;
    ASSERT_TRUE(findVisible("image=\"image/stage/", before));
    run("wheel 320 500 -3");
    ASSERT_TRUE(findVisible("image=\"image/stage/", after));
    run("wheel 320 500 3");
    NodeBox back;
    ASSERT_TRUE(findVisible("image=\"image/stage/", back));
    EXPECT_NE(after.y, before.y) << dump();
    EXPECT_EQ(back.y, before.y);

    // The list's back leads to the title.
    key("Escape");
    run("until scene Top");
    run("quit");
    EXPECT_EQ(vornik_->finish(), 0);
}

TEST_F(KeyboardTest, TabMovesAVisibleFocusThatEnterPresses) {
    serveDemo();
    startAtFirstRiddle();
    key("Return");  // the question
    // On the play screen Tab walks the header's buttons; Enter presses the focused one.
    bool onSettings = false;
    for (int i = 0; i < 8 && !onSettings; ++i) {
        key("Tab");
        onSettings = focusLine().find("image=\"image/play/btn_config.png\"") != std::string::npos;
    }
    ASSERT_TRUE(onSettings) << dump();
    key("Return");
    EXPECT_GT(countVisible("ConfigLayer "), 0) << dump();
    // The settings popup is in front now: Escape closes it and the play screen stays.
    key("Escape");
    EXPECT_EQ(countVisible("ConfigLayer "), 0);
    EXPECT_EQ(mainClass(), "Play");
    run("quit");
    EXPECT_EQ(vornik_->finish(), 0);
}

// In the keyword dialog, Return ends the typing and presses done; Escape closes the dialog on
// top, then the keyword dialog itself.
TEST_F(KeyboardTest, ReturnSubmitsTheKeywordAndEscapeClosesTheDialogsOneByOne) {
    serveDemo({{"\"use_answer_movie_reward\": 1", "\"use_answer_movie_reward\": 0"}});
    startAtFirstRiddle();
    key("Return");  // the question
    tapIllustration("stage_02.png", 600, 200);
    run("wait 1.6");
    key("Escape");  // the miss popup
    run("until node RetryLayer");
    run("wait 0.6");
    ASSERT_TRUE(tapImage("result/retry/btn_answer.png"));
    ASSERT_TRUE(tapMarker("EditBox "));
    run("type nokeyword");
    key("Return");
    EXPECT_EQ(countVisible("text=\"キーワードが違います。\""), 1) << dump();
    key("Escape");
    EXPECT_EQ(countVisible("text=\"キーワードが違います。\""), 0);
    EXPECT_EQ(countVisible("EditBox "), 1) << "the keyword dialog is still open";
    key("Escape");
    EXPECT_EQ(countVisible("EditBox "), 0);
    EXPECT_EQ(countVisible("RetryLayer "), 1);

    // The right keyword, submitted with Return, shows the answer.
    ASSERT_TRUE(tapImage("result/retry/btn_answer.png"));
    ASSERT_TRUE(tapMarker("EditBox "));
    run("type vornik");
    key("Return");
    EXPECT_NE(setting("AnswerKeyInputed"), "") << settings();
    run("quit");
    EXPECT_EQ(vornik_->finish(), 0);
}

}  // namespace
}  // namespace e2e
