/*
 * Sends key presses through the director's event dispatcher and checks which buttons fire, where
 * the focus stands and whether the key was taken. Buttons log their names as a press on them ends,
 * so a test presses keys and then takes the log to compare it. Most tests build the same scene
 * first: a screen with its own keys and, added after it, a modal popup whose keys come before the
 * screen's. Later tests put a dialog over the popup, close the popup from its own button and
 * scroll buttons out of a clipped list.
 */
#include "engine/scene/KeyFocus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Button.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/TreeDump.h"
#include "scene/WidgetFixture.h"

namespace vornik::test {
namespace {

using engine::Button;
using engine::KeyCode;
using engine::KeyFocus;
using engine::KeyPress;
using engine::Node;

// A popup of three buttons in one row (left, middle, right) over a screen of its own button.
class KeyFocusTest : public WidgetTest {
protected:
    // The name is captured by value because the listener outlives this call. Only ENDED is logged,
    // so one press gives one entry whatever other touch events come with it. The image is 100 by
    // 60 and is centred on the position given.
    Button* addButton(Node* parent, const std::string& name, float x, float y) {
        Button* button = Button::create(writeSolidPng("key.png", 100, 60, engine::Color4B{0, 120, 200, 255}));
        button->setName(name);
        button->setPosition(x, y);
        button->addTouchEventListener([this, name](engine::Ref*, Button::TouchEventType type) {
            if (type == Button::TouchEventType::ENDED) presses.push_back(name);
        });
        parent->addChild(button);
        return button;
    }
    // Returns the dispatcher's answer: true if some KeyFocus took the key, even when no button was
    // pressed by it.
    bool press(KeyCode code, bool shift = false, bool repeat = false) {
        return engine::Director::getInstance()->getEventDispatcher()->dispatchKey(KeyPress{code, shift, repeat});
    }
    // Hands over the log and leaves it empty, so each check sees only the presses since the last
    // one.
    std::vector<std::string> takePresses() { return std::exchange(presses, {}); }

    // Must run before a test uses the pointers below. The popup is attached second and as modal
    // (true), the screen as not modal (false); the left button is the popup's back button and the
    // right one its default.
    void buildScreenAndPopup() {
        screen = Node::create();
        scene->addChild(screen);
        screenBack = addButton(screen, "screen-back", 60, 1100);
        screenKeys = KeyFocus::attach(screen, false);
        screenKeys->setBackButton(screenBack);

        popup = Node::create();
        scene->addChild(popup);
        left = addButton(popup, "left", 150, 500);
        middle = addButton(popup, "middle", 320, 500);
        right = addButton(popup, "right", 490, 500);
        popupKeys = KeyFocus::attach(popup, true);
        popupKeys->setBackButton(left);
        popupKeys->setDefaultButton(right);
    }

