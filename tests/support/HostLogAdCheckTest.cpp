// The ad rules the scene tests and the end-to-end tests check, on host logs and dumps made by
// hand: each rule holds for a sound sequence and breaks for the fault it is there to catch.

#include "support/HostLogAdCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HostAdScreen.h"

namespace vornik::test {
namespace {

// Builds one log line as JSON. The args text is pasted in unquoted, so a string argument must
// bring its own escaped quotes, as in "\"slot\",640"; without args the array is empty and the
// replay uses place -1.
std::string call(int frame, const std::string& name, const std::string& args = "") {
    return "{\"frame\":" + std::to_string(frame) + ",\"kind\":\"call\",\"name\":\"" + name + "\",\"args\":[" + args +
           "]}";
}

TEST(HostLogAdCheckTest, HostLogRulesHoldAfterEveryFrame) {
    // The expected text is the whole message, frame number included. In the second case the banner
    // is shown and hidden again inside frame 5, which passes because only the state at the end of
    // the frame counts. In the third, place 3 is not hidden before place 1 is shown, so frame 5
    // ends with two rectangles. The loading Five slot excuses a screen that has neither rectangle
    // nor banner.
    const struct {
        const char* name;
        std::vector<std::string> log;
        const char* broken;  // "" when the rules hold
    } cases[] = {
        {"a popup's rectangle and its close",
         {call(3, "hideFooterBanner"), call(3, "showRectangle", "3,20.0"), call(9, "hideRectangle", "3"),
          call(9, "showFooterBanner")},
         ""},
        {"a place put away within the frame",
         {call(3, "hideFooterBanner"), call(3, "showRectangle", "3,20.0"), call(5, "hideRectangle", "3"),
          call(5, "showFooterBanner"), call(5, "hideFooterBanner"), call(5, "showRectangle", "1,400.0")},
         ""},
        {"a trap ad over a result's rectangle",
         {call(3, "hideFooterBanner"), call(3, "showRectangle", "3,20.0"), call(5, "hideFooterBanner"),
          call(5, "showRectangle", "1,400.0")},
         "frame 5: 2 rectangles on screen at once"},
        {"the banner back under a rectangle",
         {call(3, "hideFooterBanner"), call(3, "showAdgRectangle", "2,20.0"), call(4, "showFooterBanner")},
         "frame 4: the footer banner is shown together with a rectangle"},
        {"the banner never back",
         {call(3, "hideFooterBanner"), call(3, "showRectangle", "4,20.0"), call(4, "hideRectangle", "4")},
         "frame 4: neither a rectangle nor the footer banner is shown"},
        {"a Five slot still loading",
         {call(3, "hideFooterBanner"), call(3, "five.createCustomLayout", "\"slot\",640"), call(3, "five.loadAd")},
         ""},
    };
    // Every case gets a fresh replay, and EXPECT_EQ lets the remaining cases run after a failure;
    // the trace tells which one failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkHostLogAds(c.log), c.broken);
    }
}

// The dump's own format: the scene tree, then the host overlay's root and what it draws.
std::string dumpOf(const std::string& scene, const std::string& overlay) {
    // The caller's pieces must carry their own indentation and line ends: four spaces put a popup
    // under Play at depth 2, two spaces put a drawn item directly under HostOverlay at depth 1,
    // the only depth at which overlay items are read.
    return "Scene box=0,0,640,1136 visible=1\n  Play box=0,0,640,1136 visible=1\n" + scene +
           "HostOverlay box=0,0,640,1136 visible=1\n" + overlay + "end\n";
}

TEST(HostLogAdCheckTest, DumpRectanglesBelongToTheFrontPopup) {
    const std::string rectangle3 = "  LayerColor box=20,60,600,500 visible=1 name=\"AdMob rectangle 3\"\n";
    const std::string rectangle1 = "  LayerColor box=20,60,600,500 visible=1 name=\"AdGeneration rectangle 1\"\n";
    const std::string banner = "  LayerColor box=0,0,640,100 visible=1 name=\"banner\"\n";
    const std::string miss = "    MissLayer box=0,0,640,1136 visible=1\n";
    const std::string trap = "    TrapAd box=0,0,640,1136 visible=1\n";
    // The dialog is indented by six spaces, one level below RetryLayer, because only a direct
    // child counts as covering the retry popup.
    const std::string coveredRetry =
        "    RetryLayer box=0,0,640,1136 visible=1\n      KeyInputDialogLayer box=0,0,640,1136 visible=1\n";
    const std::string dateClear = "    ClearLayer box=0,0,640,1136 visible=1\n";
    // In "two at once" the count is checked before the places, so the message names the number
    // although place 3 does not match the trap ad's place 1 either. The covered retry popup leaves
    // no owner at all, which is why the banner may be drawn there. The transition dump holds a
    // stray rectangle to show that a root other than Scene ends the check before anything is
    // compared.
    const struct {
        const char* name;
        std::string dump;
        const char* broken;
    } cases[] = {
        {"the miss popup's rectangle", dumpOf(miss, rectangle3), ""},
        {"the banner with no popup", dumpOf("", banner), ""},
        {"the trap ad over the miss popup", dumpOf(miss + trap, rectangle1), ""},
        {"the miss popup's rectangle over the trap ad", dumpOf(miss + trap, rectangle3),
         "rectangle place 3 drawn while the front popup owns place 1"},
        {"two at once", dumpOf(miss + trap, rectangle3 + rectangle1), "2 rectangles drawn at once"},
        {"left over a scene without popups", dumpOf("", rectangle3), "rectangle place 3 drawn while no popup owns one"},
        {"a retry popup under its keyword dialog", dumpOf(coveredRetry, banner), ""},
        {"the banner over a popup", dumpOf(miss, banner),
         "the footer banner drawn over the popup that owns place 3"},
        {"a transition is not checked", "TransitionFade box=0,0,640,1136 visible=1\n" + rectangle3 + "end\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkDumpAds(c.dump), c.broken);
    }
    // The date's clear popup comes after its results and owns no rectangle of its own.
    const std::string date = "Scene box=0,0,640,1136 visible=1\n  DatePlay box=0,0,640,1136 visible=1\n" + dateClear +
                             "HostOverlay box=0,0,640,1136 visible=1\n" + banner + "end\n";
    // This dump is put together by hand because dumpOf nests popups under Play. With that parent
    // the ClearLayer would own place 3 and the banner would be reported; the DatePlay parent is
    // what exempts it.
    EXPECT_EQ(checkDumpAds(date), "");
}

TEST(HostLogAdCheckTest, OwnersDecideWhatMustBeShown) {
    // One screen is carried through the whole test, so each expectation depends on the calls above
    // it and the steps cannot be reordered.
    HostAdScreen screen;
    EXPECT_EQ(screen.violation(std::nullopt), "");  // the banner is unknown before any call
    // -1 is what the log replay passes for calls that have no place.
    screen.apply("hideFooterBanner", -1);
    EXPECT_EQ(screen.violation(3), "place 3 is owned by the front popup but nothing is shown");
    EXPECT_EQ(screen.violation(3, false), "");  // rectangles switched off: only the banner goes
    screen.apply("showRectangle", 3);
    EXPECT_EQ(screen.violation(3), "");
    // The state that was right for owner 3 just above is wrong once no popup owns a place.
    EXPECT_EQ(screen.violation(std::nullopt), "rectangle place 3 shown while no popup owns one");
    // Hiding the rectangle does not bring the banner back: it is still hidden from the first call,
    // so the next check fails on the banner instead.
    screen.apply("hideRectangle", 3);
    EXPECT_EQ(screen.violation(std::nullopt), "footer banner hidden while no popup owns a place");
    screen.apply("showFooterBanner", -1);
    EXPECT_EQ(screen.violation(std::nullopt), "");
    // Even with rectangles switched off, a popup that owns a place must have the banner hidden.
    EXPECT_EQ(screen.violation(4, false), "footer banner shown over the popup that owns place 4");
}

}  // namespace
}  // namespace vornik::test
