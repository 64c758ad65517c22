#pragma once
// The Five ad SDK's plugin as the game drives it: initialised with a config, it makes
// custom-layout rectangles for a slot and a width, which load, report their state and are
// added to the screen at a frame-pixel position. The host offers it (host::fivePlugin());
// a host without it makes the game's Five showings do nothing. Main thread only.

#include <memory>
#include <set>
#include <string>

namespace five {

/// Ad formats an application can ask the SDK to serve.
enum class FiveAdFormat { CustomLayout, VideoReward };

/// What the SDK is initialised with: the application id, the formats to serve, test mode.
struct FiveAdConfig {
    explicit FiveAdConfig(std::string applicationId) : appId(std::move(applicationId)) {}

    std::string appId;
    std::set<FiveAdFormat> formats;
    bool isTest = false;
};

/// Load states as the SDK reports them.
enum FiveAdState {
    kFiveAdStateError = 0,
    kFiveAdStateNotLoaded = 1,
    kFiveAdStateLoading = 2,
    kFiveAdStateLoaded = 3,
};

/// A rectangle ad of the custom-layout kind; destroying it takes it off the screen.
class CustomLayoutAd {
public:
    virtual ~CustomLayoutAd() = default;
    /// Requests the ad; the state tells whether it loaded.
    virtual void loadAd() = 0;
    virtual int getState() const = 0;
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
    /// Shows the ad with its top-left corner at (x, y) frame pixels (origin top-left).
    virtual void addToScreen(int x, int y) = 0;
    virtual void removeFromScreen() = 0;
    virtual bool isOnScreen() const = 0;
};

/// The SDK's process-wide entry points.
class Plugin {
public:
    virtual ~Plugin() = default;
    /// Starts the SDK with the configuration (a later call replaces it).
    virtual void initialize(const FiveAdConfig& config) = 0;
    /// Loads are only served while loading is enabled.
    virtual void enableLoading(bool enabled) = 0;
    /// An ad for the slot, as wide as asked (pixels).
    virtual std::unique_ptr<CustomLayoutAd> createCustomLayout(const std::string& slotId, int width) = 0;
};

}  // namespace five
