/*
 * Builds the LINE dialog on RetryDialog's shade and panel, with two kinds of action. Closing and
 * adding a friend are reported to the opener through the callbacks, while copying the app's name
 * is done here through NativeManager. Each of the latter two is offered by two buttons that share
 * one handler, so a change to the handler applies to both.
 */
#include "game/results/LineDialogLayer.h"

#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/context/GameContext.h"
#include "game/platform/NativeManager.h"
#include "game/text/Localize.h"
#include "game/text/Utility.h"
#include "game/ui/Layout.h"
#include "game/ui/PopupSupport.h"

namespace game {

using namespace engine;

LineDialogLayer* LineDialogLayer::create(GameContext& context, const Size& size) {
    return engine::initNode(new LineDialogLayer(context), size);
}

bool LineDialogLayer::init(const Size& size) {
    if (!initShade(size)) return false;

    auto* panel = addPanel("line/friend/dialog.png");
    const Size panelSize = panel->getContentSize();

    auto* close = PopupSupport::createButton(context_, "line/friend/btn_close.png",
                                             [this] { report(onClose, "onClose"); });
    close->setPosition(panelSize.width - 20.0f, panelSize.height - 20.0f);
    panel->addChild(close);

    // Copied into both add-friend buttons, so the opener cannot tell which one was released.
    auto openLine = [this] { report(onOpenLine, "onOpenLine"); };
    auto* addFriend = PopupSupport::createButton(context_, "line/friend/btn_line.png", openLine);
    addFriend->setPosition(panelSize.width * 0.5f, addFriend->getContentSize().height * 0.5f + 25.0f);
    panel->addChild(addFriend);

    auto* addFriendSmall = PopupSupport::createButton(context_, "line/friend/btn_line_s.png", openLine);
    addFriendSmall->setPosition(panelSize.width * 0.5f - 130.0f, panelSize.height - 180.0f);
    panel->addChild(addFriendSmall);

    // The bubble is itself a button, so a tap on the name it carries copies that name.
    auto* bubble = PopupSupport::createButton(
        context_, "line/friend/fukidashi.png", [this] { copyAppName(); }, PopupSupport::Sound::Silent);
    bubble->setPosition(panelSize.width * 0.5f - 55.0f, panelSize.height * 0.5f - 15.0f);
    panel->addChild(bubble);

    auto* name = Utility::createCustomLabel(context_.localize(), context_.localize().getString("app_name"),
                                            35.0f, panelSize.width * 0.5f, Color4B::BLACK);
    name->setHorizontalAlignment(TextHAlignment::CENTER);
    // The name is the bubble's child, so this is the bubble's own middle and the text follows if
    // the bubble is moved.
    name->setPosition(centreOf(bubble));
    bubble->addChild(name);

    auto* copy = PopupSupport::createButton(
        context_, "line/friend/btn_copy.png", [this] { copyAppName(); }, PopupSupport::Sound::Silent);
    // Keeps the right edge 55 inside the panel: with a panel 600 wide and a button 100 wide, x is
    // 600 - 50 - 55 = 495.
    copy->setPosition(panelSize.width - copy->getContentSize().width * 0.5f - 55.0f,
                      panelSize.height * 0.5f - 15.0f);
    panel->addChild(copy);
    PopupSupport::declareKeys(this, close, addFriend);
    return true;
}

// Reads the same string key as the label in the bubble, so the copied text matches the name shown;
// change both together.
void LineDialogLayer::copyAppName() {
    context_.nativeManager().copyToClipBoard(context_.localize().getString("app_name"));
}

}  // namespace game
