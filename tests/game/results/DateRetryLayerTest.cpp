/*
 * Checks the popup that offers another try after a date: the picture chosen by gender, the place
 * and size of its two buttons, and how each button ends. open() connects both callbacks to one
 * shared list, so a test sees which of them ran and in what order. Choosing the list leaves the
 * popup standing, while trying again takes it away and gives touches back to the scene.
 */
#include "game/results/DateRetryLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LayoutRelations.h"
#include "support/PopupFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

using engine::Vec2;

class DateRetryLayerTest : public PopupTest {
protected:
    DateRetryLayerTest() {
        writeImages({{"date/bg_retry1.png", 600, 700},
                     {"date/bg_retry2.png", 600, 700},
                     {"result/retry/btn_again.png", 200, 100},
                     {"result/retry/btn_list.png", 180, 80}});
    }

    // An int can be passed for kGender, which is how the picture test gets values such as -5 and
    // 99 in here.
    DateRetryLayer* open(StageManager::kGender gender) {
        auto* popup = DateRetryLayer::create(context(), gender);
        popup->setPosition(320, 568);
        popup->onAgain = [this] { outcomes.push_back("again"); };
        popup->onList = [this] { outcomes.push_back("list"); };
        scene->addChild(popup);
        audio()->clear();
        return popup;
    }

    std::vector<std::string> outcomes;
};

TEST_F(DateRetryLayerTest, OnlyGenderOneHasItsOwnPicture) {
    // Only 1 has its own picture. Zero, a negative number and large ones all fall to the second,
    // so no value leaves the popup without a background.
    for (int gender : {1, 0, 2, -5, 99}) {
        DateRetryLayer* popup = open(gender);
        const char* expected = gender == 1 ? "image/date/bg_retry1.png" : "image/date/bg_retry2.png";
        ASSERT_NE(findByImage(popup, expected), nullptr) << gender;
        EXPECT_TRUE(centredOn(findByImage(popup, expected), popup));
        popup->removeFromParent();
    }
    // The network is checked once for each of the five popups opened in the loop.
    EXPECT_EQ(host.countOf("checkNetwork"), 5u);
}

TEST_F(DateRetryLayerTest, ListAndAgainStandSideBySideInTheUpperHalfAgainDrawnAtThreeQuarters) {
    DateRetryLayer* popup = open(1);
    const engine::Node* bg = findByImage(popup, "image/date/bg_retry1.png");
    const engine::Button* again = findButton(popup, "image/result/retry/btn_again.png");
    const engine::Button* list = findButton(popup, "image/result/retry/btn_list.png");
    // The picture is 200 by 100, and three quarters of that is 150 by 75.
    EXPECT_EQ(again->getWorldBoundingBox().size, engine::Size(150, 75));
    for (const engine::Node* button : {again, list}) {
        EXPECT_TRUE(liesInside(button, bg));
        // With y pointing up, a lower edge above the background's middle means that the whole
        // button is in the upper half.
        EXPECT_GT(button->getWorldBoundingBox().getMinY(), bg->getWorldBoundingBox().getMidY());
    }
    EXPECT_LT(worldCentre(list).x, worldCentre(bg).x);
    EXPECT_GT(worldCentre(again).x, worldCentre(bg).x);
}

// Like every popup it keeps touches from the scene below (the header's buttons among them).
TEST_F(DateRetryLayerTest, ListStaysAgainLeavesAndOtherTouchesStayAwayFromTheScene) {
    // Trying again detaches the popup, and the reference keeps it readable for the last parent
    // check.
    engine::RefPtr<DateRetryLayer> popup(open(1));
    tap(Vec2(30, 30));
    tap(Vec2(60, 1100));
    EXPECT_EQ(below->touches(), 0);
    // The list button has to be tapped first: it leaves the popup in place, whereas the other
    // button would remove it and leave nothing to tap.
    tapNode(findButton(popup.get(), "image/result/retry/btn_list.png"));
    EXPECT_NE(popup->getParent(), nullptr);
    tapNode(findButton(popup.get(), "image/result/retry/btn_again.png"));
    EXPECT_EQ(outcomes, (std::vector<std::string>{"list", "again"}));
    EXPECT_EQ(effects(), (std::vector<std::string>{"tap.mp3", "tap.mp3"}));
    EXPECT_EQ(popup->getParent(), nullptr);
    tap(Vec2(30, 30));
    EXPECT_EQ(below->touches(), 1);  // with the popup gone the scene takes touches again
}

}  // namespace
}  // namespace vornik::test
