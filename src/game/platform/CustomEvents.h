#pragma once
// Names of the custom events the host's answers arrive as.

namespace game {

namespace events {
inline constexpr const char* kConfirmPositive = "confirm_positive";
inline constexpr const char* kConfirmNegative = "confirm_negative";
inline constexpr const char* kVideoSuccess = "adstir_callback_sccess";
inline constexpr const char* kVideoFailed = "adstir_callback_failed";
inline constexpr const char* kRakutenPortalClose = "RakutenPortalClose";
inline constexpr const char* kRewardVideoCompleted = "rewardBasedVideoAdDidCompletePlaying";
}  // namespace events

}  // namespace game
