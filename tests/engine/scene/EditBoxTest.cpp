#include "engine/scene/EditBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/TreeDump.h"
#include "scene/WidgetFixture.h"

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
    // Holds no sender, so a test with two boxes has to ask the boxes themselves which one is being
    // edited.
    std::vector<std::string> calls;
};

class EditBoxTest : public WidgetTest {
protected:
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
    // The line break is dropped, and the rest arrives as a single change to "abc".
    EditBox::getEditing()->insertText("ab\nc");
    EditBox::getEditing()->insertText("せ");
    // Removes the whole character せ, although it takes three bytes in UTF-8.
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
    // The first box's end is reported before the second box's begin.
    tap(Vec2(320, 300));
    EXPECT_FALSE(first->isEditing());
    EXPECT_TRUE(second->isEditing());
    tap(Vec2(320, 1000));
    EXPECT_EQ(EditBox::getEditing(), nullptr);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"begin", "end", "begin", "end"}));
}

TEST_F(EditBoxTest, ABoxLeavingTheSceneStopsEditing) {
    EditBox* box = addBox(568);
    tap(Vec2(320, 568));
    box->removeFromParent();
    EXPECT_EQ(EditBox::getEditing(), nullptr);
    // Deleting from an empty box changes nothing.
    EditBox* empty = addBox(300);
    delegate.calls.clear();
    empty->deleteBackward();
    EXPECT_TRUE(delegate.calls.empty());
}

/// The lowest and highest rows (design points) in the area with a pixel unlike the background.
std::pair<int, int> inkRows(const engine::RenderContext& context, const engine::Rect& area,
                            const engine::Color4B& background) {
    // Both stay -1 when no row has ink.
    int low = -1, high = -1;
    // Goes upwards one row at a time, so the first hit fixes low and each later hit moves high.
    // The upper edge is left out: an area from 538 to 598 covers rows 538 to 597.
    for (int y = static_cast<int>(area.getMinY()); y < static_cast<int>(area.getMaxY()); ++y) {
        if (countPixelsUnlike(context, engine::Rect(area.getMinX(), float(y), area.size.width, 1), background) > 0) {
            if (low < 0) low = y;
            high = y;
        }
    }
    return {low, high};
}

TEST_F(EditBoxTest, ABlinkingCaretFollowsTheTextWhileEditingAndTheTextIsCentred) {
    const engine::Color4B white{255, 255, 255, 255};
    scene->addChild(engine::LayerColor::create(white), -1);
    EditBox* box = addBox(568);
    box->setFont(VORNIK_DEFAULT_FONT, 30);
    box->setFontColor(engine::Color3B::BLACK);
    const engine::Rect area(120, 538, 400, 60);
    // Renders afresh on each call, so the count reflects the caret's state at that moment.
    auto ink = [&] { return countPixelsUnlike(*render(), area, white); };

    tap(Vec2(320, 568));
    EditBox::getEditing()->insertText("Vornik");
    const int caretOn = ink();
    advance(0.5f);
    const int caretOff = ink();
    EXPECT_GE(caretOn - caretOff, 2 * 30) << "a caret of the font's height, two points wide";
    advance(0.5f);
    EXPECT_EQ(ink(), caretOn) << "it blinks";

    // The typed text sits in the middle of the box, as the placeholder does.
    const auto [low, high] = inkRows(*render(), area, white);
    EXPECT_NEAR((low + high) / 2.0, 568.0, 6.0) << low << ".." << high;

    // A text wider than the box keeps its end, and the caret, in view.
    EditBox::getEditing()->insertText(" and a keyword far too long for the box");
    advance(0.5f);
    const int longOff = ink();
    advance(0.5f);
    // The caret adds its pixels inside the box again, which it could not do if the long text had
    // pushed it past the edge.
    EXPECT_GE(ink() - longOff, 2 * 30);

    box->endEditing();
    advance(0.5f);
    const int ended = ink();
    advance(0.5f);
    EXPECT_EQ(ink(), ended) << "no caret once editing ended";
    // Equal to the count with the caret hidden, so ending the edit removed the caret and left the
    // visible text as it was.
    EXPECT_EQ(ended, longOff);
}

