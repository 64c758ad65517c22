#include "menus/StageSelectLayer.h"

#include <algorithm>
#include <cmath>

#include "content/StageManager.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "results/PopupSupport.h"
#include "text/Localize.h"
#include "text/UtilString.h"
#include "text/Utility.h"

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

engine::Label* whiteLabel(const std::string& text, float width) {
    return Utility::createCustomLabel(text, kFontSize, width, engine::Color4B::WHITE);
}
}  // namespace

StageSelectLayer* StageSelectLayer::create() {
    return engine::createNode<StageSelectLayer>();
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
    return true;
}

void StageSelectLayer::resetScroll() {
    listView->removeAllChildren();
    stageButtons.clear();
    pendingButton = nullptr;
    content_ = nullptr;

    StageManager* stages = StageManager::getInstance();
    const int count = static_cast<int>(stages->storyList.size());
    engine::Sprite* probe = PopupSupport::createSprite(kLockedButton);
    const float height = contentHeight(count, probe->getContentSize().height);

    auto* content = engine::Layer::create();
    content->setIgnoreAnchorPointForPosition(false);
    content->setContentSize(engine::Size(kWidth, height));
    for (int i = 0; i < count; ++i) {
        engine::Sprite* button = createStageButton(i + 1, height, i);
        content->addChild(button);
        stageButtons.push_back(button);
    }

    listView->setInnerContainerSize(content->getContentSize());
    const engine::Size inner = listView->getInnerContainerSize();
    content->setPosition(inner.width * 0.5f, inner.height * 0.5f);
    listView->addChild(content);
    listView->jumpToTop();
    content_ = content;
    addTapListener(content);
}

engine::Sprite* StageSelectLayer::createStageButton(int stageNumber, float contentHeight, int index) {
    const int status = StageManager::getInstance()->getStageStatus(stageNumber);
    engine::Sprite* button =
        PopupSupport::createSprite(status == StageManager::Locked ? kLockedButton : kOpenButton);
    button->setTag(stageNumber);
    const engine::Size size = button->getContentSize();
    const float i = static_cast<float>(index);
    button->setPosition(kWidth * 0.5f,
                        contentHeight - kMargin - i * size.height - size.height * 0.5f - kMargin * i);

    const StageManager::StageData record = StageManager::getInstance()->getData(stageNumber);
    engine::Label* number =
        whiteLabel(UtilString::format(Localize::getString("stage_file"), record.stageId), size.width * 0.5f);
    const engine::Size numberSize = number->getContentSize();
    number->setPosition(numberSize.width * 0.5f + 40, size.height - numberSize.height * 0.5f - 20);
    button->addChild(number);

    engine::Label* name = whiteLabel(withoutLineBreaks(record.stageName), size.width - 100);
    name->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    name->setPosition(size.width * 0.5f + 10, name->getContentSize().height * 0.5f + 50);
    button->addChild(name);

    engine::Sprite* icon = PopupSupport::createSprite(statusIcon(status));
    icon->setPosition(size.width - icon->getContentSize().width * 0.5f - 40, size.height * 0.5f);
    button->addChild(icon);
    return button;
}

void StageSelectLayer::addTapListener(engine::Node* content) {
    // Not swallowing: the scroll view below still receives the touch and scrolls.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { onTouchEnded(); };
    // A touch the system takes away opens nothing, and must not leave its stage waiting for
    // the release of a later touch elsewhere (the back button, a gap between the stages).
    listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { pendingButton = nullptr; };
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
        if (StageManager::getInstance()->getStageStatus(button->getTag()) != StageManager::Locked) {
            pendingButton = button;
            lockedTapCount = 0;
        } else if (++lockedTapCount >= kLockedTapsToOpen) {
            pendingButton = button;
            lockedTapCount = 0;
        }
        touchStart = location;
        break;
    }
    return true;
}

void StageSelectLayer::onTouchMoved(engine::Touch* touch) {
    if (std::fabs(touch->getLocation().y - touchStart.y) > kScrollDistance) pendingButton = nullptr;
}

void StageSelectLayer::onTouchEnded() {
    if (pendingButton == nullptr) return;
    const int stageNumber = pendingButton->getTag();
    pendingButton = nullptr;
    if (onStageTap) onStageTap(stageNumber);
}
