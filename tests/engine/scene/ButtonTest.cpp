/*
 * Checks how a button turns raw touches into BEGAN, MOVED, ENDED and CANCELED reports. A helper
 * puts a button into the tree with a listener that appends to a vector owned by the test; the
 * tests then send touches through the fixture and compare that vector. One table of off-switches
 * serves two tests: applied before a touch, nothing may be reported, and applied in the middle of
 * one, the touch must still finish with a cancel.
 */
#include "engine/scene/Button.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Layer.h"
#include "scene/WidgetFixture.h"

namespace vornik::test {
namespace {

using engine::Button;
using engine::Vec2;
using Type = Button::TouchEventType;

class ButtonTest : public WidgetTest {
protected:
    // A 100 x 60 button centred at (x, y) that records what it reports.
    Button* addButton(engine::Node* parent, float x, float y, std::vector<Type>& events, int z = 0) {
        Button* button = Button::create(writeSolidPng("button.png", 100, 60, engine::Color4B{0, 200, 0, 255}));
        button->setPosition(x, y);
        // The listener keeps a reference to the caller's vector, so the vector has to outlive the
        // last touch that can reach the button.
        button->addTouchEventListener([&events](engine::Ref*, Type type) { events.push_back(type); });
        parent->addChild(button, z);
        return button;
    }
};

TEST_F(ButtonTest, ReleaseInsideIsAPressAndReleaseOutsideACancel) {
    std::vector<Type> events;
    Button* button = addButton(scene, 320, 568, events);
    EXPECT_EQ(button->getContentSize(), engine::Size(100, 60));

    // The button spans x 270 to 370 and y 538 to 598, so this point is off centre but inside,
    // while y 700 below is outside.
    tap(Vec2(340, 590));
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::ENDED}));

    events.clear();
    began(0, Vec2(320, 568));
    EXPECT_TRUE(button->isHighlighted());
    moved(0, Vec2(320, 700));
    EXPECT_FALSE(button->isHighlighted());
    ended(0, Vec2(320, 700));
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::CANCELED}));

    events.clear();
    tap(Vec2(380, 568));  // just right of the button
    EXPECT_TRUE(events.empty());
}

// The ways a button stops taking touches: switched off, or not visible in the tree.
struct OffCase {
    const char* name;
    void (*apply)(Button* button, engine::Node* parent);
};
const OffCase kOffCases[] = {
    {"disabled", [](Button* b, engine::Node*) { b->setEnabled(false); }},
    {"touch disabled", [](Button* b, engine::Node*) { b->setTouchEnabled(false); }},
    {"hidden", [](Button* b, engine::Node*) { b->setVisible(false); }},
    {"hidden ancestor", [](Button*, engine::Node* parent) { parent->setVisible(false); }},
};

TEST_F(ButtonTest, IgnoresTouchesWhenDisabledOrHiddenInTree) {
    for (const OffCase& c : kOffCases) {
        SCOPED_TRACE(c.name);
        engine::Node* parent = engine::Node::create();
        scene->addChild(parent);
        std::vector<Type> events;
        Button* button = addButton(parent, 320, 568, events);
        c.apply(button, parent);
        tap(Vec2(320, 568));
        EXPECT_TRUE(events.empty());
        // Takes the button out before events goes out of scope, since its listener still refers to
        // that vector.
        parent->removeFromParent();
    }
}

TEST_F(ButtonTest, ReleaseAfterTheButtonWasDisabledOrHiddenWhileHeldIsACancel) {
    for (const OffCase& c : kOffCases) {
        SCOPED_TRACE(c.name);
        engine::Node* parent = engine::Node::create();
        scene->addChild(parent);
        std::vector<Type> events;
        Button* button = addButton(parent, 320, 568, events);
        began(0, Vec2(320, 568));
        c.apply(button, parent);
        // Still inside the button, so the changed state and not the position makes the release a
        // cancel.
        moved(0, Vec2(322, 570));
        EXPECT_FALSE(button->isHighlighted());
        ended(0, Vec2(322, 570));
        EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::CANCELED}));
        parent->removeFromParent();
    }
}

TEST_F(ButtonTest, FrontMostButtonWinsAndSwallows) {
    std::vector<Type> back;
    std::vector<Type> front;
    // Added first but with the higher z, so insertion order cannot be what puts it in front. The
    // two buttons span x 270 to 370 and 280 to 380, and the tap at 325 hits both.
    addButton(scene, 320, 568, front, 1);
    addButton(scene, 330, 568, back, 0);
    tap(Vec2(325, 568));
    EXPECT_EQ(front, (std::vector<Type>{Type::BEGAN, Type::ENDED}));
    EXPECT_TRUE(back.empty());
}

TEST_F(ButtonTest, MissingImageGivesAnEmptyButtonAndTitleIsReported) {
    Button* button = Button::create("no/such/image.png");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), engine::Size());
    button->setTitleText("OK");
    EXPECT_EQ(button->getDescriptionText(), "OK");
    EXPECT_EQ(button->getDescriptionImage(), "no/such/image.png");
}

}  // namespace
}  // namespace vornik::test
