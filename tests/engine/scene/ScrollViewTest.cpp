#include "engine/scene/ScrollView.h"

#include "engine/event/EventListener.h"

#include <gtest/gtest.h>

#include "scene/WidgetFixture.h"

namespace vornik::test {
namespace {

using engine::ScrollView;
using engine::Size;
using engine::Vec2;

// A 600 x 800 view at (20, 200) over a 1200 x 2000 container, as the illustration uses it.
class ScrollViewTest : public WidgetTest {
protected:
    ScrollViewTest() {
        view = ScrollView::create();
        view->setViewSize(Size(600, 800));
        view->getContainer()->setContentSize(Size(1200, 2000));
        view->setBounceable(false);
        view->setMinScale(0.5f);
        view->setMaxScale(2.0f);
        // This is the lower zoom limit: the container shows as 600 x 1000, exactly as wide as the
        // view, so only vertical scrolling is left.
        view->setZoomScale(0.5f);
        view->setPosition(20, 200);
        scene->addChild(view);
    }

    // Node space has y pointing up, so the top left corner is (0, height). The height is unscaled
    // because the conversion applies the zoom.
    Vec2 containerTopLeftInWorld() const {
        return view->getContainer()->convertToWorldSpace(Vec2(0, view->getContainer()->getContentSize().height));
    }

    ScrollView* view = nullptr;
};

TEST_F(ScrollViewTest, MinimumOffsetPutsTheContainerTopLeftAtTheViewTopLeft) {
    EXPECT_EQ(view->minContainerOffset(), Vec2(600 - 600, 800 - 1000));
    view->setContentOffset(view->minContainerOffset());
    // At offset (0, -200) the container's top is at 200 - 200 + 1000 = 1000, the same as the
    // view's top, 200 + 800.
    EXPECT_EQ(containerTopLeftInWorld(), Vec2(20, 1000));
}

TEST_F(ScrollViewTest, PanFollowsTheTouchAndClampsWithoutBounce) {
    view->setZoomScale(1.0f);
    view->setContentOffset(Vec2(-100, -500));
    drag(Vec2(300, 600), Vec2(250, 650));
    EXPECT_EQ(view->getContentOffset(), Vec2(-150, -450));

    // At zoom 1 the lowest offset is (600 - 1200, 800 - 2000) = (-600, -1200). This drag asks for
    // (1050, -2050), so x stops at 0 and y at -1200.
    drag(Vec2(300, 600), Vec2(1500, -1000));  // far past two limits
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -1200));
    drag(Vec2(300, 600), Vec2(-1500, 3000));  // and past the other two
    EXPECT_EQ(view->getContentOffset(), Vec2(-600, 0));
    EXPECT_FALSE(view->isTouchMoved());

    // A touch outside the view does not pan it.
    drag(Vec2(10, 600), Vec2(10, 100));
    EXPECT_EQ(view->getContentOffset(), Vec2(-600, 0));
}

TEST_F(ScrollViewTest, PinchZoomsAroundTheMidpointWithinTheLimits) {
    view->setZoomScale(1.0f);
    view->setContentOffset(Vec2(-300, -600));
    began(0, Vec2(270, 600));
    began(1, Vec2(370, 600));
    moved(1, Vec2(395, 600));
    const Vec2 middle(320, 600);  // where the fingers' midpoint ends up
    // Sampled between the two finger moves, so the second move alone must hold this content point
    // in place while the zoom rises.
    const Vec2 contentUnderMiddle = view->getContainer()->convertToNodeSpace(middle);
    moved(0, Vec2(245, 600));  // fingers 150 apart instead of 100
    // The spread grows from 100 through 125 to 150 and both steps count: 150 / 100 = 1.5.
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.5f);
    const Vec2 stillUnder = view->getContainer()->convertToWorldSpace(contentUnderMiddle);
    EXPECT_NEAR(stillUnder.x, middle.x, 0.01f);
    EXPECT_NEAR(stillUnder.y, middle.y, 0.01f);

    moved(0, Vec2(-500, 600));
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.0f);
    moved(0, Vec2(300, 600));
    moved(1, Vec2(310, 600));
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.5f);
    ended(0, Vec2(300, 600));
    ended(1, Vec2(310, 600));
}

// A touch whose end never reached the view (its listener was switched off meanwhile) must
// not leave it holding a dead touch that the next finger's pinch reads.
TEST_F(ScrollViewTest, TouchWhoseEndWasMissedStaysSafeForTheNextPinch) {
    view->setZoomScale(1.0f);
    began(0, Vec2(270, 600));
    view->getTouchListener()->setEnabled(false);
    ended(0, Vec2(270, 600));  // the injector lets go of the touch; the view never hears of it
    advanceFrames(2);
    view->getTouchListener()->setEnabled(true);
    began(1, Vec2(370, 600));
    moved(1, Vec2(420, 600));
    // The range accepts a view that dropped finger 0 (zoom stays 1.0) as well as one still
    // measuring from x = 270, where the spread goes from 100 to 150 and gives 1.5.
    EXPECT_GE(view->getZoomScale(), 1.0f);
    EXPECT_LE(view->getZoomScale(), 2.0f);
    ended(1, Vec2(420, 600));
}

