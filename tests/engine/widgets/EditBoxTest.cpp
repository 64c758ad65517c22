/*
 * Taps on edit boxes in a running scene, feeds them text as a keyboard would, and checks the text,
 * the box being edited and the callbacks. At most one box edits at a time and a static accessor
 * returns it, or null. A delegate shared by the boxes of a test logs their callbacks into one
 * list, so the order between boxes can be compared too.
 */
#include "engine/scene/EditBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widgets/WidgetFixture.h"

namespace vornik::test {
namespace {

using engine::EditBox;
using engine::Vec2;

class RecordingDelegate : public engine::EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("begin"); }
    void editBoxEditingDidEnd(EditBox*) override { calls.push_back("end"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { calls.push_back("changed:" + text); }
    void editBoxReturn(EditBox*) override { calls.push_back("return"); }
    std::vector<std::string> calls;
};

class EditBoxTest : public WidgetTest {
protected:
    // A box is 60 points tall, so those at 568 and 300 do not overlap and a tap reaches just one.
    EditBox* addBox(float y) {
        EditBox* box = EditBox::create(engine::Size(400, 60));
        box->setPosition(320, y);
        box->setPlaceHolder("キーワード");
        box->setDelegate(&delegate);
        scene->addChild(box);
        return box;
    }
    RecordingDelegate delegate;
};

TEST_F(EditBoxTest, TapEditsTypingReportsChangesAndReturnEnds) {
    EditBox* box = addBox(568);
    EXPECT_EQ(EditBox::getEditing(), nullptr);
    tap(Vec2(320, 568));
    EXPECT_TRUE(box->isEditing());
    // The line break is dropped and the rest arrives as one change, "abc".
    EditBox::getEditing()->insertText("ab\nc");
    EditBox::getEditing()->insertText("せ");
    // Removes the whole last character, although it takes several bytes in UTF-8.
    EditBox::getEditing()->deleteBackward();
    EditBox::getEditing()->pressReturn();
    EXPECT_EQ(box->getText(), "abc");
    EXPECT_EQ(EditBox::getEditing(), nullptr);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"begin", "changed:abc", "changed:abcせ", "changed:abc",
                                                          "return", "end"}));
}

TEST_F(EditBoxTest, OneBoxEditsAtATimeAndATapElsewhereEnds) {
    EditBox* first = addBox(568);
    EditBox* second = addBox(300);
    tap(Vec2(320, 568));
    tap(Vec2(320, 300));
    EXPECT_FALSE(first->isEditing());
    EXPECT_TRUE(second->isEditing());
    tap(Vec2(320, 1000));
    EXPECT_EQ(EditBox::getEditing(), nullptr);
    // The first box's "end" comes before the second's "begin", so the two never edit together.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"begin", "end", "begin", "end"}));
}

TEST_F(EditBoxTest, ABoxLeavingTheSceneStopsEditing) {
    EditBox* box = addBox(568);
    tap(Vec2(320, 568));
    box->removeFromParent();
    // Asks the static accessor and not the box, which may no longer exist once its parent has let
    // go of it.
    EXPECT_EQ(EditBox::getEditing(), nullptr);
    // Deleting from an empty box changes nothing.
    EditBox* empty = addBox(300);
    // Clears what the first box logged, so that the list shows only the deletion.
    delegate.calls.clear();
    empty->deleteBackward();
    EXPECT_TRUE(delegate.calls.empty());
}

}  // namespace
}  // namespace vornik::test
