#pragma once
// A Five rectangle ad of the custom-layout kind: created for a slot and a width, loaded,
// then added to the screen at a frame-pixel position. Main thread only.

#include <string>

namespace five {

/// Load states as the SDK reports them.
enum FiveAdState {
    kFiveAdStateError = 0,
    kFiveAdStateNotLoaded = 1,
    kFiveAdStateLoading = 2,
    kFiveAdStateLoaded = 3,
};

class FiveAdCustomLayout {
public:
    /// An ad for the slot, as wide as asked (pixels); its height keeps the 300 x 250 shape.
    FiveAdCustomLayout(std::string slotId, int width);
    /// Takes the ad off the screen and cancels a waiting load.
    ~FiveAdCustomLayout();
    FiveAdCustomLayout(const FiveAdCustomLayout&) = delete;
    FiveAdCustomLayout& operator=(const FiveAdCustomLayout&) = delete;

    /// Requests the ad. Without an initialised SDK with loading enabled and the custom
    /// layout format, the state turns to error.
    void loadAd();
    int getState() const { return state_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const std::string& getSlotId() const { return slotId_; }

    /// Shows the ad with its top-left corner at (x, y) frame pixels (origin top-left).
    void addToScreen(int x, int y);
    void removeFromScreen();
    bool isOnScreen() const { return onScreen_; }
    int getX() const { return x_; }
    int getY() const { return y_; }

private:
    friend class FiveAd;
    void finishLoading() { state_ = kFiveAdStateLoaded; }

    std::string slotId_;
    int width_;
    int height_;
    int state_ = kFiveAdStateNotLoaded;
    bool onScreen_ = false;
    int x_ = 0;
    int y_ = 0;
};

}  // namespace five
