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
/// typed text arrives through insertText (from the window's text input or a script) at the
/// caret, which the editing keys move; return or a tap elsewhere ends editing. While editing,
/// a blinking caret shows where the next letter goes, a selection is drawn behind its text,
/// and the text an input method is composing is shown underlined at the caret.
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
    /// Puts text at the caret, in place of the selection (line breaks ignored in single-line
    /// mode), ends any composition and reports the change.
    void insertText(const std::string& text);
    /// Removes the selection, or else the letter before the caret.
    void deleteBackward();
    /// Removes the selection, or else the letter after the caret.
    void deleteForward();
    /// Moves the caret one letter left or right (to the selection's edge when there is one),
    /// or to the start or the end; the selection goes.
    void moveCaretLeft();
    void moveCaretRight();
    void moveCaretToStart();
    void moveCaretToEnd();
    /// Selects the whole text; what is typed next replaces it.
    void selectAll();
    /// The text an input method is composing, shown at the caret until it is typed or
    /// given up ("" ends the composition); not part of the box's text.
    void setComposition(const std::string& text);
    const std::string& getComposition() const { return composition_; }
    /// Where the caret is, in letters from the start.
    int getCaretIndex() const;
    /// The selected text ("" when nothing is selected).
    std::string getSelectedText() const;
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
    /// Places the caret, the selection and the composition's underline over the shown text.
    void refreshCaret();
    /// The width of the text's first bytes in the box's font.
    float advanceOf(const std::string& text, size_t bytes) const;
    bool hasSelection() const { return anchor_ != std::string::npos && anchor_ != caret_; }
    /// Removes the selected text; false when there was none.
    bool eraseSelection();
    void reportChange();
    /// Shows the caret blinking while editing, hides it otherwise.
    void showCaret(bool editing);
    bool contains(const Vec2& worldPoint) const;

    std::string text_;
    /// The caret's and the selection anchor's byte offsets in text_ (npos: no anchor).
    size_t caret_ = 0;
    size_t anchor_ = std::string::npos;
    std::string composition_;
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
    Node* caretNode_ = nullptr;
    Node* selectionNode_ = nullptr;
    Node* compositionLine_ = nullptr;
    RefPtr<EventListenerTouchOneByOne> listener_;
};

}  // namespace engine
