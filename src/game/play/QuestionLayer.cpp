/*
 * Shows the question in a popup over a dimmed screen that holds back touches until it is closed.
 * create passes the stage and section to init, which picks the wording by stage type, stacks title
 * and body downwards from the panel's top and adds a close button. The texts are read once during
 * init, so a later change of section needs a new layer.
 */
#include "game/play/QuestionLayer.h"

#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/context/GameContext.h"
#include "game/text/Localize.h"
#include "game/text/UtilString.h"
#include "game/text/Utility.h"
#include "game/ui/PopupSupport.h"

namespace game {

namespace {

// The title format comes from the strings file; a broken one shows as it stands.
std::string sectionTitle(Localize& strings, int number) {
    return UtilString::format(strings.getString("section_file"), number);
}

}  // namespace

QuestionLayer* QuestionLayer::create(GameContext& context, const StageManager::StageData& stage,
                                     const StageManager::SectionData& section, bool first) {
    return engine::initNode(new QuestionLayer(context), stage, section, first);
}

bool QuestionLayer::init(const StageManager::StageData& stage, const StageManager::SectionData& section,
                         bool /*first*/) {
    if (!initWithColor(engine::Color4B{0, 0, 0, 200})) return false;
    PopupSupport::fillScreen(this);
    const engine::Size size = getContentSize();

    auto* background = PopupSupport::createSprite(context_, "popup/popup_big_bg.png");
    background->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(background);
    const engine::Size bg = background->getContentSize();

    // A picture riddle asks one question per section; a word puzzle one for the stage.
    if (stage.stageType == StageManager::PictureRiddle || stage.stageType == StageManager::WordPuzzle) {
        // A word puzzle's title number is fixed at 1 and its body comes from the stage, whatever
        // section was passed in. A stage of neither type shows the panel and close button without
        // text.
        const bool word = stage.stageType == StageManager::WordPuzzle;
        auto* titleLabel = Utility::createCustomLabel(
            context_.localize(), sectionTitle(context_.localize(), word ? 1 : section.sectionId), 70,
            bg.width - 20, engine::Color4B{1, 0, 0, 255});
        titleLabel->setHorizontalAlignment(engine::TextHAlignment::CENTER);
        const float titleHeight = titleLabel->getContentSize().height;
        // On a panel 800 high, an 80-high title is centred at 800 - 40 - 20 = 740; a body 100 high
        // then goes to 740 - 40 - 50 - 20 = 630, leaving 20 between them.
        const float titleY = bg.height - titleHeight * 0.5f - 20;
        titleLabel->setPosition(bg.width * 0.5f, titleY);
        background->addChild(titleLabel);

        auto* bodyLabel = Utility::createCustomLabel(context_.localize(), word ? stage.question : section.question,
                                                28, bg.width - 80, engine::Color4B::BLACK);
        const float bodyHeight = bodyLabel->getContentSize().height;
        bodyLabel->setPosition(bg.width * 0.5f, titleY - titleHeight * 0.5f - bodyHeight * 0.5f - 20);
        background->addChild(bodyLabel);
    }

    auto* closeButton = PopupSupport::createButton(context_, "popup/btn_close.png", [this] {
        // onClose runs before the removal, which can destroy this layer and the button's callback
        // with it.
        if (onClose) onClose();
        removeFromParent();
    });
    // The offset of 80 pushes the button below the panel's edge: at 100 high its centre is at -30.
    closeButton->setPosition(bg.width * 0.5f, closeButton->getContentSize().height * 0.5f - 80);
    background->addChild(closeButton);

    PopupSupport::blockTouchesBelow(this);
    PopupSupport::declareKeys(this, closeButton, closeButton);
    return true;
}

}  // namespace game
