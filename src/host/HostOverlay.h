#pragma once
// What the desktop host draws above the game: rectangle ads and the footer banner as
// labelled outlines, the interstitial card, the reward-video and confirmation modals, and
// short notices. Each thing shown is a child named by its kind ("rectangle-N", "banner",
// "five", "interstitial", "video", "confirm", "notice"), so tree dumps list it.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {
class Label;
}

namespace host {

class HostOverlay : public engine::Node {
public:
    enum class Network { AdMob, AdGeneration };

    /// An empty overlay as large as the visible area; nullptr on failure.
    static HostOverlay* create();
    bool init() override;

    /// Shows the network's box for the place, its lower edge `bottom` points above the screen's
    /// bottom (a second show of the same box moves it). The box is named "rectangle-N".
    void showRectangle(Network network, int place, float bottom);
    /// Hides the network's box of the place; nothing when it is not shown.
    void hideRectangle(Network network, int place);
    bool isRectangleShown(Network network, int place) const;

    void setBannerVisible(bool visible);
    bool isBannerVisible() const;

    /// Replaces the Five boxes by boxes at these rectangles (design points).
    void setFiveAds(const std::vector<engine::Rect>& rects);

    /// Places the tags of the ad boxes where they cross none of the buttons and texts shown
    /// in the game's tree, so that the player can read what they tap under an ad. Run before
    /// each frame is drawn or dumped: popups come and move under the boxes.
    void keepAdTagsClearOf(const engine::Node* game);

    /// A full-screen card with a close button.
    void showInterstitial();
    bool isInterstitialShown() const;

    /// The reward-video modal. With a countdown it finishes by itself after `seconds`;
    /// Skip ends it as a failure. onEnded runs once, after the modal has closed.
    void showVideo(float seconds, std::function<void(bool success)> onEnded);
    bool isVideoShown() const;

    /// The confirmation modal with the message and the two button texts; onAnswered runs once,
    /// after the modal has closed.
    void showConfirm(const std::string& message, const std::string& positive, const std::string& negative,
                     std::function<void(bool positive)> onAnswered);
    bool isConfirmShown() const;

    /// A line of text near the top for a few seconds (what a share, a copy or an opened address did).
    void showNotice(const std::string& text);
    /// The same for that many seconds; 0 keeps it until the next notice.
    void showNotice(const std::string& text, float seconds);
    bool isNoticeShown() const;

    /// Presses the confirmation's positive or negative button, as a click on it does.
    void pressConfirm(bool positive);
    /// Presses the reward video's Skip button.
    void pressVideoSkip();
    void closeInterstitial();

    /// Closes a modal without calling its handler (the host answered through other means).
    void closeVideo();
    void closeConfirm();

private:
    engine::Node* rectangleBox(Network network, int place) const;
    engine::Node* makeModal(const std::string& name, const engine::Size& cardSize);
    void tickVideo(engine::Label* countdown);
    void endVideo(bool success);

    int videoSecondsLeft_ = 0;
    std::function<void(bool)> onVideoEnded_;
    std::function<void(bool)> onConfirmAnswered_;
};

}  // namespace host
