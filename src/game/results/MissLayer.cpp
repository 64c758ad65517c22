/*
 * Builds the wrong-answer popup by giving the shared verdict setup its Incorrect sound, background
 * picture and close-button picture.
 */
#include "game/results/MissLayer.h"

#include "engine/scene/Node.h"
#include "game/context/GameContext.h"

namespace game {

MissLayer* MissLayer::create(GameContext& context) {
    return engine::initNode(new MissLayer(context));
}

bool MissLayer::init() {
    return initWithVerdict(SoundManager::Incorrect, "result/miss/bg.png", "result/miss/btn_close.png");
}

}  // namespace game
