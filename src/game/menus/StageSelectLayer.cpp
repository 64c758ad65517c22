#include "game/menus/StageSelectLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "game/content/StageManager.h"
#include "game/context/GameContext.h"
#include "game/text/Localize.h"
#include "game/text/UtilString.h"
#include "game/text/Utility.h"
#include "game/ui/PopupSupport.h"

namespace game {

namespace {
constexpr float kMargin = 30.0f;  // above the first button and between buttons
constexpr float kFontSize = 30.0f;
constexpr const char* kOpenButton = "stage/btn_stage.png";
constexpr const char* kLockedButton = "stage/btn_stage_close.png";

const char* statusIcon(int status) {
    switch (status) {
        case StageManager::Locked:
            return "stage/lock_close.png";
        case StageManager::Cleared:
            return "stage/icon_clear.png";
        default:
            return "stage/lock_open.png";
    }
}

std::string withoutLineBreaks(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    return text;
}

/// Height of the list's content for n buttons of height h. The rows are laid out from the
/// top with 30 points above and between them; the classic estimate (m + 1) + m h with
/// m = n + n / 5 falls short of that for buttons under 150 points, which would leave the
/// last stage partly out of reach, so the content is never shorter than its rows.
float contentHeight(int count, float buttonHeight) {
    const int m = count + count / 5;
    const float estimate = static_cast<float>(m + 1) + static_cast<float>(m) * buttonHeight;
    const float rows = kMargin + static_cast<float>(count) * (buttonHeight + kMargin);
    return std::max(estimate, rows);
}

engine::Label* whiteLabel(Localize& strings, const std::string& text, float width) {
    return Utility::createCustomLabel(strings, text, kFontSize, width, engine::Color4B::WHITE);
}

/// Shows the picture of the current language's image folder on the sprite.
void showImage(Localize& strings, engine::Sprite* sprite, const char* image) {
    const std::string path = strings.getImagePath(image);
    if (sprite->getFileName() != path && !sprite->setTexture(path)) engine::log("stage list picture missing: {}", path);
}
}  // namespace

StageSelectLayer* StageSelectLayer::create(GameContext& context) {
    return engine::initNode(new StageSelectLayer(context));
}

bool StageSelectLayer::init() {
    if (!engine::Layer::init()) return false;
    setIgnoreAnchorPointForPosition(false);
    setContentSize(engine::Size(kWidth, kHeight));

    listView = engine::ScrollView::create();
    listView->setDirection(engine::ScrollView::Direction::VERTICAL);
    listView->setViewSize(engine::Size(kWidth, kHeight));
    listView->setIgnoreAnchorPointForPosition(false);
    listView->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    listView->setPosition(kWidth * 0.5f, kHeight * 0.5f);
    addChild(listView);
    listView->setOnScroll([this] { followScroll(); });
    return true;
}

void StageSelectLayer::resetScroll() {
    listView->removeAllChildren();
    stageButtons.clear();
    pendingStage = 0;
    content_ = nullptr;

    stageCount_ = static_cast<int>(context_.stageManager().storyList.size());
    buttonHeight_ = PopupSupport::createSprite(context_, kLockedButton)->getContentSize().height;
    const float height = contentHeight(stageCount_, buttonHeight_);

    auto* content = engine::Layer::create();
    content->setIgnoreAnchorPointForPosition(false);
    content->setContentSize(engine::Size(kWidth, height));
    listView->setInnerContainerSize(content->getContentSize());
    const engine::Size inner = listView->getInnerContainerSize();
    content->setPosition(inner.width * 0.5f, inner.height * 0.5f);
    listView->addChild(content);
    listView->jumpToTop();
    content_ = content;
    addTapListener(content);
    const auto [first, last] = placesInView();
    showRows(first, last);
}

void StageSelectLayer::followScroll() {
    if (content_ == nullptr) return;
    const auto [first, last] = placesInView();
    const bool same = stageButtons.empty() ? first > last
                                           : stageButtons.front()->getTag() == first + 1 &&
                                                 stageButtons.back()->getTag() == last + 1;
    if (!same) showRows(first, last);
}

float StageSelectLayer::rowTop(int index, float buttonHeight) const {
    return content_->getContentSize().height - kMargin - static_cast<float>(index) * (buttonHeight + kMargin);
}

std::pair<int, int> StageSelectLayer::placesInView() const {
    if (stageCount_ == 0 || buttonHeight_ <= 0.0f) return {0, -1};
    // The view's lower and upper edge, with the margin, in the content's space.
    const engine::Rect view = listView->getWorldBoundingBox();
    const float low = content_->convertToNodeSpace(engine::Vec2(view.getMinX(), view.getMinY())).y - kRowMargin;
    const float high = content_->convertToNodeSpace(engine::Vec2(view.getMinX(), view.getMaxY())).y + kRowMargin;
    // Row i spans [rowTop(i) - h, rowTop(i)], and rowTop falls by h + margin a row.
    const float pitch = buttonHeight_ + kMargin;
    const float top = rowTop(0, buttonHeight_);
    const int first = std::max(0, static_cast<int>(std::floor((top - high) / pitch)));
    const int last = std::min(stageCount_ - 1, static_cast<int>(std::floor((top - low) / pitch)));
    return {first, last};
}

void StageSelectLayer::showRows(int first, int last) {
    std::vector<engine::Sprite*> spare;
    std::vector<engine::Sprite*> kept(static_cast<size_t>(std::max(0, last - first + 1)), nullptr);
    for (engine::Sprite* button : stageButtons) {
        const int index = button->getTag() - 1;
        if (index >= first && index <= last) {
            kept[static_cast<size_t>(index - first)] = button;
        } else {
            spare.push_back(button);
        }
    }
    for (size_t slot = 0; slot < kept.size(); ++slot) {
        if (kept[slot] != nullptr) continue;
        if (spare.empty()) {
            kept[slot] = createStageButton();
            content_->addChild(kept[slot]);
        } else {
            kept[slot] = spare.back();
            spare.pop_back();
        }
        showStage(kept[slot], first + static_cast<int>(slot));
    }
    for (engine::Sprite* button : spare) content_->removeChild(button);
    stageButtons = std::move(kept);
}

engine::Sprite* StageSelectLayer::createStageButton() {
    engine::Sprite* button = engine::Sprite::create();
    button->addChild(whiteLabel(context_.localize(), "", 0.0f));
    engine::Label* name = whiteLabel(context_.localize(), "", 0.0f);
    name->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    button->addChild(name);
    button->addChild(engine::Sprite::create());
    return button;
}

void StageSelectLayer::showStage(engine::Sprite* button, int index) const {
    const int stageNumber = index + 1;
    const int status = context_.stageManager().getStageStatus(stageNumber);
    showImage(context_.localize(), button, status == StageManager::Locked ? kLockedButton : kOpenButton);
    button->setTag(stageNumber);
    // Sorted by place, so the rows are drawn and dumped first stage first.
    button->setLocalZOrder(stageNumber);
    const engine::Size size = button->getContentSize();
    // Each row is laid out with its own button's height, as the whole list always was.
    button->setPosition(kWidth * 0.5f, rowTop(index, size.height) - size.height * 0.5f);

    const StageManager::StoryData* record = context_.stageManager().findStory(stageNumber);
    const std::vector<engine::Node*>& parts = button->getChildren();
    auto* number = static_cast<engine::Label*>(parts[0]);
    number->setWidth(size.width * 0.5f);
    number->setString(UtilString::format(context_.localize().getString("stage_file"),
                                         record != nullptr ? record->stageId : -1));
    const engine::Size numberSize = number->getContentSize();
    number->setPosition(numberSize.width * 0.5f + 40, size.height - numberSize.height * 0.5f - 20);

    auto* name = static_cast<engine::Label*>(parts[1]);
    name->setWidth(size.width - 100);
    name->setString(record != nullptr ? withoutLineBreaks(record->stageName) : std::string());
    name->setPosition(size.width * 0.5f + 10, name->getContentSize().height * 0.5f + 50);

    auto* icon = static_cast<engine::Sprite*>(parts[2]);
    showImage(context_.localize(), icon, statusIcon(status));
    icon->setPosition(size.width - icon->getContentSize().width * 0.5f - 40, size.height * 0.5f);
}

void StageSelectLayer::addTapListener(engine::Node* content) {
    // Not swallowing: the scroll view below still receives the touch and scrolls.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { onTouchEnded(); };
    // A touch the system takes away opens nothing, and must not leave its stage waiting for
    // the release of a later touch elsewhere (the back button, a gap between the stages).
    listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { pendingStage = 0; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  content);
}

bool StageSelectLayer::onTouchBegan(engine::Touch* touch) {
    if (getNumberOfRunningActions() > 0) return true;
    const engine::Vec2 location = touch->getLocation();
    // The list's own rectangle, in its parent's space: touches outside it hit no stage.
    const engine::Vec2 inParent =
        getParent() != nullptr ? getParent()->convertToNodeSpace(location) : location;
    const engine::Vec2 inContent = content_->convertToNodeSpace(location);
    for (engine::Sprite* button : stageButtons) {
        if (!getBoundingBox().containsPoint(inParent)) break;
        if (!button->getBoundingBox().containsPoint(inContent)) continue;
        if (context_.stageManager().getStageStatus(button->getTag()) != StageManager::Locked) {
            pendingStage = button->getTag();
            lockedTapCount = 0;
        } else if (++lockedTapCount >= kLockedTapsToOpen) {
            pendingStage = button->getTag();
            lockedTapCount = 0;
        }
        touchStart = location;
        break;
    }
    return true;
}

void StageSelectLayer::onTouchMoved(engine::Touch* touch) {
    if (std::fabs(touch->getLocation().y - touchStart.y) > kScrollDistance) pendingStage = 0;
}

void StageSelectLayer::onTouchEnded() {
    if (pendingStage == 0) return;
    const int stageNumber = pendingStage;
    pendingStage = 0;
    if (onStageTap) onStageTap(stageNumber);
}

}  // namespace game
