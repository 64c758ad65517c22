/*
 * Checks how measured play times are kept as a comma-separated list in the settings store and
 * turned into a delay before an ad. A start followed by a stop appends one entry and drops the
 * oldest when the list is full; the delay comes from looking up the list's average in the app
 * info's table. Meters hold the key and entry format they are given, and the tests read and write
 * the stored list directly to see both sides.
 */
#include "game/ads/PlayTimeMeter.h"

#include <gtest/gtest.h>

#include "engine/platform/SettingsStore.h"
#include "game/config/AppInfo.h"
#include "support/GameFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

using Format = PlayTimeMeter::EntryFormat;

// The fallback text tells a key that was never written from one that holds an empty string; the
// tests below expect both outcomes.
std::string stored(const char* key) { return engine::SettingsStore::getInstance()->getStringForKey(key, "<none>"); }
void store(const char* key, const std::string& value) {
    engine::SettingsStore::getInstance()->setStringForKey(key, value);
}

class PlayTimeMeterTest : public GameTest {};

TEST_F(PlayTimeMeterTest, EntriesAreWholeSecondsOrSixteenDecimalsAndNeverNegative) {
    struct Case {
        double seconds;
        Format format;
        const char* text;
    };
    // Whole seconds are cut off, not rounded, so 7.99 gives 7, and a negative time loses its sign.
    const Case cases[] = {
        {7.25, Format::WholeSeconds, "7"},
        {7.99, Format::WholeSeconds, "7"},
        {-7.25, Format::WholeSeconds, "7"},
        {0.4, Format::WholeSeconds, "0"},
        {7.25, Format::SixteenDecimals, "7.2500000000000000"},
        {-7.25, Format::SixteenDecimals, "7.2500000000000000"},
        {7.25, Format::None, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayTimeMeter::formatEntry(c.seconds, c.format), c.text) << c.seconds;
    }
}

TEST_F(PlayTimeMeterTest, MeasurementAppendsAndKeepsTheNewestThree) {
    PlayTimeMeter meter(context().appInfo(), PlayTimeMeter::kPlayKey, Format::WholeSeconds);
    store(PlayTimeMeter::kPlayKey, "4,6,8");
    meter.startMeasurementTiming();
    EXPECT_TRUE(meter.isMeasuring());
    meter.measurementTiming();
    EXPECT_FALSE(meter.isMeasuring());
    // Start and stop follow each other at once, so the new entry is 0 seconds and pushes out the
    // oldest one, 4.
    EXPECT_EQ(stored(PlayTimeMeter::kPlayKey), "6,8,0");

    // A second stop without a new start stores nothing.
    meter.measurementTiming();
    EXPECT_EQ(stored(PlayTimeMeter::kPlayKey), "6,8,0");
}

TEST_F(PlayTimeMeterTest, OverlongListLosesOnlyOneEntryPerMeasurement) {
    PlayTimeMeter meter(context().appInfo(), PlayTimeMeter::kPlayKey, Format::SixteenDecimals);
    store(PlayTimeMeter::kPlayKey, " 1, \"2\",,3,4,5");
    meter.startMeasurementTiming();
    meter.measurementTiming();
    const std::string list = stored(PlayTimeMeter::kPlayKey);
    // Blanks, quotes and the empty entry are cleaned away, leaving 1 to 5. Only the 1 makes room
    // for the new entry, so a list that is already too long stays at five instead of being cut to
    // three.
    EXPECT_EQ(list.rfind("2,3,4,5,0.", 0), 0u) << list;
    EXPECT_EQ(list.size(), std::string("2,3,4,5,0.0000000000000000").size()) << list;
}

TEST_F(PlayTimeMeterTest, ResetAndTheQuestionnaireFormatStoreNothing) {
    PlayTimeMeter play(context().appInfo(), PlayTimeMeter::kPlayKey, Format::WholeSeconds);
    play.startMeasurementTiming();
    // The reset discards the running start, so the stop after it has nothing to store.
    play.resetMeasurementTiming();
    play.measurementTiming();
    EXPECT_EQ(stored(PlayTimeMeter::kPlayKey), "<none>");

    PlayTimeMeter questionnaire(context().appInfo(), PlayTimeMeter::kQuestionnaireKey, Format::None);
    questionnaire.startMeasurementTiming();
    questionnaire.measurementTiming();
    EXPECT_EQ(stored(PlayTimeMeter::kQuestionnaireKey), "<none>");
}

TEST_F(PlayTimeMeterTest, DelayComesFromTheAverageOfTheOwnersList) {
    // Pairs of (average not above, delay), first match wins.
    context().appInfo().trapTimings = {{10.0f, 2.0f}, {6.0f, 1.5f}, {5.0f, 1.0f}};
    PlayTimeMeter play(context().appInfo(), PlayTimeMeter::kPlayKey, Format::WholeSeconds);
    PlayTimeMeter questionnaire(context().appInfo(), PlayTimeMeter::kQuestionnaireKey, Format::None);

    EXPECT_FLOAT_EQ(play.getTimingShowAd(), PlayTimeMeter::kDefaultDelay);
    store(PlayTimeMeter::kPlayKey, "4,6,8");
    // (4 + 6 + 8) / 3 = 6 is below the pair at 10 and exactly meets the one at 6, so the delay is
    // 1.5.
    EXPECT_FLOAT_EQ(play.getTimingShowAd(), 1.5f);
    // Both entry forms mix; text that is no number counts as 0: (12.5 + 0) / 2 = 6.25.
    store(PlayTimeMeter::kPlayKey, "12.5000000000000000,abc");
    EXPECT_FLOAT_EQ(play.getTimingShowAd(), 1.5f);
    // Below every pair: the table's own fallback.
    store(PlayTimeMeter::kPlayKey, "1");
    EXPECT_FLOAT_EQ(play.getTimingShowAd(), context().appInfo().getTrapTiming(1.0f));

    // The questionnaire reads only its own list, which the play scenes never write.
    EXPECT_FLOAT_EQ(questionnaire.getTimingShowAd(), PlayTimeMeter::kDefaultDelay);
}

TEST_F(PlayTimeMeterTest, UnusableListFallsBackAndIsStartedAfresh) {
    context().appInfo().trapTimings = {{0.0f, 2.0f}};
    PlayTimeMeter meter(context().appInfo(), PlayTimeMeter::kPlayKey, Format::WholeSeconds);
    // 1e400 is beyond the range of a double, so like the other two lists it has no finite average.
    // Asking for the delay is itself what empties the stored list.
    for (const char* list : {"inf,1", "nan", "1e400"}) {
        store(PlayTimeMeter::kPlayKey, list);
        EXPECT_FLOAT_EQ(meter.getTimingShowAd(), PlayTimeMeter::kDefaultDelay) << list;
        EXPECT_EQ(stored(PlayTimeMeter::kPlayKey), "") << list;
    }
}

}  // namespace
}  // namespace vornik::test
