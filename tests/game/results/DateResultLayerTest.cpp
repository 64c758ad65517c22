/*
 * Checks the result popup of a date: which pictures a grade selects, where the parts stand, and
 * what happens when next is pressed. The parameterised test runs the grades through open(), while
 * the other two use one grade each. The onNext callback set in open() records the state of things
 * at the moment it is called, which lets the last test prove the order of hiding the ad, reporting
 * and leaving.
 */
#include "game/results/DateResultLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "game/platform/NativeManager.h"
#include "support/LayoutRelations.h"
#include "support/PopupFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

using engine::Vec2;

// Holds the stage given to the popup and what the onNext callback saw. The grade test builds on
// the same fixture and adds only its parameter.
class DateResultLayerTest : public PopupTest {
protected:
    DateResultLayerTest() {
        for (const char* grade : {"bad", "normal", "good"}) {
            writeImage(std::string("date/bg_") + grade + ".png", 640, 1136);
            writeImage(std::string("date/") + grade + ".png", 120, 60);
        }
        writeImages({{"date/7.png", 300, 400},
                     {"date/result_bg.png", 600, 300},
                     {"date/fukidashi.png", 200, 100},
                     {"date/btn_next.png", 240, 80}});
        enableRectangles();
        // The character's picture is found by this id: 7 leads to date/7.png, written above.
        stage.charaId = 7;
    }

    // The grade comes in as an int and is cast, so that a test can also pass 3, which has no grade
    // of its own.
    DateResultLayer* open(int grade) {
        auto* popup = DateResultLayer::create(context(), static_cast<StageManager::kScore>(grade), stage);
        popup->setPosition(320, 568);
        // The hide calls and the parent are copied inside the callback, because afterwards it
        // could no longer be told whether they came before or after the report. The raw popup
        // pointer is usable here since the popup itself makes the call.
        popup->onNext = [this, popup] {
            hidesBeforeNext = placesOf("hideRectangle");
            attachedDuringNext = popup->getParent() != nullptr;
            ++nexts;
        };
        scene->addChild(popup);
        audio()->clear();
        return popup;
    }

    StageManager::StageData stage;
    std::vector<int> hidesBeforeNext;
    bool attachedDuringNext = false;
    int nexts = 0;
};

struct GradeCase {
    int grade;
    const char* background;
    const char* mark;
};

class DateResultGradeTest : public DateResultLayerTest, public ::testing::WithParamInterface<GradeCase> {};

// Scores outside 0-2 come only from bad content; they show the nearest grade. (3 is the
// only such value the grade type can hold: it has no negative values.)
TEST_P(DateResultGradeTest, GradeChoosesBackgroundAndMark) {
    DateResultLayer* popup = open(GetParam().grade);
    engine::Node* bg = findByImage(popup, std::string("image/") + GetParam().background);
    engine::Node* mark = findByImage(popup, std::string("image/") + GetParam().mark);
    ASSERT_NE(bg, nullptr);
    ASSERT_NE(mark, nullptr);
    // The five sprites are the grade background, the character, the result panel, the balloon and
    // the mark. An exact count also shows that no picture of another grade was added besides the
    // expected one.
    EXPECT_EQ(findAll(popup, [](engine::Node* n) { return dynamic_cast<engine::Sprite*>(n) != nullptr; }).size(), 5u);
    EXPECT_TRUE(centredOn(bg, popup));
    EXPECT_TRUE(centredOn(mark, findByImage(popup, "image/date/fukidashi.png")));
}

INSTANTIATE_TEST_SUITE_P(Grades, DateResultGradeTest,
                         ::testing::Values(GradeCase{0, "date/bg_bad.png", "date/bad.png"},
                                           GradeCase{1, "date/bg_normal.png", "date/normal.png"},
                                           GradeCase{2, "date/bg_good.png", "date/good.png"},
                                           GradeCase{3, "date/bg_good.png", "date/good.png"}));

TEST_F(DateResultLayerTest, CharacterBalloonAndNextStandWhereTheLayoutPutsThem) {
    DateResultLayer* popup = open(StageManager::Normal);
    engine::Node* gradeBg = findByImage(popup, "image/date/bg_normal.png");
    engine::Node* chara = findByImage(popup, "image/date/7.png");
    engine::Node* result = findByImage(popup, "image/date/result_bg.png");
    ASSERT_NE(chara, nullptr);
    // The character hangs on the grade background, not on the popup, so its place is compared in
    // world coordinates from here on.
    EXPECT_EQ(chara->getParent(), gradeBg);
    EXPECT_TRUE(centredAcross(chara, popup));
    EXPECT_GT(worldCentre(chara).y, worldCentre(popup).y);
    // The result panel is drawn over the grade background.
    EXPECT_EQ(result->getParent(), popup);
    // Children later in the list are drawn later, so the panel's iterator must be the greater one.
    // The parent check before it is needed: for a node that is not in the list std::find returns
    // the end, which would also compare as greater.
    EXPECT_GT(std::find(popup->getChildren().begin(), popup->getChildren().end(), result),
              std::find(popup->getChildren().begin(), popup->getChildren().end(), gradeBg));
    // The balloon speaks from above the character's head; next stands on the screen's centre line.
    const engine::Node* balloon = findByImage(popup, "image/date/fukidashi.png");
    EXPECT_TRUE(centredAcross(balloon, popup));
    EXPECT_GT(worldCentre(balloon).y, worldCentre(chara).y);
    EXPECT_TRUE(liesInside(balloon, popup));
    const engine::Node* next = findButton(popup, "image/date/btn_next.png");
    EXPECT_TRUE(centredAcross(next, popup));
    // The button's lower edge, not its centre, lies on the middle line. At its full height of 80
    // it would reach from 568 to 648.
    EXPECT_FLOAT_EQ(next->getWorldBoundingBox().getMinY(), worldCentre(popup).y);
}

TEST_F(DateResultLayerTest, NextHidesTheResultAdBeforeReportingThenLeaves) {
    // The popup removes itself when next is pressed. The RefPtr keeps it alive so that its parent
    // can still be read at the end.
    engine::RefPtr<DateResultLayer> popup(open(StageManager::Good));
    // A tap in the corner, off the button, must neither reach the scene below nor count as next.
    tap(Vec2(30, 30));
    EXPECT_EQ(below->touches(), 0);
    EXPECT_EQ(nexts, 0);
    tapNode(findButton(popup.get(), "image/date/btn_next.png"));
    EXPECT_EQ(effects(), std::vector<std::string>{"tap.mp3"});
    EXPECT_EQ(nexts, 1);
    // Exactly one hide, for the results place, had been made when onNext ran.
    EXPECT_EQ(hidesBeforeNext, std::vector<int>{NativeManager::Results});
    // The popup was still attached during the callback and has no parent after the tap, so it
    // reports first and leaves second.
    EXPECT_TRUE(attachedDuringNext);
    EXPECT_EQ(popup->getParent(), nullptr);
}

}  // namespace
}  // namespace vornik::test