// Editing within the text: the caret moves by letters (whole UTF-8 characters), deletes on
// either side, and a selection is replaced by what is typed next.
TEST_F(EditBoxTest, TheCaretMovesByLettersAndEditsWhereItStands) {
    EditBox* box = addBox(568);
    tap(Vec2(320, 568));
    box->insertText("vorn");
    box->moveCaretLeft();
    box->moveCaretLeft();
    box->insertText("せ");
    EXPECT_EQ(box->getText(), "voせrn");
    EXPECT_EQ(box->getCaretIndex(), 3);
    box->deleteForward();
    EXPECT_EQ(box->getText(), "voせn");
    box->deleteBackward();
    EXPECT_EQ(box->getText(), "von");
    box->moveCaretToStart();
    box->deleteBackward();  // nothing before the caret
    box->insertText("a");
    box->moveCaretToEnd();
    box->deleteForward();  // nothing after it
    box->moveCaretRight();
    EXPECT_EQ(box->getText(), "avon");
    EXPECT_EQ(box->getCaretIndex(), 4);

    box->selectAll();
    EXPECT_EQ(box->getSelectedText(), "avon");
    box->insertText("k");
    EXPECT_EQ(box->getText(), "k");
    box->selectAll();
    box->moveCaretLeft();  // leaves the selection at its start
    EXPECT_EQ(box->getSelectedText(), "");
    EXPECT_EQ(box->getCaretIndex(), 0);
    box->selectAll();
    box->deleteBackward();
    EXPECT_EQ(box->getText(), "");
    EXPECT_EQ(delegate.calls.back(), "changed:");
}

// An input method's composition shows at the caret without being part of the text, until it
// is typed.
TEST_F(EditBoxTest, ACompositionShowsAtTheCaretUntilItIsTyped) {
    EditBox* box = addBox(568);
    tap(Vec2(320, 568));
    box->insertText("ab");
    box->moveCaretLeft();
    delegate.calls.clear();
    box->setComposition("きー");
    EXPECT_EQ(box->getText(), "ab");
    EXPECT_EQ(box->getComposition(), "きー");
    EXPECT_TRUE(delegate.calls.empty()) << "composing is not typing";
    EXPECT_EQ(engine::dumpTree(scene).find("きー"), std::string::npos) << "the dump shows the text only";
    box->insertText("キー");
    EXPECT_EQ(box->getComposition(), "");
    EXPECT_EQ(box->getText(), "aキーb");
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"changed:aキーb"}));
    box->setComposition("x");
    box->setComposition("");
    EXPECT_EQ(box->getText(), "aキーb");
}

// The caret stands where the next letter goes from the first letter on: the ink of the typed
// text ends just before it, whatever was typed.
TEST_F(EditBoxTest, TheCaretStandsRightAfterTheTextFromTheFirstLetter) {
    const engine::Color4B white{255, 255, 255, 255};
    scene->addChild(engine::LayerColor::create(white), -1);
    EditBox* box = addBox(568);
    box->setFont(VORNIK_DEFAULT_FONT, 30);
    tap(Vec2(320, 568));
    auto rightmostInk = [&](const engine::RenderContext& frame) {
        for (int x = 519; x >= 120; --x) {
            if (countPixelsUnlike(frame, engine::Rect(float(x), 540, 1, 56), white) > 0) return x;
        }
        return -1;
    };
    auto gapToCaret = [&] {
        advance(0.5f);  // caret off: the text's own ink
        const int textEnd = rightmostInk(*render());
        advance(0.5f);  // caret on
        return rightmostInk(*render()) - textEnd;
    };
    for (const char* text : {"v", "o", "W", "ヴ"}) {
        box->insertText(text);
        const int gap = gapToCaret();
        EXPECT_GE(gap, 1) << box->getText();
        EXPECT_LE(gap, 8) << box->getText() << ": the caret is beside the last letter, not beyond it";
    }
}

}  // namespace
}  // namespace vornik::test
