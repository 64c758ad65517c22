/*
 * Replays host calls into a small model of the screen: a set of (network, place) pairs, two Five
 * flags and a banner state that stays unset until its first show or hide. apply() updates the
 * model and both checks only read it, so a caller applies a frame's calls first and checks
 * afterwards. screenViolation() judges the screen alone, while violation() also compares it with
 * the popup that owns a place.
 */
#include "support/HostAdScreen.h"

#include <string>

namespace vornik::test {

namespace {
constexpr int kAdMob = 0;
constexpr int kAdGeneration = 2;
}  // namespace

void HostAdScreen::apply(const std::string& name, int place) {
    // The set keeps a repeated show of one place as a single entry, but the same place on both
    // networks counts as two rectangles.
    if (name == "showRectangle") shown_.insert({kAdMob, place});
    if (name == "showAdgRectangle") shown_.insert({kAdGeneration, place});
    if (name == "hideRectangle") shown_.erase({kAdMob, place});
    if (name == "hideAdgRectangle") shown_.erase({kAdGeneration, place});
    if (name == "showFooterBanner") banner_ = true;
    if (name == "hideFooterBanner") banner_ = false;
    // Creating the layout only marks the slot as waiting, which excuses an empty screen until it
    // is added or removed.
    if (name == "five.createCustomLayout") fiveWaiting_ = true;
    if (name == "five.addToScreen") {
        fiveOnScreen_ = true;
        fiveWaiting_ = false;
    }
    if (name == "five.removeFromScreen") fiveOnScreen_ = fiveWaiting_ = false;
}

std::set<int> HostAdScreen::hostPlaces() const {
    std::set<int> places;
    for (const auto& [network, place] : shown_) places.insert(place);
    return places;
}

std::string HostAdScreen::screenViolation() const {
    const size_t rectangles = shown_.size() + (fiveOnScreen_ ? 1 : 0);
    if (rectangles > 1) return std::to_string(rectangles) + " rectangles on screen at once";
    if (rectangles == 1 && banner_ && *banner_) return "the footer banner is shown together with a rectangle";
    if (rectangles == 0 && banner_ && !*banner_ && !fiveWaiting_) return "neither a rectangle nor the footer banner is shown";
    return {};
}

std::string HostAdScreen::violation(std::optional<int> ownerPlace, bool rectanglesDrawn) const {
    const std::set<int> places = hostPlaces();
    const size_t rectangles = shown_.size() + (fiveOnScreen_ ? 1 : 0);
    if (rectangles > 1) return std::to_string(rectangles) + " rectangles on screen at once";
    for (int place : places) {
        // An empty optional differs from every int, so without an owner the first host rectangle
        // already breaks the rule.
        if (ownerPlace != place) {
            return "rectangle place " + std::to_string(place) + " shown while " +
                   (ownerPlace ? "the front popup owns place " + std::to_string(*ownerPlace) : "no popup owns one");
        }
    }
    if (fiveOnScreen_ && !ownerPlace) return "a Five rectangle shown while no popup owns a place";
    if (ownerPlace && rectanglesDrawn && !fiveWaiting_ && rectangles == 0) {
        return "place " + std::to_string(*ownerPlace) + " is owned by the front popup but nothing is shown";
    }
    if (banner_ && *banner_ && ownerPlace) {
        return "footer banner shown over the popup that owns place " + std::to_string(*ownerPlace);
    }
    if (banner_ && !*banner_ && !ownerPlace) return "footer banner hidden while no popup owns a place";
    return {};
}

}  // namespace vornik::test
