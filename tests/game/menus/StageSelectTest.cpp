/*
 * Drives the stage selection scene with touches, scrolling and scene changes. Tests install
 * stories and set statuses, open the scene and look at the rows the list has built at that moment.
 * A long list builds sprites for the view and a margin around it and shows other stages on them as
 * it scrolls, so rows are found by tag and positions are read again after a move. A tap ends
 * either in a real scene change, checked once it has settled, or in a replaced callback that
 * records the stage.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/AudioEngine.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/event/TouchInjector.h"
#include "engine/scene/Director.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "game/app/ShellTest.h"
#include "game/menus/StageSelect.h"
#include "game/menus/StageSelectLayer.h"
#include "game/story/TextScene.h"
#include "game/navigation/SceneNavigation.h"
#include "support/LayoutRelations.h"

namespace vornik::test {
using namespace ::game;
namespace {

class StageSelectTest : public ShellTest {
protected:
    /// Stage selection as the running scene, past its 0.5 s settling move.
    StageSelect* openList() {
        runScene(StageSelect::createScene(context()));
        // Forgets the sounds and host calls of opening the scene, so later counts cover what the
        // test does itself.
        audio()->clear();
        host.clear();
        return mainNode<StageSelect>();
    }
    // Looked up through the running scene on each call, so it must not be used while another scene
    // is on top.
    StageSelectLayer* list() { return mainNode<StageSelect>()->stageList; }
    /// The row showing the stage; fails the test when that row is not built.
    engine::Sprite* button(int stage) {
        for (engine::Sprite* row : list()->stageButtons) {
            // The tag carries the stage number. It changes when a sprite is reused for another
            // stage, so a row should not be kept across a scroll.
            if (row->getTag() == stage) return row;
        }
        // This marks the test as failed without stopping it, so the function still has to return a
        // row; the first one serves. At least one row must be built for that.
        ADD_FAILURE() << "no row shows stage " << stage;
        return list()->stageButtons.front();
    }
    /// Scrolls the list's view to the offset and runs a frame.
    void scrollTo(float offsetY) {
        list()->listView->setContentOffset(engine::Vec2(0.0f, offsetY));
        advanceFrames(1);
    }
    /// The stages of the rows built now, in order.
    std::vector<int> builtStages() {
        std::vector<int> stages;
        for (engine::Sprite* row : list()->stageButtons) stages.push_back(row->getTag());
        return stages;
    }
    // In world coordinates, so the result can be used directly as a touch point. It goes stale as
    // soon as the list moves.
    engine::Vec2 centreOf(int stage) {
        const engine::Rect box = button(stage)->getWorldBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }
    /// The number label, the name label and the status icon of a button.
    static std::vector<engine::Node*> partsOf(engine::Sprite* button) { return button->getChildren(); }
};

TEST_F(StageSelectTest, ListShowsEveryStoryWithItsMarkNumberAndNameOnOneLine) {
    // The name of story 2 holds a line break, which the row must leave out to keep the name on one
    // line. Story 3 gets no status below and must therefore appear locked.
    install({story(1, "はじまり", "a"), story(2, "二行の\nなまえ", "b"), story(3, "three", "c")});
    setStatus(1, StageManager::Cleared);
    setStatus(2, StageManager::Playable);
    runScene(StageSelect::createScene(context()));
    StageSelect* scene = mainNode<StageSelect>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getName(), "main_layer");
    EXPECT_EQ(host.screens(), std::vector<std::string>{"ステージ選択"});

    const struct {
        int stage;
        const char* image;
        const char* icon;
        const char* name;
    } rows[] = {
        {1, "image/stage/btn_stage.png", "image/stage/icon_clear.png", "はじまり"},
        {2, "image/stage/btn_stage.png", "image/stage/lock_open.png", "二行のなまえ"},
        {3, "image/stage/btn_stage_close.png", "image/stage/lock_close.png", "three"},
    };
    ASSERT_EQ(list()->stageButtons.size(), 3u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stage);
        engine::Sprite* stage = button(row.stage);
        EXPECT_EQ(stage->getFileName(), row.image);
        EXPECT_EQ(stage->getTag(), row.stage);
        // The children come in a fixed order: number, name, status icon. The checks below rely on
        // these indexes.
        const auto parts = partsOf(stage);
        ASSERT_EQ(parts.size(), 3u);
        EXPECT_EQ(parts[0]->getDescriptionText(), fmt::format("ステージ{}", row.stage));
        EXPECT_EQ(parts[1]->getDescriptionText(), row.name);
        EXPECT_EQ(parts[2]->getDescriptionImage(), row.icon);
        // On the button: the number above the name at the left, the status icon at the right.
        for (const engine::Node* part : parts) EXPECT_TRUE(liesInside(part, stage));
        EXPECT_TRUE(topToBottom({parts[0], parts[1]}));
        EXPECT_TRUE(leftToRight({parts[0], parts[2]}));
    }
    // The buttons hang from the top of their content, 30 below it and 30 apart; a list shorter
    // than the view is centred in it, and the view's lower edge is 100 above the background's.
    const engine::Node* content = button(1)->getParent();
    EXPECT_FLOAT_EQ(button(1)->getBoundingBox().getMaxY(), content->getContentSize().height - 30.0f);
    // The view starts at 100 and is 870 high, so its middle, and that of the short list, is at 100
    // + 435 = 535.
    EXPECT_FLOAT_EQ(content->getWorldBoundingBox().getMidY(), 100.0f + 870.0f / 2);
    EXPECT_FLOAT_EQ(button(1)->getWorldBoundingBox().getMinY() - button(2)->getWorldBoundingBox().getMaxY(),
                    30.0f);
    const engine::Rect back = scene->backButton->getBoundingBox();
    EXPECT_FLOAT_EQ(back.getMinX(), 15.0f);
    // The middle of the back button lies 50 below the upper edge of the 1136 high screen.
    EXPECT_FLOAT_EQ(back.getMidY(), 1136.0f - 50.0f);
}

TEST_F(StageSelectTest, LastStageOfALongListStaysInsideTheScrollableContent) {
    installStories(31);
    openList();
    scrollTo(list()->listView->maxContainerOffset().y);  // the bottom of the list
    const engine::Node* content = button(31)->getParent();
    EXPECT_GE(button(31)->getBoundingBox().getMinY(), 0.0f);
    // The smallest offset shows the top of the list and the largest the bottom, so scrolling down
    // the list means raising the offset.
    scrollTo(list()->listView->minContainerOffset().y);
    EXPECT_LE(button(1)->getBoundingBox().getMaxY(), content->getContentSize().height - 30.0f);
}

TEST_F(StageSelectTest, ALongListBuildsTheRowsInViewAndShowsOthersOnThemAsItScrolls) {
    installStories(500);
    // Marks stages 1, 4, 7 and so on as cleared. Neighbouring rows then differ, so a reused sprite
    // that kept an old image or icon would be noticed.
    for (int stage = 1; stage <= 500; stage += 3) setStatus(stage, StageManager::Cleared);
    openList();
    EXPECT_EQ(builtStages().front(), 1);
    EXPECT_LT(list()->stageButtons.size(), 20u) << "only the view and its margin are built";

    engine::ScrollView* view = list()->listView;
    const float top = view->minContainerOffset().y;
    const engine::Rect viewBox = view->getWorldBoundingBox();
    // Collects the sprites met at the stops so far, to tell reused rows from new ones.
    std::set<engine::Sprite*> seen;
    // Far jumps, one short step of 150 and the way back to the top, so that rows are reused with
    // and without an overlap between the old and the new range.
    for (float offset : {top + 30000.0f, top + 30150.0f, top + 60000.0f, 0.0f, top}) {
        SCOPED_TRACE(offset);
        scrollTo(offset);
        const std::vector<int> stages = builtStages();
        ASSERT_FALSE(stages.empty());
        // The stages must follow one another without a gap or a repeat, also right after a jump.
        for (size_t i = 1; i < stages.size(); ++i) EXPECT_EQ(stages[i], stages[i - 1] + 1);
        bool anyInView = false;
        for (engine::Sprite* row : list()->stageButtons) {
            const engine::Rect box = row->getWorldBoundingBox();
            // A built row may lie outside the view, but by less than the margin; rows further away
            // should have been given to other stages.
            EXPECT_GT(box.getMaxY(), viewBox.getMinY() - StageSelectLayer::kRowMargin);
            EXPECT_LT(box.getMinY(), viewBox.getMaxY() + StageSelectLayer::kRowMargin);
            anyInView = anyInView || box.intersectsRect(viewBox);
            // Each row shows its own stage: the number, the name and the mark of its status.
            const int stage = row->getTag();
            // The same rule as in the set-up above: for stage 4, (4 - 1) % 3 is 0, so it is
            // cleared; stage 5 gives 1 and is locked.
            const bool cleared = (stage - 1) % 3 == 0;
            EXPECT_EQ(row->getFileName(), cleared ? "image/stage/btn_stage.png" : "image/stage/btn_stage_close.png");
            EXPECT_EQ(partsOf(row)[0]->getDescriptionText(), fmt::format("ステージ{}", stage));
            EXPECT_EQ(partsOf(row)[2]->getDescriptionImage(),
                      cleared ? "image/stage/icon_clear.png" : "image/stage/lock_close.png");
            // The first stop has no earlier one to compare with. From the second on, each row must
            // be a sprite already met, so scrolling on creates no further ones.
            if (offset != top + 30000.0f) {
                EXPECT_TRUE(seen.count(row)) << "a row of an earlier place is reused";
            }
        }
        // Rows in the margin alone would pass the checks above while the player looks at an empty
        // view.
        EXPECT_TRUE(anyInView);
        seen.insert(list()->stageButtons.begin(), list()->stageButtons.end());
    }
    EXPECT_EQ(builtStages().front(), 1);
    // Rows hang where the whole list would put them: 30 apart, the first 30 below the top.
    const engine::Node* content = button(1)->getParent();
    EXPECT_FLOAT_EQ(button(1)->getBoundingBox().getMaxY(), content->getContentSize().height - 30.0f);
    EXPECT_FLOAT_EQ(button(1)->getBoundingBox().getMinY() - button(2)->getBoundingBox().getMaxY(), 30.0f);
}

TEST_F(StageSelectTest, RowsStayInViewWhileTheListIsPulledPastEitherEndAndSpringBack) {
    installStories(30);
    openList();
    engine::ScrollView* view = list()->listView;
    const engine::Rect viewBox = view->getWorldBoundingBox();
    auto rowsInView = [&] {
        int count = 0;
        // Counts rows that overlap the view itself; those in the margin do not help the player and
        // add nothing.
        for (engine::Sprite* row : list()->stageButtons) count += row->getWorldBoundingBox().intersectsRect(viewBox);
        return count;
    };
    engine::TouchInjector& touches = touchInjector();
    // Pulled down past the top, again and again without waiting for it to spring back.
    for (int pull = 0; pull < 8; ++pull) {
        SCOPED_TRACE(pull);
        touches.down(0, engine::Vec2(320, 300));
        for (float y = 300; y <= 1000; y += 100) {
            // With y from 300 to 1000 the finger jumps from 300 to -400 and then climbs back to
            // 300. Every move is checked, because rows have to keep up during the drag and not
            // just after it.
            touches.move(0, engine::Vec2(320, y - 700));
            ASSERT_GE(rowsInView(), 2);
        }
        touches.up(0, engine::Vec2(320, -400));
        // Two frames are too few for the list to come to rest, so the next pull starts from a
        // position past the end.
        advanceFrames(2);
        ASSERT_GE(rowsInView(), 2);
    }
    // Left alone for half a second, the list is back at its top offset exactly, with stage 1 built
    // again.
    advance(0.5f);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, view->minContainerOffset().y);
    EXPECT_EQ(builtStages().front(), 1);
    // And up past the bottom.
    scrollTo(view->maxContainerOffset().y);
    for (int pull = 0; pull < 8; ++pull) {
        SCOPED_TRACE(pull);
        touches.down(0, engine::Vec2(320, 200));
        for (float y = 200; y <= 1000; y += 100) {
            touches.move(0, engine::Vec2(320, y));
            ASSERT_GE(rowsInView(), 2);
        }
        // Past the lower end there is no stage 31 to show, so the last row built has to stay stage
        // 30.
        EXPECT_EQ(builtStages().back(), 30);
        touches.up(0, engine::Vec2(320, 1000));
        advanceFrames(2);
    }
    advance(0.5f);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, view->maxContainerOffset().y);
    EXPECT_GE(rowsInView(), 2);
}

TEST_F(StageSelectTest, AListAtRestLeavesNothingToDrawAndFollowsAScrollAtOnce) {
    installStories(500);
    openList();
    engine::Director* director = engine::Director::getInstance();
    advance(0.6f);  // past the settling move
    // The director reports whether a frame could look different. A list that kept updating itself
    // at rest would make this true and cost drawing for nothing.
    EXPECT_FALSE(director->frameMayChange()) << "a list at rest is not updated every frame";
    // The rows follow the scroll as it happens, not at the next frame.
    list()->listView->setContentOffset(list()->listView->minContainerOffset() + engine::Vec2(0, 30000));
    EXPECT_GT(builtStages().front(), 100);
    // A drag and its spring back draw while they move, then nothing.
    drag(centreOf(builtStages().front() + 1), centreOf(builtStages().front() + 1) + engine::Vec2(0, 200));
    EXPECT_TRUE(director->frameMayChange());
    advance(0.5f);
    EXPECT_FALSE(director->frameMayChange());
}

TEST_F(StageSelectTest, ATapAfterScrollingFarOpensTheStageShownUnderTheFinger) {
    installStories(500);
    setStatus(250, StageManager::Playable);
    StageSelect* scene = openList();
    std::vector<int> opened;
    // Replacing the callback keeps the list on screen and records the stage number instead.
    scene->stageList->onStageTap = [&](int stage) { opened.push_back(stage); };
    // One row and the gap below it. Scrolling by 249 of these puts stage 250 where stage 1 was, so
    // a tap must report 250 and not the stage the sprite showed before.
    const float pitch = button(1)->getContentSize().height + 30.0f;
    scrollTo(list()->listView->minContainerOffset().y + pitch * 249.0f);
    tap(centreOf(250));
    EXPECT_EQ(opened, std::vector<int>{250});
}

TEST_F(StageSelectTest, DumpListsTheRowsInViewFirstStageFirst) {
    installStories(100);
    openList();
    const std::string tree = dump();
    size_t last = 0;
    for (int stage = 1; stage <= 4; ++stage) {
        // The closing quote belongs to the search: without it the text for stage 1 would also
        // match stage 10.
        const size_t at = tree.find(fmt::format("text=\"ステージ{}\"", stage));
        ASSERT_NE(at, std::string::npos) << stage;
        // Each stage has to stand later in the dump than the one before, whatever order the
        // sprites were created or reused in.
        EXPECT_GT(at, last);
        last = at;
    }
}

TEST_F(StageSelectTest, TapOpensTheStageOverTheListButNotDuringTheFirstHalfSecond) {
    installStories(3);
    setStatus(2, StageManager::Playable);
    // Started directly, because openList() would wait until the settling move is over, and that is
    // the time under test.
    engine::Director::getInstance()->runWithScene(StageSelect::createScene(context()));
    advanceFrames(1);
    // This tap falls into the settling move and must be dropped, not kept for later: 0.4 s
    // afterwards there is still no sound and no new scene.
    tap(centreOf(2));
    advance(0.4f);
    EXPECT_EQ(mainClass(), "StageSelect");
    EXPECT_TRUE(effects().empty());

    // Together with the steps before, half a second has now passed and the same tap counts.
    advance(0.1f);
    tap(centreOf(2));
    EXPECT_EQ(effects(), std::vector<std::string>{"tap.mp3"});
    settle();
    EXPECT_EQ(mainClass(), "TextScene");
    // The story opens on top of the list, which stays below it for the way back.
    EXPECT_EQ(sceneCount(), 2u);
}

TEST_F(StageSelectTest, VerticalDragOverFiftyPointsScrollsInsteadOfOpening) {
    installStories(12);
    setStatus(2, StageManager::Playable);
    openList();
    const engine::Vec2 start = centreOf(2);
    // 60 points up is over the limit of 50, so the touch turns into a scroll and stage 2 stays
    // closed.
    drag(start, start + engine::Vec2(0, 60));
    settle();
    EXPECT_EQ(mainClass(), "StageSelect");

    // A short wobble and a long sideways slide are still taps.
    const engine::Vec2 now = centreOf(2);
    // Only the vertical part is measured against the limit: 40 is under 50, and the 250 sideways
    // do not matter.
    drag(now, now + engine::Vec2(250, 40));
    settle();
    EXPECT_EQ(mainClass(), "TextScene");
}

TEST_F(StageSelectTest, ACancelledTouchOnAStageOpensNothingLater) {
    installStories(3);
    setStatus(2, StageManager::Playable);
    StageSelect* scene = openList();
    // The touch goes down on an open stage and is cancelled instead of lifted, so no tap may come
    // of it.
    touchInjector().down(1, centreOf(2));
    touchInjector().cancel(1);
    settle();
    EXPECT_EQ(mainClass(), "StageSelect");

    // The next touch is the back button: only the way back to the title is taken.
    tapNode(scene->backButton);
    settle();
    EXPECT_EQ(mainClass(), "Top");
    EXPECT_EQ(sceneCount(), 1u);
}

TEST_F(StageSelectTest, FortiethTapOnLockedStagesOpensOneAndAnOpenTapResetsTheCount) {
    installStories(3);
    setStatus(1, StageManager::Cleared);
    StageSelect* scene = openList();
    std::vector<int> opened;
    scene->stageList->onStageTap = [&](int stage) { opened.push_back(stage); };
    // One short of the forty that would open a locked stage.
    for (int i = 0; i < 39; ++i) tap(centreOf(2));
    tap(centreOf(1));  // an open stage: the count of locked taps starts again
    // Alternates between stages 3 and 2, which shows that the count is shared by the locked stages
    // and not kept for each one.
    for (int i = 0; i < 39; ++i) tap(centreOf(i % 2 == 0 ? 3 : 2));
    EXPECT_EQ(opened, std::vector<int>{1});
    // The fortieth locked tap since the reset opens the stage it lands on, here 3.
    tap(centreOf(3));
    EXPECT_EQ(opened, (std::vector<int>{1, 3}));
    // The count starts again after that, so the next tap on the same locked stage opens nothing.
    tap(centreOf(3));
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(StageSelectTest, StageOfAnUnknownTypeTapsAndStays) {
    installStories(1);
    setStatus(1, StageManager::Playable);
    StageManager::StageData odd;
    odd.stageId = 1;
    // A type the list has no scene for. The tap is still accepted and makes its sound, but the
    // list has to stay the one running scene.
    odd.stageType = 7;
    context().stageManager().addStage(odd);
    openList();
    tap(centreOf(1));
    settle();
    EXPECT_EQ(effects(), std::vector<std::string>{"tap.mp3"});
    EXPECT_EQ(mainClass(), "StageSelect");
    EXPECT_EQ(sceneCount(), 1u);
}

TEST_F(StageSelectTest, BackReturnsToTheTitleWithAVideoOnlyWhenOneIsReady) {
    for (bool ready : {true, false}) {
        SCOPED_TRACE(ready);
        host.setVideoReady(ready);
        StageSelect* scene = openList();
        tapNode(scene->backButton);
        // The reward video is tied to readiness, while the tap sound and the way back to the title
        // are the same in both passes.
        EXPECT_EQ(host.countOf("showVideoReward"), ready ? 1u : 0u);
        EXPECT_EQ(effects(), std::vector<std::string>{"tap.mp3"});
        settle();
        EXPECT_EQ(mainClass(), "Top");
        EXPECT_EQ(sceneCount(), 1u);
        // Gives the second pass a new director, so that its scene count does not depend on the
        // first.
        engine::Director::resetInstance();
    }
}

// Touches landing in one frame: the first that leaves the list wins, the rest open nothing (no
// second stage over the first, no second title or advertisement video).
TEST_F(StageSelectTest, TouchesOfOneFrameLeaveTheListOnce) {
    installStories(3);
    for (int id = 1; id <= 3; ++id) setStatus(id, StageManager::Playable);
    openList();
    advance(0.5f);
    tap(centreOf(1));
    tap(centreOf(2));
    settle();
    ASSERT_EQ(mainClass(), "TextScene");
    // Both stages are open, so either tap would do alone; the stage id shows that the first one
    // won.
    EXPECT_EQ(mainNode<TextScene>()->getStageId(), 1);
    EXPECT_EQ(sceneCount(), 2u);
    engine::Director::resetInstance();

    host.setVideoReady(true);
    StageSelect* scene = openList();
    // Two taps on back and one on a stage, with no settling in between. The first has already
    // chosen the title, so the second may not show another video and the third may not open a
    // story.
    tapNode(scene->backButton);
    tapNode(scene->backButton);
    tap(centreOf(1));
    EXPECT_EQ(host.countOf("showVideoReward"), 1u);
    settle();
    EXPECT_EQ(mainClass(), "Top");
    EXPECT_EQ(sceneCount(), 1u);
}

TEST_F(StageSelectTest, ComingBackFromAStageShowsItsNewStatus) {
    installStories(2);
    setStatus(1, StageManager::Playable);
    openList();
    tap(centreOf(1));
    settle();
    ASSERT_EQ(mainClass(), "TextScene");
    // Changed while the list lies under the story, so the row on show is out of date until the
    // list comes back.
    setStatus(1, StageManager::Cleared);
    // Cleared here so that the screen name checked at the end was reported by the return and not
    // by the first opening.
    host.clear();
    popSceneWithTransition(0.5f);
    settle();
    ASSERT_EQ(mainClass(), "StageSelect");
    // The icon is read from the row after the return, which shows that the list takes up the new
    // status without being created by the test again.
    EXPECT_EQ(partsOf(button(1))[2]->getDescriptionImage(), "image/stage/icon_clear.png");
    EXPECT_EQ(host.screens(), std::vector<std::string>{"ステージ選択"});
}

}  // namespace
}  // namespace vornik::test
