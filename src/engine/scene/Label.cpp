#include "engine/scene/Label.h"

#include <utf8.h>

#include <algorithm>

#include "engine/platform/FontCache.h"
#include "engine/platform/Texture2D.h"
#include "engine/render/RenderContext.h"

namespace engine {

namespace {

bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Scripts written without spaces (Chinese, Japanese, Korean, full-width forms): a line may
// break between any two of their characters.
bool isCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Marks a line may not begin with (stops, closing brackets, small kana, the long-vowel mark)
// and marks it may not end with (opening brackets), as Japanese typesetting keeps them.
bool cannotStartLine(char32_t c) {
    static const std::u32string marks =
        U"、。，．・：；？！ー…‥）」』】〕〉》］｝ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ!?),.:;]}";
    return marks.find(c) != std::u32string::npos;
}

bool cannotEndLine(char32_t c) {
    static const std::u32string marks = U"（「『【〔〈《［｛([{";
    return marks.find(c) != std::u32string::npos;
}

// The typesetting bans come first and win over any permission. A space allows a break after it but
// not before it, so in "a b" the space stays at the end of the first line.
bool canBreakBetween(char32_t before, char32_t after) {
    if (cannotStartLine(after) || cannotEndLine(before)) return false;
    return isSpace(before) || isCjk(before) || isCjk(after);
}

// The text's code points; bytes that are not valid UTF-8 become U+FFFD.
std::u32string decode(const std::string& text) {
    const std::string valid = utf8::replace_invalid(text);
    std::u32string codepoints;
    // The unchecked converter does not test its input, so the replacement of invalid bytes has to
    // come first.
    utf8::unchecked::utf8to32(valid.begin(), valid.end(), std::back_inserter(codepoints));
    return codepoints;
}

// One code point on a line. letter is its number in the whole text, and glyph is borrowed from the
// font, not owned.
struct LineLetter {
    int letter;
    char32_t codepoint;
    const Glyph* glyph;
};
using Line = std::vector<LineLetter>;

// Sums the advances of the half-open range from..to, so equal bounds give 0.
float advanceOf(const Line& line, size_t from, size_t to) {
    float width = 0.0f;
    for (size_t i = from; i < to; ++i) {
        width += static_cast<float>(line[i].glyph->advance);
    }
    return width;
}

// Width of a line without the spaces hanging at its end.
float visibleWidth(const Line& line) {
    // With advances 10, 10, 5 and 5 for "ab" and two spaces the result is 20, not 30. A line of
    // spaces alone has width 0.
    size_t end = line.size();
    while (end > 0 && isSpace(line[end - 1].codepoint)) {
        --end;
    }
    return advanceOf(line, 0, end);
}

// Where a line that cannot take `next` is cut: the index of the first letter that moves to
// the next line. line.size() moves nothing (break before `next`).
size_t breakIndex(const Line& line, char32_t next) {
    // The line must not be empty, because back() is read; breakLines checks this before calling.
    if (canBreakBetween(line.back().codepoint, next)) {
        return line.size();
    }
    // Searches from the right for the last allowed break. For "ab cd" followed by "e" it returns
    // 3, so "ab " stays and "cd" moves on. Index 0 is left out because it would move the whole
    // line and leave an empty one behind.
    for (size_t i = line.size() - 1; i > 0; --i) {
        if (canBreakBetween(line[i - 1].codepoint, line[i].codepoint)) {
            return i;
        }
    }
    return line.size();  // one long word: cut it where it overflows
}

}  // namespace

struct Label::Layout {
    struct PlacedLetter {
        int letter;
        char32_t codepoint;
        float x;
        float lineTop;  // distance from the top of the box to the top of the letter's line
        const Glyph* glyph;
    };
    /// The letters' glyphs rasterised for a frame of more pixels than points, in the order of
    /// `placed`; made when first drawn at that scale.
    struct ScaledGlyphs {
        float scale = 1.0f;
        std::vector<const Glyph*> glyphs;
    };

    Font* font = nullptr;
    std::vector<Line> lines;
    std::vector<PlacedLetter> placed;
    Size textSize;
    ScaledGlyphs scaled;

