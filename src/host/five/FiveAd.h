#pragma once
// The Five ad SDK stand-in: process-wide initialisation and loading switch, plus what a
// desktop host needs to see (the ads on screen) and what tests need to steer (whether
// loads finish at once or wait). Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "host/FivePlugin.h"

namespace five {

class FiveAdCustomLayout;

/// An ad placed on screen, in frame pixels with the origin at the top-left.
struct ShownAd {
    std::string slotId;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class FiveAd {
public:
    FiveAd() = delete;

    /// Starts the SDK with the configuration (a later call replaces it).
    static void initialize(const FiveAdConfig& config);
    static bool isInitialized();
    /// The configuration given to initialize (an empty one before).
    static const FiveAdConfig& config();
    /// Loads are only served while loading is enabled.
    static void enableLoading(bool enabled);
    static bool isLoadingEnabled();

    /// The SDK as the hosts offer it to the game: these entry points and FiveAdCustomLayout.
    static Plugin& plugin();

    // Steering the stand-in ------------------------------------------------------------------
    /// True (the default): a load completes inside loadAd. False: it waits for completePendingLoads.
    static void setLoadsImmediately(bool immediately);
    /// Completes every waiting load.
    static void completePendingLoads();
    /// The ads currently on screen, in the order they were added.
    static std::vector<ShownAd> shownAds();
    /// Called whenever an ad is added to or taken off the screen (nullptr: nobody).
    static void setScreenObserver(std::function<void()> observer);
    /// Back to the state before initialisation (ads still alive keep their state).
    static void reset();

private:
    friend class FiveAdCustomLayout;
    static bool loadsImmediately();
    static void addPending(FiveAdCustomLayout* ad);
    static void addShown(FiveAdCustomLayout* ad);
    static void removeShown(FiveAdCustomLayout* ad);
    static void forget(FiveAdCustomLayout* ad);
};

}  // namespace five
