/*
 * Checks how labels break, measure and draw their text. Layout is tested by comparing a label's
 * line count and size with the widths of shorter unwrapped labels in the same font, so no
 * measurement is written down as a number. Drawing is tested by rendering the scene and counting
 * or comparing pixels in parts of the label. The tests of the fallback font put the character in
 * question between two plain letters, work out its area from their widths, and compare its pixels
 * with those of the missing-glyph box.
 */
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/FontCache.h"
#include "engine/scene/Layer.h"
#include "scene/WidgetFixture.h"

namespace vornik::test {
namespace {

using engine::Label;
using engine::Size;

// Widths are compared between labels, which only works if they share a size. It is a whole number,
// as the fallback font is looked up by an integer size.
constexpr float kFontSize = 32.0f;

// A wrap width of 0 leaves the text unwrapped. The label is not in the scene: it can be measured
// as it is, but a test that renders it must add it first.
Label* makeLabel(const std::string& text, float wrapWidth = 0.0f) {
    Label* label = Label::createWithTTF(text, VORNIK_DEFAULT_FONT, kFontSize);
    label->setWidth(wrapWidth);
    return label;
}

// The reference for the layout tests: how wide the text is on a single line.
float unwrappedWidth(const std::string& text) { return makeLabel(text)->getTextSize().width; }

class LabelTest : public WidgetTest {};

// U+FFFD, what bytes that are not UTF-8 read as, is not in the IPA fonts; the fallback font
// has it. U+10FFFD is in no font the engine has: it shows the label font's missing-glyph box.
constexpr const char* kReplacementCharacter = "\xEF\xBF\xBD";
constexpr const char* kInNoFont = "\xF4\x8F\xBF\xBD";

/// A three-letter label whose first letter starts at the same point whatever its width, and
/// the area of its middle letter (between the advances of the first and the last).
struct MiddleLetter {
    // Already in the scene; a test that draws another letter at the same place removes this one
    // first.
    Label* label;
    engine::Rect area;
};

// Measures "a" and "b" alone and takes their widths off the whole label's. If they were 18 and 19
// wide and the label 70, the middle letter would start at 118 and be 33 wide. This relies on the
// advances simply adding up.
MiddleLetter placeMiddleLetter(engine::Scene* scene, const std::string& middle, float fontSize = kFontSize) {
    Label* label = Label::createWithTTF("a" + middle + "b", VORNIK_DEFAULT_FONT, fontSize);
    // Anchored at its lower left corner, the label keeps its first letter in place however wide
    // the middle one is.
    label->setAnchorPoint(engine::Vec2());
    label->setPosition(100, 500);
    scene->addChild(label);
    const float before = Label::createWithTTF("a", VORNIK_DEFAULT_FONT, fontSize)->getTextSize().width;
    const float after = Label::createWithTTF("b", VORNIK_DEFAULT_FONT, fontSize)->getTextSize().width;
    const engine::Size size = label->getContentSize();
    return {label, engine::Rect(100 + before, 500, size.width - before - after, size.height)};
}

std::vector<engine::Color4B> pixelsIn(const engine::RenderContext& context, const engine::Rect& area) {
    std::vector<engine::Color4B> pixels;
    for (int y = static_cast<int>(area.getMinY()); y < static_cast<int>(area.getMaxY()); ++y) {
        for (int x = static_cast<int>(area.getMinX()); x < static_cast<int>(area.getMaxX()); ++x) {
            pixels.push_back(context.readPixel(x, y));
        }
    }
    return pixels;
}

// Compares only as far as the shorter list reaches and does not count the rest. Where a difference
// in size matters, the caller has to check it separately.
int countDifferent(const std::vector<engine::Color4B>& a, const std::vector<engine::Color4B>& b) {
    int count = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        count += a[i] == b[i] ? 0 : 1;
    }
    return count;
}

// shortText must fit on one line of the wrap width, and longText must need at least three.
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
        // The height follows the lines of text, while the width stays at the wrap width even if no
        // line fills it.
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
        // The wrap width is derived from the line expected to come first, so the cases hold
        // whatever the font's widths are.
        const float firstLineWidth = unwrappedWidth(c.firstLine);
        // The extra point keeps rounding from pushing out the last letter, and is too little to
        // let another one in.
        Label* label = makeLabel(c.text, firstLineWidth + 1.0f);
        EXPECT_GE(label->getLineCount(), 2);
        // The text is as wide as its widest line, which is the first in these cases. Equality
        // shows that the break fell exactly there and that the space after "alpha" adds no width.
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
    // The cases have four characters, one more than fits. Breaking simply where the room runs out
    // would put the mark alone on the second line, or leave the opening bracket at the end of the
    // first.
    const float threeKana = unwrappedWidth("あいう");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label* label = makeLabel(c.text, threeKana + 1.0f);
        EXPECT_EQ(label->getLineCount(), 2);
        // The first line is "あい" in each case, so the widest line is either that or the expected
        // second one.
        EXPECT_FLOAT_EQ(label->getTextSize().width, std::max(unwrappedWidth("あい"), unwrappedWidth(c.secondLine)));
        EXPECT_LT(label->getTextSize().width, threeKana);
    }
}

