/*
 * Chains two host replies: a yes to the question starts the video, and the video's success queues
 * the grant on the scheduler. Each step keeps its wait in its own HostReply, which cancel() drops.
 */
#include "game/ads/RewardVideo.h"

#include "engine/core/Scheduler.h"
#include "engine/scene/Director.h"
#include "game/platform/CustomEvents.h"
#include "game/platform/NativeManager.h"
#include "game/text/Localize.h"

namespace game {

void RewardVideo::offer(const std::string& question, std::function<void()> grant) {
    confirmation_.cancel();
    // Registered before the host is asked, so an answer given during the call is not missed;
    // play() keeps the same order.
    confirmation_ = HostReply::await(
        events::kConfirmPositive, events::kConfirmNegative,
        [this, grant = std::move(grant)] { play(grant); }, {});
    native_.confirmMessage(question, strings_.getString("yes"), strings_.getString("no"));
}

void RewardVideo::play(std::function<void()> grant) {
    video_.cancel();
    video_ = HostReply::await(
        events::kVideoSuccess, events::kVideoFailed,
        [grant = std::move(grant)] {
            engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(grant);
        },
        {});
    native_.showVideoReward();
}

void RewardVideo::cancel() {
    confirmation_.cancel();
    video_.cancel();
}

}  // namespace game
