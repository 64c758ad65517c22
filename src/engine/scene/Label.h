#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

/// Text drawn with a TrueType font. Anchor at its centre. With a wrap width (setWidth)
/// lines break at that width and the height grows with the text; with fixed dimensions
/// (setDimensions) the text is aligned inside that box. Every letter has its own opacity
/// so that a typewriter effect can reveal the text letter by letter.
class Label : public Node {
public:
    /// A label in the font file (resolved through the search paths, or absolute) at the size
    /// in points. When the font cannot be opened the engine's default font is used instead.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(),
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    ~Label() override;

    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    /// Wrap width (0 = no wrapping); the height follows the text unless it was fixed.
    void setWidth(float width);
    /// Fixed box; 0 for a dimension means "follow the text" in that direction.
    void setDimensions(float width, float height);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h);
    void setVerticalAlignment(TextVAlignment v);
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    float getFontSize() const { return fontSize_; }
    const std::string& getFontFile() const { return fontFile_; }

    /// Number of letters (UTF-8 code points other than line breaks).
    int getStringLength() const;
    /// Opacity of one letter, 0..255 (multiplied with the node's cascaded opacity).
    void setLetterOpacity(int index, uint8_t opacity);
    uint8_t getLetterOpacity(int index) const;
    /// Sets every letter's opacity.
    void setLettersOpacity(uint8_t opacity);
    /// Number of laid-out lines.
    int getLineCount() const;
    /// Extent of the laid-out text itself: its widest line and the height of all lines
    /// (the content size may be larger when dimensions are fixed).
    Size getTextSize() const;

    void draw(RenderContext& context, const Transform& worldTransform, uint8_t opacity) override;
    std::string getDescriptionText() const override { return text_; }

    struct Layout;

protected:
    Label();
    void relayout();

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12.0f;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Color4B textColor_ = Color4B::WHITE;
    std::vector<uint8_t> letterOpacity_;
    std::unique_ptr<Layout> layout_;
};

}  // namespace engine
