/*
 * Gives the shared verdict popup the sound and pictures for a right answer; VerdictLayer does the
 * rest.
 */
#include "game/results/ClearLayer.h"

#include "engine/scene/Node.h"

namespace game {

ClearLayer* ClearLayer::create() {
    return engine::createNode<ClearLayer>();
}

bool ClearLayer::init() {
    return initWithVerdict(SoundManager::Correct, "result/clear/bg.png", "result/clear/btn_close.png");
}

}  // namespace game
