#include "game/results/DateRetryLayer.h"

#include "engine/scene/Button.h"
#include "engine/scene/Sprite.h"
#include "game/platform/NativeManager.h"
#include "game/platform/ReachabilityManager.h"
#include "game/ui/PopupSupport.h"

namespace game {

using namespace engine;

DateRetryLayer* DateRetryLayer::create(GameContext& context, StageManager::kGender gender) {
    return engine::initNode(new DateRetryLayer(context), gender);
}

bool DateRetryLayer::init(StageManager::kGender gender) {
    if (!Layer::init()) {
        return false;
    }
    ReachabilityManager::checkNetwork();
    PopupSupport::fillScreen(this);

    auto* bg =
        PopupSupport::createSprite(context_, gender == 1 ? "date/bg_retry1.png" : "date/bg_retry2.png");
    bg->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    addChild(bg);
    const Size bgSize = bg->getContentSize();

    auto* again = PopupSupport::createButton(context_, "result/retry/btn_again.png", [this] {
        RefPtr<DateRetryLayer> keepAlive(this);
        PopupSupport::notify(onAgain, "onAgain");
        removeFromParent();
    });
    // Placed by its unscaled size, then drawn at three quarters.
    const Size againSize = again->getContentSize();
    again->setScale(0.75f);
    again->setPosition(bgSize.width * 0.5f + againSize.width * 0.5f - 50.0f,
                       bgSize.height * 0.5f + againSize.height * 0.5f + 8.0f);
    bg->addChild(again);

    auto* list = PopupSupport::createButton(context_, "result/retry/btn_list.png",
                                            [this] { PopupSupport::notify(onList, "onList"); });
    const Size listSize = list->getContentSize();
    list->setScale(1.0f);
    list->setPosition(bgSize.width * 0.5f - listSize.width * 0.5f - 18.0f,
                      bgSize.height * 0.5f + listSize.height * 0.5f + 20.0f);
    bg->addChild(list);
    // Like every popup it keeps touches from the scene below: the header's back and settings
    // buttons under it would leave or stack a second rectangle over its own.
    PopupSupport::blockTouchesBelow(this);
    PopupSupport::declareKeys(this, list, again);
    return true;
}

}  // namespace game