    void breakLines(const std::u32string& text, float wrapWidth);
    void place(const Size& box, TextHAlignment h, TextVAlignment v);
    /// The glyphs of `placed` at the scale: the layout's own at 1, else the font file's at the
    /// size times the scale.
    const std::vector<const Glyph*>& glyphsAt(float scale, const std::string& fontFile, float fontSize);
};

void Label::Layout::breakLines(const std::u32string& text, float wrapWidth) {
    lines.clear();
    // Empty text or a missing font gives zero lines, and so a text height of zero and nothing to
    // draw.
    if (text.empty() || font == nullptr) {
        return;
    }
    Line line;
    float penX = 0.0f;
    int letter = 0;
    for (const char32_t c : text) {
        // A line break takes no letter number. "a\n" gives two lines, the second one empty.
        if (c == U'\n') {
            lines.push_back(std::move(line));
            line.clear();
            penX = 0.0f;
            continue;
        }
        const Glyph& glyph = font->getGlyph(c);
        const float advance = static_cast<float>(glyph.advance);
        // Spaces may hang past the edge; anything else that does not fit starts a new line.
        if (wrapWidth > 0.0f && !line.empty() && !isSpace(c) && penX + advance > wrapWidth) {
            // With a wrap width of 50 and advances of 10, "ab cd" fills the line and "e" would
            // reach 60. The cut is 3, "cd" becomes the new line with penX 20, and "e" then brings
            // it to 30.
            const size_t cut = breakIndex(line, c);
            Line rest(line.begin() + static_cast<std::ptrdiff_t>(cut), line.end());
            line.resize(cut);
            lines.push_back(std::move(line));
            line = std::move(rest);
            penX = advanceOf(line, 0, line.size());
        }
        line.push_back({letter++, c, &glyph});
        penX += advance;
    }
    // The last line has no break after it to store it, so it is added here, even when it is empty.
    lines.push_back(std::move(line));
}

void Label::Layout::place(const Size& box, TextHAlignment h, TextVAlignment v) {
    placed.clear();
    scaled = ScaledGlyphs();
    const float lineHeight = font != nullptr ? static_cast<float>(font->getLineHeight()) : 0.0f;
    const float textHeight = lineHeight * static_cast<float>(lines.size());
    float top = 0.0f;
    if (v == TextVAlignment::CENTER) {
        top = (box.height - textHeight) * 0.5f;
    } else if (v == TextVAlignment::BOTTOM) {
        top = box.height - textHeight;
    }
    for (const Line& line : lines) {
        const float width = visibleWidth(line);
        float x = 0.0f;
        if (h == TextHAlignment::CENTER) {
            x = (box.width - width) * 0.5f;
        } else if (h == TextHAlignment::RIGHT) {
            x = box.width - width;
        }
        for (const LineLetter& letter : line) {
            if (letter.glyph->texture) {
                placed.push_back({letter.letter, letter.codepoint, x, top, letter.glyph});
            }
            x += static_cast<float>(letter.glyph->advance);
        }
        top += lineHeight;
    }
}

const std::vector<const Glyph*>& Label::Layout::glyphsAt(float scale, const std::string& fontFile, float fontSize) {
    if (scale == scaled.scale && scaled.glyphs.size() == placed.size()) {
        return scaled.glyphs;
    }
    scaled.scale = scale;
    scaled.glyphs.clear();
    Font* scaledFont = scale == 1.0f ? nullptr : FontCache::getInstance()->getFont(fontFile, fontSize * scale);
    for (const PlacedLetter& letter : placed) {
        scaled.glyphs.push_back(scaledFont != nullptr ? &scaledFont->getGlyph(letter.codepoint) : letter.glyph);
    }
    return scaled.glyphs;
}

Label::Label() : layout_(std::make_unique<Layout>()) {}

Label::~Label() = default;

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    if (label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = hAlignment;
    vAlign_ = vAlignment;
    // The font has to be set before setString, which lays out the text at once.
    layout_->font = FontCache::getInstance()->getFont(fontFile, fontSize);
    setString(text);
    return true;
}

void Label::setString(const std::string& text) {
    text_ = text;
    const std::u32string codepoints = decode(text_);
    const auto letters = std::count_if(codepoints.begin(), codepoints.end(), [](char32_t c) { return c != U'\n'; });
    // Every letter starts fully opaque again, so opacities set for the previous text are lost. The
    // new size must match the letter numbers that relayout hands out, because draw uses them as
    // indexes without a check.
    letterOpacity_.assign(static_cast<size_t>(letters), 255);
    relayout();
}

void Label::setWidth(float width) { setDimensions(width, dimensions_.height); }

void Label::setDimensions(float width, float height) {
    // Negative values become 0, which means that direction follows the text.
    dimensions_ = Size(std::max(0.0f, width), std::max(0.0f, height));
    relayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    hAlign_ = h;
    vAlign_ = v;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }

void Label::setVerticalAlignment(TextVAlignment v) { setAlignment(hAlign_, v); }

void Label::setTextColor(const Color4B& color) { textColor_ = color; }

void Label::relayout() {
    layout_->breakLines(decode(text_), dimensions_.width);
    float widest = 0.0f;
    for (const Line& line : layout_->lines) {
        widest = std::max(widest, visibleWidth(line));
    }
    const float lineHeight = layout_->font != nullptr ? static_cast<float>(layout_->font->getLineHeight()) : 0.0f;
    layout_->textSize = Size(widest, lineHeight * static_cast<float>(layout_->lines.size()));
    // Each direction is decided on its own: dimensions of (100, 0) around text of 80x30 give a box
    // of 100x30.
    const Size box(dimensions_.width > 0.0f ? dimensions_.width : layout_->textSize.width,
                   dimensions_.height > 0.0f ? dimensions_.height : layout_->textSize.height);
    layout_->place(box, hAlign_, vAlign_);
    setContentSize(box);
}

int Label::getStringLength() const { return static_cast<int>(letterOpacity_.size()); }

void Label::setLetterOpacity(int index, uint8_t opacity) {
    // An index outside the text is ignored, so a caller that counts past the last letter does no
    // harm.
    if (index >= 0 && static_cast<size_t>(index) < letterOpacity_.size()) {
        letterOpacity_[static_cast<size_t>(index)] = opacity;
    }
}

uint8_t Label::getLetterOpacity(int index) const {
    // An index outside the text reads as fully transparent.
    if (index < 0 || static_cast<size_t>(index) >= letterOpacity_.size()) {
        return 0;
    }
    return letterOpacity_[static_cast<size_t>(index)];
}

void Label::setLettersOpacity(uint8_t opacity) { std::fill(letterOpacity_.begin(), letterOpacity_.end(), opacity); }

int Label::getLineCount() const { return static_cast<int>(layout_->lines.size()); }

Size Label::getTextSize() const { return layout_->textSize; }

void Label::draw(RenderContext& context, const Transform& worldTransform, uint8_t opacity) {
    const int textAlpha = opacity * textColor_.a / 255;
    const Color3B tint{static_cast<uint8_t>(textColor_.r * color_.r / 255),
                       static_cast<uint8_t>(textColor_.g * color_.g / 255),
                       static_cast<uint8_t>(textColor_.b * color_.b / 255)};
    // The layout is in points; each letter's picture is rasterised for the frame's pixels and
    // drawn at the letter's place, a pixel of it 1 / scale points.
    const float scale = context.getDrawingScale();
    const std::vector<const Glyph*>& glyphs = layout_->glyphsAt(scale, fontFile_, fontSize_);
    for (size_t i = 0; i < layout_->placed.size(); ++i) {
        const Layout::PlacedLetter& letter = layout_->placed[i];
        const int alpha = textAlpha * letterOpacity_[static_cast<size_t>(letter.letter)] / 255;
        const Glyph* glyph = glyphs[i];
        if (alpha == 0 || !glyph->texture) {
            continue;
        }
        const Size glyphSize(glyph->texture->getContentSize().width / scale, glyph->texture->getContentSize().height / scale);
        const float top = letter.lineTop + static_cast<float>(glyph->top) / scale;
        const float bottom = contentSize_.height - top - glyphSize.height;
        const Vec2 lowerLeft = worldTransform.apply(Vec2(letter.x, bottom));
        const Vec2 upperRight = worldTransform.apply(Vec2(letter.x + glyphSize.width, bottom + glyphSize.height));
        context.drawTexture(glyph->texture.get(),
                            Rect(lowerLeft, Size(upperRight.x - lowerLeft.x, upperRight.y - lowerLeft.y)),
                            static_cast<uint8_t>(alpha), tint);
    }
}

}  // namespace engine
