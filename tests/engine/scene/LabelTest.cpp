/*
 * Checks label layout and drawing: where lines break, how sizes follow from them, and which
 * letters reach the screen. Expected widths are not written down as numbers but measured from
 * unwrapped labels in the same font and size, so the wrapping tests hold whatever the font's
 * metrics are. The layout tests need just the label itself, while the opacity and alignment tests
 * add it to the scene and count pixels that differ from the black background.
 */
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/scene/Layer.h"
#include "scene/WidgetFixture.h"

namespace vornik::test {
namespace {

using engine::Label;
using engine::Size;

constexpr float kFontSize = 32.0f;

// A wrapWidth of 0 leaves the text unwrapped, which unwrappedWidth relies on to measure a line.
Label* makeLabel(const std::string& text, float wrapWidth = 0.0f) {
    Label* label = Label::createWithTTF(text, VORNIK_DEFAULT_FONT, kFontSize);
    label->setWidth(wrapWidth);
    return label;
}

float unwrappedWidth(const std::string& text) { return makeLabel(text)->getTextSize().width; }

class LabelTest : public WidgetTest {};

struct WrapCase {
    const char* name;
    std::string shortText;
    std::string longText;
};

TEST_F(LabelTest, MoreTextWrapsIntoMoreLinesWithinTheWrapWidth) {
    const float wrap = 300.0f;
    const WrapCase cases[] = {
        {"english", "The cat sat.", "The cat sat on the mat while the dog slept by the door all afternoon long."},
        {"japanese", "ねこがいる。", "ねこがまどのそばでひるねをしているあいだに、いぬはにわでずっとあそんでいました。"},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        Label* shortLabel = makeLabel(c.shortText, wrap);
        Label* longLabel = makeLabel(c.longText, wrap);
        EXPECT_EQ(shortLabel->getLineCount(), 1);
        EXPECT_GE(longLabel->getLineCount(), 3);
        EXPECT_GT(longLabel->getContentSize().height, shortLabel->getContentSize().height);
        // With a wrap width set, the content is as wide as that width even if the lines are
        // shorter, while its height comes from the text.
        EXPECT_FLOAT_EQ(longLabel->getContentSize().height, longLabel->getTextSize().height);
        EXPECT_FLOAT_EQ(longLabel->getContentSize().width, wrap);
        EXPECT_LE(longLabel->getTextSize().width, wrap);
        // Same text unwrapped: one line, wider than the wrap width.
        EXPECT_GT(unwrappedWidth(c.longText), wrap);
    }
}

TEST_F(LabelTest, LatinBreaksAtSpacesAndCjkBetweenAnyCharacters) {
    struct Case {
        const char* name;
        std::string text;
        std::string firstLine;
    };
    const Case cases[] = {
        {"latin", "alpha bet", "alpha"},
        {"japanese", "あいうえおかき", "あいう"},
        {"one long word is cut", "abcdefghij", "abcdef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float firstLineWidth = unwrappedWidth(c.firstLine);
        // One extra point lets the expected first line fit without leaving room for another
        // character.
        Label* label = makeLabel(c.text, firstLineWidth + 1.0f);
        EXPECT_GE(label->getLineCount(), 2);
        // The text size is the width of the widest line, so this holds as long as no later line is
        // wider. For "alpha bet" it also means that the space at the break adds nothing.
        EXPECT_FLOAT_EQ(label->getTextSize().width, firstLineWidth);
    }
}

TEST_F(LabelTest, JapaneseStopsAndClosingMarksNeverBeginALine) {
    // The wrap width takes exactly three kana; the mark takes the kana before (or, for an
    // opening bracket, after) it onto the second line, so neither line is three wide.
    struct Case {
        const char* name;
        std::string text;
        std::string secondLine;
    };
    const Case cases[] = {
        {"full stop", "あいう。", "う。"},
        {"closing bracket", "あいう」", "う」"},
        {"small tsu", "あいうっ", "うっ"},
        {"opening bracket stays with what follows", "あい「う", "「う"},
    };
    // For "あいう。" the three kana fit, but the stop would begin line two, so う moves down with it
    // and the lines are "あい" and "う。". In "あい「う" the bracket would fit on line one, but it moves
    // down to stay with う.
    const float threeKana = unwrappedWidth("あいう");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label* label = makeLabel(c.text, threeKana + 1.0f);
        EXPECT_EQ(label->getLineCount(), 2);
        EXPECT_FLOAT_EQ(label->getTextSize().width, std::max(unwrappedWidth("あい"), unwrappedWidth(c.secondLine)));
        // Rules out a plain break after the third kana, which would leave a first line of full
        // width.
        EXPECT_LT(label->getTextSize().width, threeKana);
    }
}

TEST_F(LabelTest, LineBreaksStartNewLinesAndAreNotLetters) {
    Label* label = makeLabel("ab\ncd\n\nあ");
    // The lines are "ab", "cd", an empty one and "あ". The empty line counts and takes full height,
    // and the three breaks are not among the 5 letters.
    EXPECT_EQ(label->getLineCount(), 4);
    EXPECT_EQ(label->getStringLength(), 5);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 4 * makeLabel("ab")->getContentSize().height);
}

TEST_F(LabelTest, BrokenUtf8AndMissingFontsStillGiveALabel) {
    Label* broken = Label::createWithTTF("ab\xff\xfe", VORNIK_DEFAULT_FONT, kFontSize);
    ASSERT_NE(broken, nullptr);
    // Neither 0xff nor 0xfe can occur in valid UTF-8; each still counts as one letter, which gives
    // 2 + 2 = 4.
    EXPECT_EQ(broken->getStringLength(), 4);
    Label* fallback = Label::createWithTTF("abc", "fonts/missing.ttf", kFontSize);
    ASSERT_NE(fallback, nullptr);
    // A width equal to that of the default font shows which font stands in for the missing one.
    EXPECT_FLOAT_EQ(fallback->getContentSize().width, unwrappedWidth("abc"));
}

TEST_F(LabelTest, LetterOpacityDecidesWhichLettersAreDrawn) {
    const engine::Color4B black{0, 0, 0, 255};
    Label* label = makeLabel("ABCDEFGH");
    label->setPosition(320, 568);
    scene->addChild(label);
    const engine::Rect box = label->getBoundingBox();
    const engine::Rect leftHalf(box.origin, Size(box.size.width / 2, box.size.height));
    const engine::Rect rightHalf(box.getMidX(), box.getMinY(), box.size.width / 2, box.size.height);

    // Shows that the right half has ink to begin with, so the zero counts below mean something.
    EXPECT_GT(countPixelsUnlike(*render(), rightHalf, black), 0);
    label->setLettersOpacity(0);
    EXPECT_EQ(countPixelsUnlike(*render(), box, black), 0);
    // Single letters can be turned on again after all were set to 0. A and B, two of eight
    // letters, lie in the left half.
    label->setLetterOpacity(0, 255);
    label->setLetterOpacity(1, 255);
    const auto firstTwo = render();
    EXPECT_GT(countPixelsUnlike(*firstTwo, leftHalf, black), 0);
    EXPECT_EQ(countPixelsUnlike(*firstTwo, rightHalf, black), 0);
    EXPECT_EQ(label->getLetterOpacity(2), 0);
}

TEST_F(LabelTest, AlignmentPlacesTheTextInsideFixedDimensions) {
    const engine::Color4B black{0, 0, 0, 255};
    Label* label = Label::createWithTTF("Hi", VORNIK_DEFAULT_FONT, kFontSize, Size(400, 200),
                                        engine::TextHAlignment::RIGHT, engine::TextVAlignment::BOTTOM);
    label->setPosition(320, 568);
    scene->addChild(label);
    EXPECT_EQ(label->getContentSize(), Size(400, 200));
    const engine::Rect box = label->getBoundingBox();
    // The lower right quarter of the 400 x 200 box. The short text fits inside it when aligned
    // right and bottom, and leaves it entirely once the alignment changes to left and top.
    const engine::Rect lowerRight(box.getMidX(), box.getMinY(), 200, 100);
    EXPECT_GT(countPixelsUnlike(*render(), lowerRight, black), 0);
    label->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    EXPECT_EQ(countPixelsUnlike(*render(), lowerRight, black), 0);
}

}  // namespace
}  // namespace vornik::test
