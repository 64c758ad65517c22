/*
 * Builds a panel over a dimmed screen and wires its four buttons. init lays everything out from
 * the top down: the title fixes the height of the row of sound, review and share buttons, and that
 * row fixes the close button. Share and close are passed on to the opener through onShare and
 * onClose, which are read at the press, so both can be assigned once create has returned. The
 * sound button alone is kept as a field, because toggleSound swaps its picture.
 */
#include "game/menus/ConfigLayer.h"

#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/config/AppInfo.h"
#include "game/content/GameManager.h"
#include "game/context/GameContext.h"
#include "game/platform/NativeManager.h"
#include "game/sound/SoundManager.h"
#include "game/text/Localize.h"
#include "game/text/Utility.h"
#include "game/ui/PopupSupport.h"

namespace game {

namespace {
constexpr float kButtonScale = 0.9f;
// How far the sound and share buttons sit beyond touching the panel's centre line.
constexpr float kRowSpread = 70.0f;
}  // namespace

ConfigLayer* ConfigLayer::create(GameContext& context) {
    return engine::initNode(new ConfigLayer(context));
}

std::string ConfigLayer::soundImage(bool soundOn) const {
    // The lookup takes the name without its extension; ".png" is joined on afterwards.
    return context_.localize().getImagePath(soundOn ? "popup/btn_music_on" : "popup/btn_music_off") + ".png";
}

bool ConfigLayer::init() {
    if (!initWithColor(engine::Color4B{0, 0, 0, 200})) return false;
    // A handler set before init is dropped here, so onClose must be assigned after create.
    onClose = nullptr;
    PopupSupport::fillScreen(this);
    const engine::Size size = getContentSize();

    // The panel's lower edge sits 30 above the centre, leaving the lower half to the ad.
    auto* panel = PopupSupport::createSprite(context_, "popup/popup_bg.png");
    const engine::Size panelSize = panel->getContentSize();
    panel->setPosition(size.width * 0.5f, size.height * 0.5f + panelSize.height * 0.5f + 30);
    panel->setScale(1.0f, 1.0f);
    addChild(panel);

    auto* title = Utility::createCustomLabel(context_.localize(), context_.localize().getString("setting"),
                                             30, panelSize.width, engine::Color4B::BLACK);
    title->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    const float titleHeight = title->getContentSize().height;
    const float titleY = panelSize.height - titleHeight * 0.5f - 25;
    title->setPosition(panelSize.width * 0.5f, titleY);
    panel->addChild(title);

    auto* shareButton = PopupSupport::createButton(
        context_, "popup/btn_share.png", [this] { PopupSupport::notify(onShare, "ConfigLayer::onShare"); });
    const engine::Size shareSize = shareButton->getContentSize();
    // At full scale the row's top edge meets the title's lower edge. With a panel 400 high, a
    // title 30 high and a share button 80 high, titleY is 360 and rowY is 360 - 15 - 40 = 305.
    const float rowY = titleY - titleHeight * 0.5f - shareSize.height * 0.5f;
    shareButton->setPosition(panelSize.width * 0.5f + shareSize.width * 0.5f + kRowSpread, rowY);

    soundButton_ = engine::Button::create(soundImage(context_.gameManager().isSoundEnable()));
    soundButton_->addTouchEventListener([this](engine::Ref*, engine::Button::TouchEventType type) {
        // The other touch phases are ignored, so one press switches the sound once.
        if (type == engine::Button::TouchEventType::ENDED) toggleSound();
    });
    soundButton_->setPosition(panelSize.width * 0.5f - soundButton_->getContentSize().width * 0.5f - kRowSpread, rowY);

    auto* reviewButton = PopupSupport::createButton(context_, "popup/btn_review.png", [&context = context_] {
        context.nativeManager().openURL(context.appInfo().shareLink);
    });
    const engine::Size reviewSize = reviewButton->getContentSize();
    reviewButton->setPosition(panelSize.width * 0.5f, rowY);

    auto* closeButton = PopupSupport::createButton(context_, "popup/btn_close.png", [this] {
        if (onClose) onClose();
        removeFromParent();
    });
    closeButton->setPosition(panelSize.width * 0.5f,
                              rowY - reviewSize.height * 0.5f - closeButton->getContentSize().height * 0.5f - 30);

    // The positions above use the full button sizes, so the scaled buttons end up slightly further
    // apart than computed.
    for (auto* button : {shareButton, soundButton_, reviewButton, closeButton}) {
        button->setScale(kButtonScale);
        panel->addChild(button);
    }

    PopupSupport::blockTouchesBelow(this);
    PopupSupport::declareKeys(this, closeButton, closeButton);
    return true;
}

void ConfigLayer::toggleSound() {
    // The picture follows the value the sound manager returns, without reading the setting again.
    soundButton_->loadTextureNormal(soundImage(context_.soundManager().toggleSound()));
}

}  // namespace game