    // Button names in the order their presses ended.
    std::vector<std::string> presses;
    Node* screen = nullptr;
    Node* popup = nullptr;
    Button* screenBack = nullptr;
    Button* left = nullptr;
    Button* middle = nullptr;
    Button* right = nullptr;
    KeyFocus* screenKeys = nullptr;
    KeyFocus* popupKeys = nullptr;
};

TEST_F(KeyFocusTest, EscapeAndEnterPressTheFrontMostPopupsBackAndDefaultButtons) {
    buildScreenAndPopup();
    EXPECT_TRUE(press(KeyCode::ESCAPE));
    EXPECT_TRUE(press(KeyCode::ENTER));
    EXPECT_TRUE(press(KeyCode::SPACE));
    EXPECT_EQ(takePresses(), (std::vector<std::string>{"left", "right", "right"}));

    // A modal popup keeps even the keys it has no use for from the screen below.
    popupKeys->setBackButton(nullptr);
    EXPECT_TRUE(press(KeyCode::ESCAPE));
    EXPECT_TRUE(takePresses().empty());

    // Out of the scene, the popup no longer holds keys back, so the same Escape now reaches the
    // screen's back button.
    popup->removeFromParent();
    EXPECT_TRUE(press(KeyCode::ESCAPE));
    EXPECT_EQ(takePresses(), (std::vector<std::string>{"screen-back"}));
    // The screen has no default button and is not modal: Enter means nothing there.
    EXPECT_FALSE(press(KeyCode::ENTER));
}

TEST_F(KeyFocusTest, TabAndArrowsMoveTheFocusInReadingOrderFromTheDefaultButton) {
    buildScreenAndPopup();
    EXPECT_EQ(popupKeys->getFocusedButton(), nullptr);
    EXPECT_EQ(engine::dumpTree(scene).find("KeyFocus"), std::string::npos) << "no focus is shown before a key";
    EXPECT_EQ(popupKeys->pressableButtons(), (std::vector<Button*>{left, middle, right}));

    press(KeyCode::TAB);  // the first move shows the focus where Enter acts
    EXPECT_EQ(popupKeys->getFocusedButton(), right);
    press(KeyCode::TAB);  // and wraps round
    EXPECT_EQ(popupKeys->getFocusedButton(), left);
    press(KeyCode::RIGHT);
    EXPECT_EQ(popupKeys->getFocusedButton(), middle);
    press(KeyCode::TAB, true);
    EXPECT_EQ(popupKeys->getFocusedButton(), left);
    // In a single row Up and Down step back and forward like Shift+Tab and Tab: Up from left wraps
    // round to right, and Down wraps back to left.
    press(KeyCode::UP);
    EXPECT_EQ(popupKeys->getFocusedButton(), right);
    press(KeyCode::DOWN);
    // Once the focus shows, Enter presses the focused button, here left, and not the default one.
    press(KeyCode::ENTER);
    EXPECT_EQ(takePresses(), (std::vector<std::string>{"left"}));

    // The focus shows in dumps as a node over the focused button, and is drawn.
    const std::string dump = engine::dumpTree(scene);
    // The left button is centred on 150,500 and measures 100 by 60, so its lower left corner is
    // 100,470.
    EXPECT_NE(dump.find("KeyFocus box=100,470,100,60 visible=1 image=\"" + left->getNormalImage() + "\""),
              std::string::npos)
        << dump;
    const engine::Rect belowLeft(100, 464, 100, 3);  // the frame's dark lower edge, under the button
    auto frame = render();
    ASSERT_TRUE(frame);
    EXPECT_EQ(countPixelsUnlike(*frame, belowLeft, engine::Color4B{30, 30, 30, 255}), 0);

    // A hidden or disabled button drops out of the focus and of Enter.
    left->setVisible(false);
    // No key or frame comes between hiding the button and this check: the focus is judged when it
    // is asked for.
    EXPECT_EQ(popupKeys->getFocusedButton(), nullptr);
    middle->setEnabled(false);
    EXPECT_EQ(popupKeys->pressableButtons(), (std::vector<Button*>{right}));
}

TEST_F(KeyFocusTest, AHeldKeyPressesOnceAndADialogOverThePopupTakesItsOwnButtons) {
    buildScreenAndPopup();
    // The third argument marks a repeat from a key held down; neither the back nor the default
    // button answers to it.
    press(KeyCode::ESCAPE, false, true);
    press(KeyCode::ENTER, false, true);
    EXPECT_TRUE(takePresses().empty());

    press(KeyCode::TAB);
    EXPECT_TRUE(popupKeys->isShown());
    auto* dialog = engine::LayerColor::create(engine::Color4B{0, 0, 0, 200}, 640, 1136);
    popup->addChild(dialog);
    Button* close = addButton(dialog, "dialog-close", 320, 700);
    KeyFocus::attach(dialog, true)->setBackButton(close);
    // The dialog is a child of the popup, yet its button is missing here: a subtree with a
    // KeyFocus of its own is left out of its parent's list.
    EXPECT_EQ(popupKeys->pressableButtons(), (std::vector<Button*>{left, middle, right}));
    EXPECT_FALSE(popupKeys->isShown()) << "the popup's focus frame goes under the dialog";
    press(KeyCode::ESCAPE);
    EXPECT_EQ(takePresses(), (std::vector<std::string>{"dialog-close"}));
    dialog->removeFromParent();
    EXPECT_TRUE(popupKeys->isShown()) << "and comes back with the popup's keys";
}

TEST_F(KeyFocusTest, AButtonThatLeavesAsItIsPressedReportsOnceAndKeysDuringATransitionGoNowhere) {
    buildScreenAndPopup();
    // A popup whose button removes it, as a close button does.
    left->addTouchEventListener([this](engine::Ref*, Button::TouchEventType type) {
        // This listener takes the place of the one from addButton, which is why "left" is never
        // logged below.
        if (type == Button::TouchEventType::ENDED) {
            presses.push_back("closed");
            // Removes the popup while its own button is still reporting the press, which must
            // neither repeat nor stop the next key from reaching the screen.
            popup->removeFromParent();
        }
    });
    press(KeyCode::ESCAPE);
    press(KeyCode::ESCAPE);
    EXPECT_EQ(takePresses(), (std::vector<std::string>{"closed", "screen-back"}));

    engine::Director::getInstance()->getEventDispatcher()->setEnabled(false);
    EXPECT_FALSE(press(KeyCode::ESCAPE));
    EXPECT_TRUE(takePresses().empty());
    // The dispatcher belongs to the shared director, so it is switched on again before the test
    // ends.
    engine::Director::getInstance()->getEventDispatcher()->setEnabled(true);
}

TEST_F(KeyFocusTest, AButtonScrolledOutOfItsListIsOutOfTheKeysReach) {
    // Hides the fixture's member of the same name, which stays null because this test does not
    // build the popup.
    Node* screen = Node::create();
    scene->addChild(screen);
    auto* list = engine::ScrollView::create();
    list->setViewSize(engine::Size(640, 300));
    list->setClippingToBounds(true);
    list->setPosition(0, 400);
    screen->addChild(list);
    Button* shown = addButton(list->getContainer(), "shown", 320, 150);
    // Centred on -200 and 60 high, it spans -230 to -170, outside the list's visible 0 to 300.
    Button* below = addButton(list->getContainer(), "below", 320, -200);
    KeyFocus* keys = KeyFocus::attach(screen, false);
    EXPECT_EQ(keys->pressableButtons(), (std::vector<Button*>{shown}));
    press(KeyCode::TAB);
    EXPECT_EQ(keys->getFocusedButton(), shown);
    // Moves the content up by 350: shown goes from 150 to 500, above the 300 high view, and below
    // from -200 to 150, inside it.
    list->setContentOffset(engine::Vec2(0, 350));
    EXPECT_EQ(keys->getFocusedButton(), nullptr) << "scrolled away with its list";
    EXPECT_EQ(keys->pressableButtons(), (std::vector<Button*>{below}));
}

}  // namespace
}  // namespace vornik::test
