#include "game/ads/PlayTimeMeter.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "game/config/AppInfo.h"
#include "game/text/UtilString.h"

namespace game {

namespace {

engine::SettingsStore* store() { return engine::SettingsStore::getInstance(); }

std::vector<std::string> readList(const std::string& key) {
    return UtilString::splitToVector(store()->getStringForKey(key, ""), ",");
}

std::string joinList(const std::vector<std::string>& entries) {
    std::string joined;
    for (const auto& entry : entries) {
        // The comma depends on the text so far, so empty entries at the front disappear: an empty
        // entry followed by 5 gives "5".
        if (!joined.empty()) joined += ",";
        joined += entry;
    }
    return joined;
}

// An entry that is not a number counts as 0, as a plain C conversion would read it.
double entryValue(const std::string& entry) { return std::strtod(entry.c_str(), nullptr); }

}  // namespace

PlayTimeMeter::PlayTimeMeter(const AppInfo& remote, std::string key, EntryFormat format)
    : remote_(remote), key_(std::move(key)), format_(format) {}

void PlayTimeMeter::startMeasurementTiming() {
    measureStart = UtilDate::getCurrentTimeWithSecond();
    measuring = true;
}

void PlayTimeMeter::resetMeasurementTiming() { measuring = false; }

void PlayTimeMeter::measurementTiming() {
    if (!measuring) return;
    // Cleared before the format check, so a measurement ends even when its duration is not stored.
    measuring = false;
    if (format_ == EntryFormat::None) return;
    const double seconds = UtilDate::diffTimeWithSecond(UtilDate::getCurrentTimeWithSecond(), measureStart);
    // Fails when the duration is not finite; the list is then emptied and getTimingShowAd starts
    // again without the old entries.
    if (!storeDuration(seconds)) {
        engine::log("play time list {} could not be updated; starting it afresh", key_);
        store()->setStringForKey(key_, "");
    }
}

bool PlayTimeMeter::storeDuration(double seconds) const {
    const std::string entry = formatEntry(seconds, format_);
    if (entry.empty()) return false;
    std::vector<std::string> entries = readList(key_);
    // The oldest entry makes room before the new one is added: "3,5,7" with 9 becomes "5,7,9".
    if (entries.size() >= kKeptEntries) entries.erase(entries.begin());
    entries.push_back(entry);
    store()->setStringForKey(key_, joinList(entries));
    return true;
}

float PlayTimeMeter::getTimingShowAd() const {
    const std::vector<std::string> entries = readList(key_);
    if (entries.empty()) return kDefaultDelay;
    double sum = 0.0;
    for (const auto& entry : entries) sum += entryValue(entry);
    const double average = sum / static_cast<double>(entries.size());
    if (!std::isfinite(average)) {
        // "inf" or "nan" in a stored list would make every later delay meaningless.
        engine::log("play time list {} is unusable; starting it afresh", key_);
        store()->setStringForKey(key_, "");
        return kDefaultDelay;
    }
    return remote_.getTrapTiming(static_cast<float>(average));
}

std::string PlayTimeMeter::formatEntry(double seconds, EntryFormat format) {
    // Infinity and NaN give an empty text, which storeDuration takes as failure; this also keeps
    // them away from the integer cast below.
    if (!std::isfinite(seconds)) return {};
    switch (format) {
    case EntryFormat::WholeSeconds:
        // The fraction is cut before the sign is dropped, so -7.9 is written as "7".
        return fmt::format("{}", static_cast<long long>(std::fabs(std::trunc(seconds))));
    case EntryFormat::SixteenDecimals:
        return fmt::format("{:.16f}", std::fabs(seconds));
    case EntryFormat::None:
        break;
    }
    return {};
}

}  // namespace game
