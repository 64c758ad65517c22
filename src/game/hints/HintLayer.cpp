/*
 * Shows one hint text under a title, with a close button that removes the popup. init looks the
 * stage up by its id, lets hintText choose between the stage's hint and the section's, and stacks
 * title and hint downwards from the background's top edge. The section is read during init and not
 * kept, so the caller's record need not outlive the call.
 */
#include "game/hints/HintLayer.h"

#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/context/GameContext.h"
#include "game/text/Localize.h"
#include "game/text/Utility.h"
#include "game/ui/PopupSupport.h"

namespace game {

HintLayer* HintLayer::create(GameContext& context, const StageManager::SectionData& section, int stageId) {
    return engine::initNode(new HintLayer(context), section, stageId);
}

std::string HintLayer::hintText(const StageManager::SectionData& section, const StageManager::StageData& stage) {
    // A word puzzle has one question, so its hint belongs to the stage.
    return stage.stageType == StageManager::WordPuzzle ? stage.hint : section.hint;
}

bool HintLayer::init(const StageManager::SectionData& section, int stageId) {
    if (!initWithColor(engine::Color4B{0, 0, 0, 200})) return false;
    PopupSupport::fillScreen(this);
    const engine::Size size = getContentSize();

    auto* background = PopupSupport::createSprite(context_, "popup/popup_bg.png");
    background->setScale(1.0f);
    background->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(background);
    const engine::Size bg = background->getContentSize();

    auto* titleLabel = Utility::createCustomLabel(context_.localize(), context_.localize().getString("hint"), 30,
                                             bg.width - 20, engine::Color4B::BLACK);
    titleLabel->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    const float titleHeight = titleLabel->getContentSize().height;
    const float titleY = bg.height - titleHeight * 0.5f - 20;
    titleLabel->setPosition(bg.width * 0.5f, titleY);
    background->addChild(titleLabel);

    auto* closeButton =
        PopupSupport::createButton(context_, "popup/btn_close.png", [this] { removeFromParent(); });
    // Measured from the background's lower edge, with 80 taken off: a button 100 high is centred
    // at -30, so it hangs mostly below the picture.
    closeButton->setPosition(bg.width * 0.5f, closeButton->getContentSize().height * 0.5f - 80);
    background->addChild(closeButton);

    // An unknown id gives a blank record whose stageType is 0, a picture riddle, so hintText falls
    // back to the section's hint.
    const StageManager::StageData stage = context_.stageManager().getStageData(stageId);
    auto* hintLabel = Utility::createCustomLabel(context_.localize(), hintText(section, stage), 30, bg.width - 40,
                                            engine::Color4B::BLACK);
    const float hintHeight = hintLabel->getContentSize().height;
    // The hint's height depends on how its text wraps, so it is measured before placing. The text
    // starts 40 below the title: with the title's lower edge at 440 and a hint 100 high, the
    // centre is 350 and the top 400.
    hintLabel->setPosition(bg.width * 0.5f, titleY - titleHeight * 0.5f - 30 - hintHeight * 0.5f - 10);
    background->addChild(hintLabel);

    PopupSupport::blockTouchesBelow(this);
    // Close fills both button roles here, as the popup offers no other choice.
    PopupSupport::declareKeys(this, closeButton, closeButton);
    return true;
}

}  // namespace game
