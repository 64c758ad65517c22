/*
 * Gives the shared verdict popup the sound and pictures for a wrong answer; VerdictLayer does the
 * rest.
 */
#include "game/results/MissLayer.h"

#include "engine/scene/Node.h"

namespace game {

MissLayer* MissLayer::create() {
    return engine::createNode<MissLayer>();
}

bool MissLayer::init() {
    return initWithVerdict(SoundManager::Incorrect, "result/miss/bg.png", "result/miss/btn_close.png");
}

}  // namespace game
