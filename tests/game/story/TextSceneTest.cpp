/*
 * Checks the full-screen story scene: splitting text into pages, the typewriter, tapping through,
 * and what finishing a story writes and opens. Tests install story records first, open a stage
 * with openStory(), then move time with advance() and tap. A tap completes a page that is still
 * typing, turns one that is done, and on the last page records the stage and starts a scene
 * change. Statuses can be read right after that tap, but the new main scene has to be read after
 * settle().
 */
#include <gtest/gtest.h>

#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/app/ShellTest.h"
#include "game/story/StoryPager.h"
#include "game/story/TextScene.h"
#include "support/LayoutRelations.h"
#include "support/NodeSearch.h"

namespace vornik::test {
using namespace ::game;
namespace {

class TextSceneTest : public ShellTest {
protected:
    TextScene* openStory(int stageId) {
        engine::Director::getInstance()->runWithScene(TextScene::createScene(context(), stageId));
        advanceFrames(1);
        return mainNode<TextScene>();
    }
    /// Taps the page; the scene that was tapped is gone from the screen once a change settles.
    void tapPage() { tap({320, 568}); }
    // The placeholder keeps a missing label distinct from a label with empty text, which is a
    // valid page here.
    static std::string pageText(TextScene* scene) {
        engine::Label* page = onlyLabel(scene);
        return page ? page->getString() : "(no page)";
    }
};

// A comma at the end adds no empty page, so "a," gives one page, yet a leading or doubled comma
// does. Empty text still gives one empty page. Spaces and line breaks are kept, so removing the
// break is left to the pager.
TEST_F(TextSceneTest, SplitKeepsEmptyPiecesButNothingAfterATrailingComma) {
    const struct {
        const char* text;
        std::vector<std::string> pages;
    } cases[] = {
        {"one page", {"one page"}}, {"", {""}},    {",word", {"", "word"}},
        {"a,,b", {"a", "", "b"}},   {"a,", {"a"}}, {" a , b", {" a ", " b"}},
        {"a,\nb", {"a", "\nb"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextScene::split(c.text, ','), c.pages) << c.text;
    }
}

TEST_F(TextSceneTest, TypewriterShowsALetterEverySixHundredthsAndATapCompletesThenLeaves) {
    install({story(5, "five", "あいうえ"), story(6, "six", "next")});
    TextScene* scene = openStory(5);
    EXPECT_EQ(host.screens(), std::vector<std::string>{"ステージ5"});
    const StoryPager& pager = scene->getPager();
    ASSERT_NE(pager.getPicture(), nullptr);
    EXPECT_EQ(pager.getPicture()->getFileName(), "image/text/story_01.png");
    engine::Label* label = onlyLabel(scene);
    ASSERT_NE(label, nullptr);
    // The label holds the complete text from the start; typing only raises the opacity of its
    // letters one after another.
    EXPECT_EQ(label->getString(), "あいうえ");
    EXPECT_EQ(label->getParent(), pager.getPicture());
    EXPECT_TRUE(liesInside(label, pager.getPicture()));
    EXPECT_TRUE(centredAcross(label, pager.getPicture()));
    EXPECT_FLOAT_EQ(label->getFontSize(), 40.0f);
    EXPECT_TRUE(pager.isTyping());
    EXPECT_EQ(label->getLetterOpacity(0), 255);  // letter 0 comes at once
    EXPECT_EQ(label->getLetterOpacity(1), 0);
    // Letter 1 is due at 0.06 s and letter 2 at 0.12 s, so 0.07 s on top of the opening frame
    // lands between them.
    advance(0.07f);
    EXPECT_EQ(label->getLetterOpacity(1), 255);
    EXPECT_EQ(label->getLetterOpacity(2), 0);

    tapPage();
    EXPECT_FALSE(pager.isTyping());
    EXPECT_EQ(pager.getPageIndex(), 0);
    // Looks the label up again, because completing the page replaces it and the earlier pointer
    // must not be used any more.
    engine::Label* completed = onlyLabel(scene);  // the page shown whole, on a label of its own
    ASSERT_NE(completed, nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(completed->getLetterOpacity(i), 255) << i;
    EXPECT_EQ(effects(), std::vector<std::string>{"tap.mp3"});
    // Completing the page records nothing yet; the status changes with the tap that leaves the
    // last page.
    EXPECT_EQ(status(5), StageManager::Locked);

    tapPage();
    // Both statuses are written during the tap itself, before the scene change settles: the
    // finished stage becomes Cleared and the locked next one Playable.
    EXPECT_EQ(status(5), StageManager::Cleared);
    EXPECT_EQ(status(6), StageManager::Playable);
    settle();
    ASSERT_EQ(mainClass(), "TextScene");
    EXPECT_EQ(mainNode<TextScene>()->getStageId(), 6);
    EXPECT_EQ(sceneCount(), 2u);
}

TEST_F(TextSceneTest, TypingEndsWithTheSecondToLastLetter) {
    install({story(1, "one", "abc")});
    TextScene* scene = openStory(1);  // one frame in
    // The opening frame counts towards the typing time. The two advances add up to 0.05 s, so it
    // takes that frame to get past 0.06 s.
    advance(0.03f);
    EXPECT_TRUE(scene->getPager().isTyping());
    advance(0.02f);  // letter 1 of 3 shows at 0.06 s
    EXPECT_FALSE(scene->getPager().isTyping());
    // Typing is reported as over when letter 1 of "abc" appears, while letter 2 is still
    // transparent. A tap from this moment on therefore acts on a finished page.
    EXPECT_EQ(onlyLabel(scene)->getLetterOpacity(2), 0);
}

TEST_F(TextSceneTest, CommaPagesIncludingAnEmptyFirstPageTurnWithTheLineBreakRemoved) {
    // Splits into "", "word" and "\nlast line". The pager drops the break from the last piece,
    // both on the label and in getPages().
    install({story(1, "one", ",word,\nlast line")});
    TextScene* scene = openStory(1);
    EXPECT_EQ(pageText(scene), "");
    tapPage();  // the empty page counts as typed until tapped
    EXPECT_EQ(pageText(scene), "");
    // The empty first page takes two taps: the first completes it and leaves it in place, the
    // second turns to "word".
    tapPage();
    EXPECT_EQ(scene->getPager().getPageIndex(), 1);
    EXPECT_EQ(pageText(scene), "word");
    EXPECT_TRUE(scene->getPager().isTyping());
    // Long enough for "word" to finish, as its second to last letter is due at 3 - 1 = 2 steps, or
    // 0.12 s. A single tap then turns the page; any earlier it would just complete the typing.
    advance(0.2f);
    tapPage();
    EXPECT_EQ(pageText(scene), "last line");
    EXPECT_EQ(scene->getPager().getPages().back(), "last line");
    advance(1.0f);
    tapPage();
    EXPECT_EQ(status(1), StageManager::Cleared);
}

TEST_F(TextSceneTest, LeavingAStoryKeepsAClearedNextStageCleared) {
    install({story(5, "five", "x"), story(6, "six", "y")});
    setStatus(6, StageManager::Cleared);
    openStory(5);
    // One tap is enough, since a page of a single letter has nothing left to type. Stage 6 was
    // already Cleared and must not drop back to Playable.
    tapPage();
    EXPECT_EQ(status(5), StageManager::Cleared);
    EXPECT_EQ(status(6), StageManager::Cleared);
}

TEST_F(TextSceneTest, EndingsGoToStageSelectionAndTheTitleWithoutTouchingLaterStages) {
    const struct {
        int stage;
        const char* leadsTo;
        float readFrom;  // ending 29 plays its animation first
    } cases[] = {{29, "StageSelect", 1.3f}, {30, "Top", 0.1f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        // Story 31 is installed so that a stage exists beyond both endings, which a wrong advance
        // could unlock.
        install({story(29, "29", "a"), story(30, "30", "b"), story(31, "31", "c")});
        openStory(c.stage);
        advance(c.readFrom);
        tapPage();
        EXPECT_EQ(status(c.stage), StageManager::Cleared);
        settle();
        EXPECT_EQ(mainClass(), c.leadsTo);
        EXPECT_EQ(sceneCount(), 1u);
        // Ending 29 checks stages 30 and 31, ending 30 just 31. The ordinary rule of making the
        // next stage playable must not apply to either ending.
        for (int later = c.stage + 1; later <= 31; ++later)
            EXPECT_EQ(status(later), StageManager::Locked) << later;
        engine::Director::resetInstance();
    }
}

TEST_F(TextSceneTest, EndingTwentyNinePlaysItsSixFramesBeforeTheFirstLetter) {
    install({story(29, "29", "fin")});
    TextScene* scene = openStory(29);
    auto* ending = withImage<engine::Sprite>(scene, "text/ending2_");
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(ending->getParent(), scene->getPager().getPicture());
    EXPECT_EQ(ending->getPosition(), engine::Vec2(320, 568));
    // The one running action is the frame animation. Until it ends there is neither a label nor a
    // page button, so a tap can't skip ahead.
    EXPECT_EQ(ending->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(onlyLabel(scene), nullptr);
    EXPECT_EQ(buttonWithImage(scene, "play/alpha_bg.png"), nullptr);  // the transparent page button
    // Brackets the end of the animation: nothing at 1.1 s, the page by 1.25 s, each plus the
    // opening frame. The sprite stays on its sixth picture behind the text.
    advance(1.1f);
    EXPECT_EQ(onlyLabel(scene), nullptr);
    advance(0.15f);
    ASSERT_NE(onlyLabel(scene), nullptr);
    EXPECT_EQ(ending->getFileName(), "image/text/ending2_6.png");
    EXPECT_EQ(pageText(scene), "fin");
    EXPECT_NE(buttonWithImage(scene, "play/alpha_bg.png"), nullptr);
}

// Past the last story there is no record: the page is empty and leads back to the list at
// once, writing nothing and opening no further story.
TEST_F(TextSceneTest, StageWithoutAStoryShowsAnEmptyPageAndGoesBackToStageSelection) {
    install({story(1, "one", "a")});
    TextScene* scene = openStory(2);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(pageText(scene), "");
    // One tap leaves here, whereas an empty page belonging to a real story needs a tap to complete
    // it first.
    tapPage();
    settle();
    EXPECT_EQ(mainClass(), "StageSelect");
    EXPECT_EQ(status(2), StageManager::Locked);
    EXPECT_EQ(status(3), StageManager::Locked);
}

// Two touches of one frame on the last page: the first leaves for the next stage, the second
// finds the story on its way out and opens nothing more.
TEST_F(TextSceneTest, TwoTapsInOneFrameOnTheLastPageOpenTheNextStageOnce) {
    // Stage 6 gets a riddle instead of a story, so leaving stage 5 leads to the Play scene.
    install({story(5, "five", "あいうえ")}, {riddle(6)});
    openStory(5);
    tapPage();  // the page is shown whole
    // Forgets the screen reported when stage 5 opened, so the list at the end holds just what the
    // two taps caused. A second opening would show up there as a repeated entry.
    host.clear();
    tapPage();
    tapPage();
    settle();
    ASSERT_EQ(mainClass(), "Play");
    EXPECT_EQ(sceneCount(), 2u);
    EXPECT_EQ(host.screens(), std::vector<std::string>{"ステージ6_1"});
}

}  // namespace
}  // namespace vornik::test
