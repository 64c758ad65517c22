#pragma once
// Start-up settings of the Five ad SDK stand-in.

#include <set>
#include <string>

namespace five {

/// Ad formats an application can ask the SDK to serve.
enum class FiveAdFormat { CustomLayout, VideoReward };

/// What FiveAd::initialize is given: the application id, the formats to serve, test mode.
struct FiveAdConfig {
    explicit FiveAdConfig(std::string applicationId) : appId(std::move(applicationId)) {}

    std::string appId;
    std::set<FiveAdFormat> formats;
    bool isTest = false;
};

}  // namespace five
