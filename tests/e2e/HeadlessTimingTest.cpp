// Time in headless runs: dismissal times and the trap-ad delay follow the frames a script
// runs, so a script reproduces them; while the content document is on its way, frames run no
// faster than real time, so `until` gives the network the seconds it names; and with nothing
// on its way, `wait` does not sleep.

#include <chrono>

#include "e2e/PlayDriver.h"

namespace e2e {
namespace {

using HeadlessTimingTest = PlayDriverTest;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(HeadlessTimingTest, DismissalTimesAndTheTrapAdDelayFollowGameTime) {
    // Every third result brings the trap ad; the two before it are measured.
    serveDemo({{"\"trap_count\": 1000", "\"trap_count\": 3"}});
    startAtFirstRiddle();
    closeQuestion();

    // A miss popup opens 1.4 s after the tap (the tap animation); tapIllustration's tap,
    // then 1.6 s, a further wait and the close give the time it stayed up.
    const auto missAndDismissAfter = [this](const char* seconds) {
        tapIllustration("stage_02.png", 600, 200);
        run("wait 1.6");
        run(std::string("wait ") + seconds);
        ASSERT_TRUE(tapImage("result/miss/btn_close.png"));
        ASSERT_TRUE(tapImage("result/retry/btn_again.png"));
        closeQuestion();
    };
    missAndDismissAfter("12");
    EXPECT_EQ(setting("arr_time_measurement"), "12");
    missAndDismissAfter("25");
    EXPECT_EQ(setting("arr_time_measurement"), "12,25");

    // Average 18.5: the demo's table gives 2.5 s, so the trap ad comes 1.4 + 2.5 s after the tap.
    tapIllustration("stage_02.png", 600, 200);
    run("wait 3.8");
    NodeBox box;
    EXPECT_TRUE(findVisible("MissLayer ", box));
    EXPECT_FALSE(findVisible("TrapAd ", box));
    run("wait 0.2");
    EXPECT_TRUE(findVisible("TrapAd ", box));
}

TEST_F(HeadlessTimingTest, UntilGivesASlowDownloadTheRealSecondsItNames) {
    server_->serveSlow("/quilo/vornik_demo.json", std::chrono::milliseconds(3000), demoDocument());
    launch();
    const auto start = std::chrono::steady_clock::now();
    run("until scene Top 8");
    EXPECT_GE(secondsSince(start), 2.9);
    EXPECT_EQ(server_->requestCount("/quilo/vornik_demo.json"), 1);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "data.json"));

    // Nothing is on its way now: two minutes of game time take far less than two minutes.
    const auto waitStart = std::chrono::steady_clock::now();
    run("wait 120");
    EXPECT_LT(secondsSince(waitStart), 60.0);
}

TEST_F(HeadlessTimingTest, UntilFailsWhenTheDownloadOutlastsItsSeconds) {
    server_->serveSlow("/quilo/vornik_demo.json", std::chrono::milliseconds(4000), demoDocument());
    launch();
    const auto start = std::chrono::steady_clock::now();
    bool ok = true;
    vornik_->send("until scene Top 1", &ok);
    EXPECT_FALSE(ok);
    // One second of game time took at least one real second while the request was open.
    EXPECT_GE(secondsSince(start), 0.95);
    EXPECT_EQ(vornik_->finish(), 3);
}

}  // namespace
}  // namespace e2e
