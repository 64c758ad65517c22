/*
 * Builds the right-answer popup by giving the shared verdict setup its Correct sound, background
 * picture and close-button picture.
 */
#include "game/results/ClearLayer.h"

#include "engine/scene/Node.h"
#include "game/context/GameContext.h"

namespace game {

ClearLayer* ClearLayer::create(GameContext& context) {
    return engine::initNode(new ClearLayer(context));
}

bool ClearLayer::init() {
    return initWithVerdict(SoundManager::Correct, "result/clear/bg.png", "result/clear/btn_close.png");
}

}  // namespace game
