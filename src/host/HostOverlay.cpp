/*
 * Builds and removes the nodes drawn above the game, and uses the node tree itself as the record
 * of what is shown: a show adds a child under a fixed name, and the matching query looks for that
 * child. A new show first removes its predecessor, so repeated calls do not pile up. The video and
 * confirmation modals share makeModal() and keep their answer handlers in members; an answer moves
 * the handler out, closes the modal and only then calls it.
 */
#include "host/HostOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Action.h"
#include "engine/scene/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "host/HostAdBox.h"
#include "host/HostButton.h"
#include "host/OverlayStyle.h"

namespace host {

namespace {

constexpr engine::Size kRectangleSize{600.0f, 500.0f};
constexpr float kBannerHeight = 100.0f;
constexpr engine::Size kModalButtonSize{220.0f, 80.0f};

// Drawing order inside the overlay: ads below the modals, confirmations on top.
constexpr int kAdZ = 0;
constexpr int kInterstitialZ = 10;
constexpr int kVideoZ = 20;
constexpr int kConfirmZ = 30;
constexpr int kNoticeZ = 40;

// A notice sits for a few seconds below the top bar of the play scenes, over the sky of the
// title, where it hides no button.
constexpr float kNoticeTop = 120.0f;
constexpr float kNoticeSeconds = 2.5f;
constexpr float kNoticeWidth = 540.0f;

constexpr const char* kBannerName = "banner";
constexpr const char* kFiveName = "five";
constexpr const char* kInterstitialName = "interstitial";
constexpr const char* kVideoName = "video";
constexpr const char* kConfirmName = "confirm";
constexpr const char* kNoticeName = "notice";

// Both networks' boxes of a place carry the place's name; the tag tells the network.
std::string rectangleName(int place) { return "rectangle-" + std::to_string(place); }

std::string rectangleTitle(HostOverlay::Network network, int place) {
    const char* prefix = network == HostOverlay::Network::AdMob ? "AdMob" : "AdGeneration";
    return std::string(prefix) + " rectangle " + std::to_string(place);
}

}  // namespace

HostOverlay* HostOverlay::create() { return engine::createNode<HostOverlay>(); }

bool HostOverlay::init() {
    if (!engine::Node::init()) return false;
    // The size is taken once, here. Everything shown later is laid out from this content size, so
    // init() has to run before the first show.
    setContentSize(engine::Director::getInstance()->getVisibleSize());
    return true;
}

engine::Node* HostOverlay::rectangleBox(Network network, int place) const {
    const std::string name = rectangleName(place);
    for (engine::Node* child : getChildren()) {
        // The name alone is not enough: both networks may have a box at the same place, and those
        // two boxes differ only in their tag. Looking up by name could return the other network's
        // box.
        if (child->getName() == name && child->getTag() == static_cast<int>(network)) return child;
    }
    return nullptr;
}

void HostOverlay::showRectangle(Network network, int place, float bottom) {
    hideRectangle(network, place);
    const float width = getContentSize().width;
    // Centred across the overlay: with a width of 640 the left edge is at (640 - 600) / 2 = 20.
    const engine::Rect rect((width - kRectangleSize.width) / 2, bottom, kRectangleSize.width, kRectangleSize.height);
    const engine::Color4B color = network == Network::AdMob ? kAdMobColor : kAdGenerationColor;
    if (HostAdBox* box = HostAdBox::create(rectangleTitle(network, place), rect, color)) {
        box->setTag(static_cast<int>(network));
        addChild(box, kAdZ, rectangleName(place));
    }
}

void HostOverlay::hideRectangle(Network network, int place) {
    if (engine::Node* box = rectangleBox(network, place)) removeChild(box);
}

bool HostOverlay::isRectangleShown(Network network, int place) const { return rectangleBox(network, place) != nullptr; }

void HostOverlay::setBannerVisible(bool visible) {
    removeChildByName(kBannerName);
    if (!visible) return;
    const engine::Rect rect(0.0f, 0.0f, getContentSize().width, kBannerHeight);
    if (HostAdBox* box = HostAdBox::create("AdMob banner", rect, kBannerColor)) addChild(box, kAdZ, kBannerName);
}

bool HostOverlay::isBannerVisible() const { return getChildByName(kBannerName) != nullptr; }

// All Five boxes share one name, so the old ones are removed by that name until none is found. An
// empty list therefore just clears them.
void HostOverlay::setFiveAds(const std::vector<engine::Rect>& rects) {
    while (getChildByName(kFiveName) != nullptr) removeChildByName(kFiveName);
    for (const engine::Rect& rect : rects) {
        if (HostAdBox* box = HostAdBox::create("Five rectangle", rect, kFiveColor)) addChild(box, kAdZ, kFiveName);
    }
}

namespace {

/// The world boxes of the visible buttons and texts under the node.
void collectReadables(const engine::Node* node, std::vector<engine::Rect>& out) {
    // A hidden node ends the walk for its whole subtree, since its children are not drawn either,
    // whatever their own visible flag says.
    if (!node->isVisible()) return;
    if (dynamic_cast<const engine::Button*>(node) != nullptr || dynamic_cast<const engine::Label*>(node) != nullptr) {
        const engine::Rect box = node->getWorldBoundingBox();
        // Boxes without an area, such as that of an empty text, cover nothing and would only add
        // obstacles to the tag placement.
        if (box.size.width > 0.0f && box.size.height > 0.0f) out.push_back(box);
    }
    // The walk goes on below a button or text too, so a label inside a button adds a box of its
    // own.
    for (const engine::Node* child : node->getChildren()) collectReadables(child, out);
}

}  // namespace

void HostOverlay::keepAdTagsClearOf(const engine::Node* game) {
    std::vector<HostAdBox*> boxes;
    for (engine::Node* child : getChildren()) {
        if (auto* box = dynamic_cast<HostAdBox*>(child)) boxes.push_back(box);
    }
    if (boxes.empty()) return;  // most frames: no ad, no walk of the game's tree
    std::vector<engine::Rect> readables;
    // Without a game tree the list stays empty, and the tags are still placed, with nothing to
    // keep clear of.
    if (game != nullptr) collectReadables(game, readables);
    for (HostAdBox* box : boxes) box->placeTag(readables, getContentSize());
}

void HostOverlay::showNotice(const std::string& text) { showNotice(text, kNoticeSeconds); }

void HostOverlay::showNotice(const std::string& text, float seconds) {
    removeChildByName(kNoticeName);
    engine::Label* label = makeOverlayLabel(text, kTextFontSize, engine::Color4B::WHITE, kNoticeWidth);
    if (label == nullptr) return;
    // The box leaves 20 points on either side of the text and at least 20 to the overlay's edges.
    // In an overlay 640 wide, a text of 300 gives min(600, 340) = 340.
    const float width = std::min(getContentSize().width - 40.0f, label->getContentSize().width + 40.0f);
    const float height = label->getContentSize().height + 30.0f;
    engine::LayerColor* box = engine::LayerColor::create(kNoticeColor, width, height);
    if (box == nullptr) return;
    // The position is the box's lower left corner, so its height is subtracted as well: the top
    // edge stays 120 points below the overlay's top however many lines the text wraps to.
    box->setPosition((getContentSize().width - width) / 2, getContentSize().height - kNoticeTop - height);
    label->setPosition(width / 2, height / 2);
    box->addChild(label);
    // The timer runs on the box itself and not on the overlay, so it belongs to this notice and
    // not to one shown later. With zero seconds no timer is made and the notice stays until it is
    // replaced.
    if (seconds > 0.0f) {
        box->runAction(engine::Sequence::create(engine::DelayTime::create(seconds), engine::RemoveSelf::create()));
    }
    addChild(box, kNoticeZ, kNoticeName);
}

bool HostOverlay::isNoticeShown() const { return getChildByName(kNoticeName) != nullptr; }

void HostOverlay::showInterstitial() {
    removeChildByName(kInterstitialName);
    const engine::Size size = getContentSize();
    // The card is a button as large as the overlay, like a modal's backdrop, but it gets no press
    // handler. Only the Close button on it is wired to closeInterstitial().
    HostButton* card = HostButton::create("", size, kCardColor);
    if (card == nullptr) return;
    if (engine::Label* label = makeOverlayLabel("Interstitial ad", kTitleFontSize * 1.5f, engine::Color4B::BLACK)) {
        label->setPosition(size.width / 2, size.height / 2);
        card->addChild(label);
    }
    if (HostButton* close = HostButton::create("Close", kModalButtonSize, kNegativeColor)) {
        close->setPosition(size.width - kModalButtonSize.width - 20.0f, size.height - kModalButtonSize.height - 20.0f);
        close->setOnPressed([this] { closeInterstitial(); });
        card->addChild(close);
    }
    addChild(card, kInterstitialZ, kInterstitialName);
}

bool HostOverlay::isInterstitialShown() const { return getChildByName(kInterstitialName) != nullptr; }

// Returns the card and not the modal, so that callers lay out their content in the card's own
// coordinates. The name belongs to the modal around it, and removing that by name takes backdrop,
// card and content away together.
engine::Node* HostOverlay::makeModal(const std::string& name, const engine::Size& cardSize) {
    removeChildByName(name);
    const engine::Size size = getContentSize();
    engine::Node* modal = engine::Node::create();
    // The backdrop claims every touch so that nothing below the modal can be pressed. The card
    // is its sibling, not its child, so that the backdrop's translucency does not carry over.
    HostButton* backdrop = HostButton::create("", size, kBackdropColor);
    engine::LayerColor* card = engine::LayerColor::create(kCardColor, cardSize.width, cardSize.height);
    // Checked before anything is attached, so a failure never leaves a backdrop without its card
    // in the overlay. A modal of the same name has already been removed by then.
    if (modal == nullptr || backdrop == nullptr || card == nullptr) return nullptr;
    modal->setContentSize(size);
    card->setPosition((size.width - cardSize.width) / 2, (size.height - cardSize.height) / 2);
    modal->addChild(backdrop);
    modal->addChild(card);
    // A name other than the confirmation's gets the video's level, so a new kind of modal needs
    // its own case here. At 30 against 20, a confirmation covers a running video.
    addChild(modal, name == kConfirmName ? kConfirmZ : kVideoZ, name);
    return card;
}

void HostOverlay::showVideo(float seconds, std::function<void(bool success)> onEnded) {
    const engine::Size cardSize{520.0f, 400.0f};
    engine::Node* card = makeModal(kVideoName, cardSize);
    if (card == nullptr) return;
    // Stored only after makeModal() has succeeded, so the member belongs to the modal now on
    // screen.
    onVideoEnded_ = std::move(onEnded);
    auto end = [this](bool success) { endVideo(success); };

    if (engine::Label* title = makeOverlayLabel("Reward video", kTitleFontSize, engine::Color4B::BLACK)) {
        title->setPosition(cardSize.width / 2, cardSize.height - 60.0f);
        card->addChild(title);
    }
    // Counted in whole seconds, rounded up: 2.5 shows "Finishes in 3 s" and ends after three ticks
    // of one second. Zero starts no countdown, and the modal stays until Skip or a close from
    // outside.
    videoSecondsLeft_ = static_cast<int>(std::ceil(seconds));
    const std::string status = seconds > 0.0f ? "Finishes in " + std::to_string(videoSecondsLeft_) + " s"
                                              : "Waiting for the script";
    engine::Label* countdown = makeOverlayLabel(status, kTextFontSize, engine::Color4B::BLACK);
    if (countdown != nullptr) {
        countdown->setPosition(cardSize.width / 2, cardSize.height / 2 + 20.0f);
        card->addChild(countdown);
    }
    if (HostButton* skip = HostButton::create("Skip", kModalButtonSize, kNegativeColor)) {
        skip->setPosition((cardSize.width - kModalButtonSize.width) / 2, 40.0f);
        skip->setOnPressed([end] { end(false); });
        card->addChild(skip);
    }
    if (seconds > 0.0f) {
        auto* tick = engine::Sequence::create(engine::DelayTime::create(1.0f),
                                              engine::CallFunc::create([this, countdown] { tickVideo(countdown); }));
        auto* finish = engine::CallFunc::create([end] { end(true); });
        // The repeat runs all ticks before the finish: from 3 the text goes to 2, 1 and 0, and the
        // success follows directly after the 0. The actions run on the card, which also holds the
        // countdown label they update.
        card->runAction(engine::Sequence::create(
            engine::Repeat::create(tick, static_cast<unsigned>(videoSecondsLeft_)), finish));
    }
}

void HostOverlay::tickVideo(engine::Label* countdown) {
    --videoSecondsLeft_;
    // The count goes down even when the label could not be made; the end of the video depends on
    // the repeat and not on this number.
    if (countdown != nullptr) countdown->setString("Finishes in " + std::to_string(videoSecondsLeft_) + " s");
}

bool HostOverlay::isVideoShown() const { return getChildByName(kVideoName) != nullptr; }

void HostOverlay::showConfirm(const std::string& message, const std::string& positive, const std::string& negative,
                              std::function<void(bool positive)> onAnswered) {
    const engine::Size cardSize{560.0f, 420.0f};
    engine::Node* card = makeModal(kConfirmName, cardSize);
    if (card == nullptr) return;
    onConfirmAnswered_ = std::move(onAnswered);
    auto answer = [this](bool isPositive) { pressConfirm(isPositive); };

    if (engine::Label* text = makeOverlayLabel(message, kTextFontSize, engine::Color4B::BLACK, cardSize.width - 60.0f)) {
        text->setPosition(cardSize.width / 2, cardSize.height / 2 + 60.0f);
        card->addChild(text);
    }
    const float buttonY = 40.0f;
    if (HostButton* no = HostButton::create(negative, kModalButtonSize, kNegativeColor)) {
        // The buttons sit 20 points to either side of the card's middle: with a card 560 wide, No
        // covers 40 to 260 and Yes 300 to 520.
        no->setPosition(cardSize.width / 2 - kModalButtonSize.width - 20.0f, buttonY);
        no->setOnPressed([answer] { answer(false); });
        card->addChild(no);
    }
    if (HostButton* yes = HostButton::create(positive, kModalButtonSize, kPositiveColor)) {
        yes->setPosition(cardSize.width / 2 + 20.0f, buttonY);
        yes->setOnPressed([answer] { answer(true); });
        card->addChild(yes);
    }
}

bool HostOverlay::isConfirmShown() const { return getChildByName(kConfirmName) != nullptr; }

void HostOverlay::endVideo(bool success) {
    // Taken out first because closeVideo() clears the member. The handler runs last, so it finds
    // the video closed and may show the next one without that being removed again.
    auto handler = std::move(onVideoEnded_);
    closeVideo();
    if (handler) handler(success);
}

void HostOverlay::pressVideoSkip() {
    // The check matters because endVideo() has none of its own: it would close and report whatever
    // handler is stored.
    if (isVideoShown()) endVideo(false);
}

void HostOverlay::pressConfirm(bool positive) {
    // Both the buttons and outside callers come through here, so a press without an open
    // confirmation is ignored. The rest follows the order of endVideo(), for the same reason.
    if (!isConfirmShown()) return;
    auto handler = std::move(onConfirmAnswered_);
    closeConfirm();
    if (handler) handler(positive);
}

void HostOverlay::closeInterstitial() { removeChildByName(kInterstitialName); }

void HostOverlay::closeVideo() {
    onVideoEnded_ = nullptr;
    removeChildByName(kVideoName);
}

void HostOverlay::closeConfirm() {
    // Dropping the handler also releases whatever it captured, and a later press cannot reach it.
    onConfirmAnswered_ = nullptr;
    removeChildByName(kConfirmName);
}

}  // namespace host
