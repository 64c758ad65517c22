#pragma once
// Every method the game calls on the host, with its class and signature: the table a
// complete host registers.

#include <array>

#include "host/HostInterface.h"

namespace host {

struct MethodSpec {
    const char* className;
    const char* name;
    const char* signature;
};

inline constexpr std::array<MethodSpec, 20> kHostMethods{{
    {kActivityClass, "getLanguageCode", "()S"},
    {kActivityClass, "openURL", "(S)V"},
    {kActivityClass, "copyToClipBoard", "(S)V"},
    {kActivityClass, "shareTwitter", "(SS)V"},
    {kActivityClass, "confirmMessage", "(SSS)V"},
    {kActivityClass, "isReadyVideo", "()Z"},
    {kActivityClass, "showVideoReward", "()V"},
    {kActivityClass, "showInterstitial", "()V"},
    {kActivityClass, "showFooterBanner", "()V"},
    {kActivityClass, "hideFooterBanner", "()V"},
    {kActivityClass, "setupRectangle", "(I)V"},
    {kActivityClass, "setupAdgRectangle", "(I)V"},
    {kActivityClass, "showRectangle", "(IF)V"},
    {kActivityClass, "hideRectangle", "(I)V"},
    {kActivityClass, "showAdgRectangle", "(IF)V"},
    {kActivityClass, "hideAdgRectangle", "(I)V"},
    {kActivityClass, "sendScreen", "(S)V"},
    {kActivityClass, "sendRetention", "(S)V"},
    {kActivityClass, "showContentNotice", "(SS)V"},
    {kReachabilityClass, "checkNetwork", "()V"},
}};

}  // namespace host