TEST_F(LabelTest, LineBreaksStartNewLinesAndAreNotLetters) {
    Label* label = makeLabel("ab\ncd\n\nあ");
    // The lines are "ab", "cd", an empty one and "あ", which makes four lines but 2 + 2 + 1 = 5
    // letters. The empty line takes up a full line's height, as the last check shows.
    EXPECT_EQ(label->getLineCount(), 4);
    EXPECT_EQ(label->getStringLength(), 5);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 4 * makeLabel("ab")->getContentSize().height);
}

TEST_F(LabelTest, BrokenUtf8AndMissingFontsStillGiveALabel) {
    Label* broken = Label::createWithTTF("ab\xff\xfe", VORNIK_DEFAULT_FONT, kFontSize);
    ASSERT_NE(broken, nullptr);
    // Each of the two bad bytes counts as a letter of its own, next to "a" and "b".
    EXPECT_EQ(broken->getStringLength(), 4);
    Label* fallback = Label::createWithTTF("abc", "fonts/missing.ttf", kFontSize);
    ASSERT_NE(fallback, nullptr);
    // The same width as in the default font: that font stands in for a file that cannot be found.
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

    // Makes sure the right half has ink to begin with; otherwise the check for an empty right half
    // below would prove nothing.
    EXPECT_GT(countPixelsUnlike(*render(), rightHalf, black), 0);
    label->setLettersOpacity(0);
    EXPECT_EQ(countPixelsUnlike(*render(), box, black), 0);
    // Letters are counted from 0, so this brings back "A" and "B", which lie in the left half of
    // the eight.
    label->setLetterOpacity(0, 255);
    label->setLetterOpacity(1, 255);
    const auto firstTwo = render();
    EXPECT_GT(countPixelsUnlike(*firstTwo, leftHalf, black), 0);
    EXPECT_EQ(countPixelsUnlike(*firstTwo, rightHalf, black), 0);
    // Showing two letters leaves the others at the opacity set for the whole label.
    EXPECT_EQ(label->getLetterOpacity(2), 0);
}

TEST_F(LabelTest, ACharacterTheFontLacksIsDrawnFromTheFallbackFontNotAsABox) {
    engine::Font* font = engine::FontCache::getInstance()->getFont(VORNIK_DEFAULT_FONT, kFontSize);
    engine::Font* fallback = engine::FontCache::getInstance()->getFallbackFont(static_cast<int>(kFontSize));
    ASSERT_NE(fallback, nullptr);
    // These three conditions are what the test rests on: the label's font lacks U+FFFD, the
    // fallback has it, and neither can draw the other character. With different fonts the test
    // stops here instead of comparing the wrong glyphs.
    ASSERT_FALSE(font->hasGlyph(0xFFFD));
    ASSERT_TRUE(fallback->hasGlyph(0xFFFD));
    ASSERT_FALSE(fallback->hasGlyph(0x10FFFD));
    const engine::Color4B black{0, 0, 0, 255};

    // The box, drawn alone, as the reference the replacement character must not look like.
    const MiddleLetter box = placeMiddleLetter(scene, kInNoFont);
    const auto boxFrame = render();
    const std::vector<engine::Color4B> boxPixels = pixelsIn(*boxFrame, box.area);
    const int boxInk = countPixelsUnlike(*boxFrame, box.area, black);
    ASSERT_GT(boxInk, 0);
    // Later labels are placed at the same point, so the box must be gone before they are drawn.
    box.label->removeFromParent();

    struct Case {
        const char* name;
        std::string middle;
    };
    const Case cases[] = {{"written as U+FFFD", kReplacementCharacter}, {"a stray byte", "\xFF"}};
    // Filled by the first case and compared with by the second: a stray byte must look exactly
    // like U+FFFD written out.
    std::vector<engine::Color4B> firstPixels;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MiddleLetter letter = placeMiddleLetter(scene, c.middle);
        const auto frame = render();
        const std::vector<engine::Color4B> pixels = pixelsIn(*frame, letter.area);
        // The thresholds are scaled to the box's own ink: the glyph must have a fair amount of
        // ink, and must differ from the box by more than a few edge pixels.
        EXPECT_GT(countPixelsUnlike(*frame, letter.area, black), boxInk / 2);
        EXPECT_GT(countDifferent(pixels, boxPixels), boxInk / 2);
        // Set on the label's own baseline: nothing is drawn off the label's line but the pixel
        // or two by which the fallback font rises above the label's font.
        const engine::Rect line = letter.label->getBoundingBox();
        // Counts ink in the whole 640 by 1136 frame and again in the label's line, made two points
        // higher. Equal counts mean that nothing was drawn outside it.
        EXPECT_EQ(countPixelsUnlike(*frame, engine::Rect(0, 0, 640, 1136), black),
                  countPixelsUnlike(
                      *frame, engine::Rect(line.origin, engine::Size(line.size.width, line.size.height + 2)),
                      black));
        if (firstPixels.empty()) {
            firstPixels = pixels;
        } else {
            EXPECT_EQ(countDifferent(pixels, firstPixels), 0);
        }
        letter.label->removeFromParent();
    }
}

