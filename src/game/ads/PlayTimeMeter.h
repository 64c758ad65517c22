#pragma once
// How long a player takes to dismiss a result popup, and the trap-ad delay derived from it.

#include <string>

#include "game/text/UtilDate.h"

namespace game {

class AppInfo;

/// One owner's play-time measurement (a play scene or the questionnaire). The durations
/// live in the settings store as a comma-separated list of at most three entries, oldest
/// first; the owners differ only in the key they use and in how they write an entry.
class PlayTimeMeter {
public:
    /// How a measured duration is written into the stored list.
    enum class EntryFormat {
        WholeSeconds,     ///< truncated toward zero, non-negative: "7"
        SixteenDecimals,  ///< non-negative, fixed point: "7.2500000000000000"
        None,             ///< the measurement is never stored
    };

    /// The list written by the play scenes.
    static constexpr const char* kPlayKey = "arr_time_measurement";
    /// The list read by the questionnaire (it never writes one).
    static constexpr const char* kQuestionnaireKey = "arr_time_measurement_qa";
    /// The delay when there is nothing to average, or the list cannot be used.
    static constexpr float kDefaultDelay = 0.3f;
    /// How many durations the list keeps.
    static constexpr std::size_t kKeptEntries = 3;

    /// Durations stored under `key`; the delay is read from the remote timing table.
    PlayTimeMeter(const AppInfo& remote, std::string key, EntryFormat format);

    /// Starts (or restarts) a measurement now.
    void startMeasurementTiming();
    /// Ends a running measurement and appends its duration to the stored list; does
    /// nothing when no measurement runs.
    void measurementTiming();
    /// Ends a running measurement without storing anything.
    void resetMeasurementTiming();
    /// Seconds to wait before the trap ad: the remote timing table applied to the average
    /// of the stored durations; kDefaultDelay when the list is empty or unusable.
    float getTimingShowAd() const;

    bool isMeasuring() const { return measuring; }
    const std::string& key() const { return key_; }
    /// The text a duration is stored as in the given format ("" for None).
    static std::string formatEntry(double seconds, EntryFormat format);

private:
    /// Appends the duration to the stored list, dropping the oldest entry beyond the kept
    /// number; false when the list could not be built.
    bool storeDuration(double seconds) const;

    const AppInfo& remote_;
    std::string key_;
    EntryFormat format_;
    UtilDate::TimeWithMillSecond measureStart;
    bool measuring = false;
};

}  // namespace game