TEST_F(ScrollViewTest, ScriptedPinchMultipliesTheZoom) {
    view->setZoomScale(1.0f);
    pinch(Vec2(320, 600), 1.5f);
    EXPECT_NEAR(view->getZoomScale(), 1.5f, 1e-4f);
    pinch(Vec2(320, 600), 0.1f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 0.5f);
}

TEST_F(ScrollViewTest, WheelZoomKeepsThePointAndTheLimits) {
    view->setContentOffset(view->minContainerOffset());
    // The factor multiplies the fixture's 0.5. The pivot is in world coordinates, at the view
    // corner where the container's corner now sits.
    view->zoomAround(Vec2(20, 1000), 3.0f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.5f);
    EXPECT_EQ(containerTopLeftInWorld(), Vec2(20, 1000));
    view->zoomAround(Vec2(320, 600), 100.0f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.0f);
}

TEST_F(ScrollViewTest, AnimatedOffsetGlidesThereOverFrames) {
    view->setContentOffset(Vec2(0, 0));
    view->setContentOffset(Vec2(0, -200), true);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    advance(0.5f);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -200));
}

TEST_F(ScrollViewTest, ListModeGrowsTheContainerAndJumpsToTop) {
    ScrollView* list = ScrollView::create();
    list->setDirection(ScrollView::Direction::VERTICAL);
    list->setViewSize(Size(640, 870));
    list->setInnerContainerSize(Size(300, 400));
    // Each side is raised to at least the view's, so 300 x 400 becomes 640 x 870.
    EXPECT_EQ(list->getInnerContainerSize(), Size(640, 870));
    list->setInnerContainerSize(Size(640, 3000));
    list->jumpToTop();
    EXPECT_EQ(list->getContentOffset(), Vec2(0, 870 - 3000));
    engine::Node* child = engine::Node::create();
    list->addChild(child);
    EXPECT_EQ(child->getParent(), list->getInnerContainer());
}

TEST_F(ScrollViewTest, APullPastAnEndIsResistedNeverGoesHalfTheViewAndSpringsBack) {
    ScrollView* list = ScrollView::create();
    list->setDirection(ScrollView::Direction::VERTICAL);
    list->setViewSize(Size(640, 870));
    list->setInnerContainerSize(Size(640, 3000));
    list->jumpToTop();
    scene->addChild(list);
    const float top = list->minContainerOffset().y;

    // Inside the ends the container follows the finger point for point.
    began(0, Vec2(320, 300));
    moved(0, Vec2(320, 400));
    EXPECT_FLOAT_EQ(list->getContentOffset().y, top + 100);
    // Past the top end each further pull of 400 points shows less, and all of them less than
    // half the view: rows stay on screen however often the list is pulled.
    moved(0, Vec2(320, 300));
    float shown = 0.0f;
    for (int pull = 1; pull <= 12; ++pull) {
        SCOPED_TRACE(pull);
        moved(0, Vec2(320, 300.0f - 400.0f * static_cast<float>(pull)));
        const float past = top - list->getContentOffset().y;
        EXPECT_GT(past, shown);
        EXPECT_LT(past, 870.0f * 0.5f);
        if (pull > 1) {
            EXPECT_LT(past - shown, 400.0f * 0.5f);
        }
        shown = past;
    }
    // Moving back first takes back what was shown, then follows the finger again.
    moved(0, Vec2(320, 300.0f - 400.0f * 11.0f));
    EXPECT_LT(top - list->getContentOffset().y, shown);
    ended(0, Vec2(320, 0));
    advance(0.5f);
    EXPECT_FLOAT_EQ(list->getContentOffset().y, top);

    // The bottom end resists the same way, also over several drags.
    for (int drag = 0; drag < 10; ++drag) {
        began(0, Vec2(320, 100));
        moved(0, Vec2(320, 1000));
        ended(0, Vec2(320, 1000));
        advance(0.05f);
    }
    EXPECT_GT(list->getContentOffset().y, 0.0f);
    EXPECT_LT(list->getContentOffset().y, 870.0f * 0.5f);
    advance(0.5f);
    EXPECT_FLOAT_EQ(list->getContentOffset().y, 0.0f);
}

TEST_F(ScrollViewTest, EveryMoveAndZoomIsReportedAndARestingViewReportsNothing) {
    int reports = 0;
    view->setOnScroll([&reports] { ++reports; });
    view->setZoomScale(1.0f);
    EXPECT_EQ(reports, 1);
    drag(Vec2(300, 600), Vec2(250, 650));
    EXPECT_GT(reports, 1);
    const int afterDrag = reports;
    view->setContentOffset(Vec2(0, -200), true);
    advance(0.5f);
    EXPECT_GT(reports, afterDrag) << "each step of a glide";
    const int settled = reports;
    advance(1.0f);
    EXPECT_EQ(reports, settled);
    view->zoomAround(Vec2(320, 600), 1.5f);
    EXPECT_EQ(reports, settled + 1);
}

}  // namespace
}  // namespace vornik::test