TEST_F(LabelTest, LetterOpacityHidesAndShowsALetterOfTheFallbackFont) {
    const engine::Color4B black{0, 0, 0, 255};
    const MiddleLetter letter = placeMiddleLetter(scene, kReplacementCharacter);
    const engine::Rect box = letter.label->getBoundingBox();
    // The letters on either side come from the label's own font. Their areas are what the box has
    // left to the left and right of the middle letter.
    const engine::Rect first(box.origin,
                             engine::Size(letter.area.getMinX() - box.getMinX(), box.size.height));
    const engine::Rect last(letter.area.getMaxX(), box.getMinY(), box.getMaxX() - letter.area.getMaxX(),
                            box.size.height);

    // Letter 1 is the middle one: the index follows the text, whichever font a letter is drawn
    // from. Its neighbours must stay visible.
    letter.label->setLetterOpacity(1, 0);
    auto frame = render();
    EXPECT_EQ(countPixelsUnlike(*frame, letter.area, black), 0);
    EXPECT_GT(countPixelsUnlike(*frame, first, black), 0);
    EXPECT_GT(countPixelsUnlike(*frame, last, black), 0);

    // Now the other way round: the whole label is hidden and only the fallback letter is brought
    // back.
    letter.label->setLettersOpacity(0);
    letter.label->setLetterOpacity(1, 255);
    frame = render();
    EXPECT_GT(countPixelsUnlike(*frame, letter.area, black), 0);
    EXPECT_EQ(countPixelsUnlike(*frame, first, black), 0);
    EXPECT_EQ(countPixelsUnlike(*frame, last, black), 0);
}

TEST_F(LabelTest, WithoutTheFallbackFontALackingCharacterIsTheBoxAndOneLogLine) {
    // The staged fallback font is found through the resource root; without one it is missing.
    // A size no other test uses, so that no glyph rendered with the fallback is kept from before.
    engine::FileUtils::getInstance()->setResourceRoot("");
    const float size = 27.0f;
    const engine::Color4B black{0, 0, 0, 255};
    ::testing::internal::CaptureStderr();
    const MiddleLetter box = placeMiddleLetter(scene, kInNoFont, size);
    const std::vector<engine::Color4B> boxPixels = pixelsIn(*render(), box.area);
    box.label->removeFromParent();
    const MiddleLetter replaced = placeMiddleLetter(scene, kReplacementCharacter, size);
    const auto frame = render();
    // Capturing ends after both labels were made and drawn, so the log covers two lacking
    // characters, not one.
    const std::string log = ::testing::internal::GetCapturedStderr();

    // Needed because countDifferent ignores pixels beyond the shorter list: without equal sizes, a
    // count of 0 could hide a difference.
    EXPECT_EQ(replaced.area.size, box.area.size);
    EXPECT_GT(countPixelsUnlike(*frame, replaced.area, black), 0);
    EXPECT_EQ(countDifferent(pixelsIn(*frame, replaced.area), boxPixels), 0);
    // Line ends are counted as log lines: the missing font is reported once, although it was
    // needed for both characters.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find(VORNIK_FALLBACK_FONT_FILE), std::string::npos) << log;
}

TEST_F(LabelTest, AlignmentPlacesTheTextInsideFixedDimensions) {
    const engine::Color4B black{0, 0, 0, 255};
    Label* label = Label::createWithTTF("Hi", VORNIK_DEFAULT_FONT, kFontSize, Size(400, 200),
                                        engine::TextHAlignment::RIGHT, engine::TextVAlignment::BOTTOM);
    label->setPosition(320, 568);
    scene->addChild(label);
    // With fixed dimensions the label keeps the size it was given and does not shrink to its text.
    EXPECT_EQ(label->getContentSize(), Size(400, 200));
    const engine::Rect box = label->getBoundingBox();
    // The y axis points up, so the quarter starting at the box's lowest y is the bottom one; 200
    // by 100 is half of 400 by 200 each way.
    const engine::Rect lowerRight(box.getMidX(), box.getMinY(), 200, 100);
    EXPECT_GT(countPixelsUnlike(*render(), lowerRight, black), 0);
    // Changing the alignment lays the text out again at once. "Hi" is far smaller than a quarter
    // of the box, so at the top left none of it reaches the lower right.
    label->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    EXPECT_EQ(countPixelsUnlike(*render(), lowerRight, black), 0);
}

}  // namespace
}  // namespace vornik::test
