#pragma once
// A Five rectangle ad of the custom-layout kind: created for a slot and a width, loaded,
// then added to the screen at a frame-pixel position. Main thread only.

#include <string>

#include "host/FivePlugin.h"

namespace five {

class FiveAdCustomLayout : public CustomLayoutAd {
public:
    /// An ad for the slot, as wide as asked (pixels); its height keeps the 300 x 250 shape.
    FiveAdCustomLayout(std::string slotId, int width);
    /// Takes the ad off the screen and cancels a waiting load.
    ~FiveAdCustomLayout() override;
    FiveAdCustomLayout(const FiveAdCustomLayout&) = delete;
    FiveAdCustomLayout& operator=(const FiveAdCustomLayout&) = delete;

    /// Requests the ad. Without an initialised SDK with loading enabled and the custom
    /// layout format, the state turns to error.
    void loadAd() override;
    int getState() const override { return state_; }
    int getWidth() const override { return width_; }
    int getHeight() const override { return height_; }
    const std::string& getSlotId() const { return slotId_; }

    /// Shows the ad with its top-left corner at (x, y) frame pixels (origin top-left).
    void addToScreen(int x, int y) override;
    void removeFromScreen() override;
    bool isOnScreen() const override { return onScreen_; }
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
