#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class EditBox;
class Label;
class EventListenerTouchOneByOne;

/// Receives what happens in an edit box.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* editBox) { (void)editBox; }
    virtual void editBoxEditingDidEnd(EditBox* editBox) { (void)editBox; }
    virtual void editBoxTextChanged(EditBox* editBox, const std::string& text) = 0;
    virtual void editBoxReturn(EditBox* editBox) = 0;
};

/// A single-line text input. Tapping it starts editing (only one box edits at a time);
/// typed text arrives through insertText (from the window's text input or a script);
/// return or a tap elsewhere ends editing. While editing, a blinking caret follows the text.
class EditBox : public Node {
public:
    enum class ReturnType { DEFAULT, DONE, SEND, SEARCH, GO };
    enum class InputMode { ANY, SINGLE_LINE };

    /// A box of the given size with an optional background image ("" for none).
    static EditBox* create(const Size& size, const std::string& backgroundImage = "");
    ~EditBox() override;
    using Node::init;
    bool init(const Size& size, const std::string& backgroundImage);

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setFont(const std::string& fontFile, float size);
    void setFontColor(const Color3B& color);
    void setPlaceHolder(const std::string& text);
    void setPlaceholderFontColor(const Color3B& color);
    void setPlaceholderFontSize(float size);
    void setReturnType(ReturnType type) { returnType_ = type; }
    ReturnType getReturnType() const { return returnType_; }
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    /// Not owned; the delegate must outlive the box (usually it is the popup holding it).
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }

    void beginEditing();
    void endEditing();
    bool isEditing() const;
    /// Appends text (line breaks ignored in single-line mode) and reports the change.
    void insertText(const std::string& text);
    /// Removes the last UTF-8 character.
    void deleteBackward();
    /// The return key: tells the delegate, then ends editing.
    void pressReturn();
    /// The box being edited, or nullptr.
    static EditBox* getEditing();

    void onEnter() override;
    /// Leaving the scene stops editing without telling the delegate.
    void onExit() override;
    /// Text longer than the box is cut at its edges.
    bool clipsChildren() const override { return true; }
    std::string getDescriptionText() const override { return text_; }

protected:
    EditBox();
    void refreshLabel();
    /// Puts the caret after the text, in the font's size and colour.
    void refreshCaret();
    /// Shows the caret blinking while editing, hides it otherwise.
    void showCaret(bool editing);
    bool contains(const Vec2& worldPoint) const;

    std::string text_;
    std::string placeholder_;
    std::string fontFile_;
    float fontSize_ = 20.0f;
    Color3B fontColor_ = Color3B::BLACK;
    Color3B placeholderColor_{128, 128, 128};
    float placeholderFontSize_ = 20.0f;
    ReturnType returnType_ = ReturnType::DEFAULT;
    InputMode inputMode_ = InputMode::SINGLE_LINE;
    EditBoxDelegate* delegate_ = nullptr;
    Label* label_ = nullptr;
    Node* caret_ = nullptr;
    RefPtr<EventListenerTouchOneByOne> listener_;
};

}  // namespace engine
