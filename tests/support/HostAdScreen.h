#pragma once
// What the host shows of rectangle ads and the footer banner, rebuilt by replaying the host
// calls the game made (from a recording host or a host log), and the rules that hold after
// every frame: at most one rectangle, shown only for the front-most popup that owns a place,
// and the footer banner back whenever no popup owns one.

#include <optional>
#include <set>
#include <string>
#include <utility>

namespace vornik::test {

class HostAdScreen {
public:
    /// Applies one host call (host method name, first argument as the place where it has one).
    /// The ad SDK stand-in's calls carry the "five." prefix.
    void apply(const std::string& name, int place);

    /// The places with a host-drawn rectangle (AdMob or AdGeneration), and whether a Five
    /// rectangle is on screen.
    std::set<int> hostPlaces() const;
    bool fiveShown() const { return fiveOnScreen_; }
    /// A Five rectangle was asked for but its slot has not loaded: the place stays empty.
    bool fiveWaiting() const { return fiveWaiting_; }
    /// Sets the Five state where it is read from the stand-in itself (game tests).
    void setFive(bool onScreen, bool waiting) {
        fiveOnScreen_ = onScreen;
        fiveWaiting_ = waiting;
    }
    /// Unknown until the game first shows or hides it.
    std::optional<bool> bannerShown() const { return banner_; }

    /// Checks the rules against `ownerPlace`, the place of the front-most popup that owns one
    /// (none when no popup does). `rectanglesDrawn` is false when the remote switches let the
    /// host draw no rectangle for that place (a popup then only hides the banner). Returns
    /// the broken rule, or "" when all hold.
    std::string violation(std::optional<int> ownerPlace, bool rectanglesDrawn = true) const;
    /// The rules that hold without knowing the owners (a host log alone, rectangles switched
    /// on): at most one rectangle, never together with the banner, and once the banner has
    /// been shown or hidden, one of the two is on screen (or a Five slot is loading).
    std::string screenViolation() const;

private:
    std::set<std::pair<int, int>> shown_;  // (network, place): 0 AdMob, 2 AdGeneration
    bool fiveOnScreen_ = false;
    bool fiveWaiting_ = false;
    std::optional<bool> banner_;
};

}  // namespace vornik::test
