/*
 * Pins the list of host methods, entry by entry and in order, and checks that the recording host
 * accepts only names from that list. A method added, removed, renamed or moved has to be changed
 * in the expected table as well.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/HostMethods.h"
#include "host/RecordingHost.h"

namespace {

// The contract as the host log and a phone's host activity know it: changing a name or a
// signature here is changing the host, not a refactoring.
TEST(HostMethodsTest, TheListKeepsTheHostsNamesAndSignatures) {
    struct Expected {
        std::string className;
        std::string name;
        std::string signature;
    };
    const std::vector<Expected> expected = {
        {"AppActivity", "getLanguageCode", "()S"},
        {"AppActivity", "openURL", "(S)V"},
        {"AppActivity", "copyToClipBoard", "(S)V"},
        {"AppActivity", "shareTwitter", "(SS)V"},
        {"AppActivity", "confirmMessage", "(SSS)V"},
        {"AppActivity", "isReadyVideo", "()Z"},
        {"AppActivity", "showVideoReward", "()V"},
        {"AppActivity", "showInterstitial", "()V"},
        {"AppActivity", "showFooterBanner", "()V"},
        {"AppActivity", "hideFooterBanner", "()V"},
        {"AppActivity", "setupRectangle", "(I)V"},
        {"AppActivity", "setupAdgRectangle", "(I)V"},
        {"AppActivity", "showRectangle", "(IF)V"},
        {"AppActivity", "hideRectangle", "(I)V"},
        {"AppActivity", "showAdgRectangle", "(IF)V"},
        {"AppActivity", "hideAdgRectangle", "(I)V"},
        {"AppActivity", "sendScreen", "(S)V"},
        {"AppActivity", "sendRetention", "(S)V"},
        {"AppActivity", "showContentNotice", "(SS)V"},
        {"ReachabilityManager", "checkNetwork", "()V"},
    };
    // The loop indexes both lists by the size of the expected one, so a difference in length must
    // stop the test here.
    ASSERT_EQ(host::kHostMethods.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Adds the method's name to a failure, which would otherwise show only the differing
        // texts.
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(host::kHostMethods[i].className, expected[i].className);
        EXPECT_EQ(host::kHostMethods[i].name, expected[i].name);
        EXPECT_EQ(host::kHostMethods[i].signature, expected[i].signature);
    }
}

TEST(HostMethodsTest, TheRecordingHostRefusesANameTheContractLacks) {
    host::RecordingHost host;
    // A misspelt name throws instead of counting as zero calls, so a test that expects no calls
    // cannot pass because of a typing error. The correct name, never called, gives 0.
    EXPECT_THROW(host.countOf("showRectangel"), std::invalid_argument);
    EXPECT_THROW(host.leaveOut("isVideoReady"), std::invalid_argument);
    EXPECT_EQ(host.countOf("showRectangle"), 0u);
}

}  // namespace
