/*
 * Lays out the keyword dialog from the bottom of the panel upwards: the done button first, then
 * the input frame above it, then the edit box over the frame. The box's events go to the delegate
 * given to init, not to this class, so the box moves and the hint hides or returns only when
 * editingBegan and editingEnded are called. Both use members that init fills in, so they need an
 * init that succeeded.
 */
#include "game/results/KeyInputDialogLayer.h"

#include "engine/scene/Button.h"
#include "engine/scene/EditBox.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/context/GameContext.h"
#include "game/text/Localize.h"
#include "game/text/Utility.h"
#include "game/ui/PopupSupport.h"

namespace game {

using namespace engine;

namespace {

// The strings-file key of the grey hint in the empty frame.
constexpr const char* kPlaceholderKey = "keyword_placeholder";
constexpr Color4B kPlaceholderColor{100, 100, 100, 255};
constexpr float kFontSize = 20.0f;
// While the keyword is typed, the box sits this far above the frame's centre.
constexpr float kEditingLift = 20.0f;

}  // namespace

KeyInputDialogLayer* KeyInputDialogLayer::create(GameContext& context, const Size& size,
                                                 EditBoxDelegate* delegate) {
    return engine::initNode(new KeyInputDialogLayer(context), size, delegate);
}

bool KeyInputDialogLayer::init(const Size& size, EditBoxDelegate* delegate) {
    if (!initShade(size)) return false;

    auto* panel = addPanel("line/input/base.png", 50.0f);
    const Size panelSize = panel->getContentSize();

    auto* close = PopupSupport::createButton(context_, "line/input/btn_close.png",
                                             [this] { report(onClose, "onClose"); });
    close->setPosition(panelSize.width - 20.0f, panelSize.height - 20.0f);
    panel->addChild(close);

    auto* help = PopupSupport::createButton(context_, "line/input/word_link.png",
                                            [this] { report(onHelp, "onHelp"); });
    help->setPosition(panelSize.width * 0.5f, panelSize.height * 0.5f + 70.0f);
    panel->addChild(help);

    auto* done = PopupSupport::createButton(
        context_, "line/input/btn_completed.png", [this] { report(onDone, "onDone"); },
        PopupSupport::Sound::Silent);
    // The frame's height below builds on this one: a done button 80 high gets 40 + 45 = 85.
    const float doneY = done->getContentSize().height * 0.5f + 45.0f;
    done->setPosition(panelSize.width * 0.5f, doneY);
    panel->addChild(done);

    inputFrame_ = PopupSupport::createSprite(context_, "line/input/input_frame.png");
    const Size frameSize = inputFrame_->getContentSize();
    // Leaves a gap of 30 between button and frame: with doneY 85, a button 80 high and a frame 60
    // high, y is 85 + 40 + 30 + 30 = 185.
    const Vec2 framePos(panelSize.width * 0.5f,
                        doneY + done->getContentSize().height * 0.5f + frameSize.height * 0.5f + 30.0f);
    inputFrame_->setPosition(framePos);
    panel->addChild(inputFrame_);

    // A child of the frame, so it is placed in the frame's coordinates, unlike the edit box, which
    // is a child of the panel.
    placeholderLabel_ =
        Utility::createCustomLabel(context_.localize(), context_.localize().getString(kPlaceholderKey),
                                   kFontSize, frameSize.width - 40.0f, kPlaceholderColor);
    placeholderLabel_->setPosition(frameSize.width * 0.5f, frameSize.height * 0.5f - 3.0f);
    inputFrame_->addChild(placeholderLabel_);

    auto* editBox = EditBox::create(Size(frameSize.width - 40.0f, frameSize.height - 30.0f), "");
    editBox->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Starts in the raised editing position, the same one editingBegan sets.
    editBox->setPosition(framePos.x, framePos.y + kEditingLift);
    editBox->setFont(context_.localize().getString("font"), kFontSize);
    editBox->setFontColor(Color3B::BLACK);
    // The box's own hint stays empty because placeholderLabel_ shows it; text here would appear as
    // a second hint.
    editBox->setPlaceHolder("");
    editBox->setPlaceholderFontColor(Color3B{100, 100, 100});
    editBox->setPlaceholderFontSize(kFontSize);
    editBox->setReturnType(EditBox::ReturnType::DONE);
    editBox->setInputMode(EditBox::InputMode::SINGLE_LINE);
    editBox->setDelegate(delegate);
    panel->addChild(editBox);
    PopupSupport::declareKeys(this, close, done);
    return true;
}

// Frame and box share the panel as parent, so the frame's position can be used for the box
// unconverted: a frame at y 185 puts the box at 205.
void KeyInputDialogLayer::editingBegan(EditBox* editBox) {
    editBox->setPosition(inputFrame_->getPositionX(), inputFrame_->getPositionY() + kEditingLift);
    placeholderLabel_->setVisible(false);
}

// With text the hint is left alone, which relies on editingBegan having hidden it; otherwise it
// would stay visible together with the typed keyword.
void KeyInputDialogLayer::editingEnded(EditBox* editBox, bool hasText) {
    if (hasText) {
        editBox->setPosition(inputFrame_->getPosition());
    } else {
        placeholderLabel_->setVisible(true);
    }
}

}  // namespace game
