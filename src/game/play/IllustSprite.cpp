/*
 * Turns one picture riddle section into a tappable view and reports whether the tap hit the
 * answer. init finds the illustration in the resources, the cache file or a download, and each
 * source ends in showIllust, which builds the viewport. Touches from the viewport are sifted by
 * zoom change and distance; one that passes sets answered, plays the flash and only then reaches
 * onAnswerTap. The hit test maps touchBegin through the scroll offset and zoomScale, so these must
 * share this node's space.
 */
#include "game/play/IllustSprite.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/event/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/context/GameContext.h"
#include "game/pictures/RemotePicture.h"
#include "game/play/QuiloScrollView.h"
#include "game/sound/SoundManager.h"
#include "game/text/Localize.h"
#include "game/text/UtilString.h"
#include "game/ui/PopupSupport.h"

namespace game {

namespace {

// Seven frames of 0.1 s, played twice, hold the verdict back for about 1.4 s.
constexpr int kFlashFrames = 7;
constexpr float kFlashFrameTime = 0.1f;
constexpr int kFlashLoops = 2;

std::string resourcePath(Localize& strings, const std::string& illust) {
    return UtilString::replace(strings.getImagePath("illust/%s"), "%s", illust);
}

std::vector<std::string> flashFrames(Localize& strings) {
    std::vector<std::string> frames;
    // The image files are numbered from 1, so the list runs from touch_1 to touch_7.
    for (int i = 1; i <= kFlashFrames; ++i)
        frames.push_back(strings.getImagePath(fmt::format("play/touch_{}.png", i)));
    return frames;
}

}  // namespace

IllustSprite* IllustSprite::create(GameContext& context, const StageManager::StageData& stage,
                                   const StageManager::SectionData& section) {
    return engine::initNode(new IllustSprite(context), stage, section);
}

IllustSprite::IllustSprite(GameContext& context) : context_(context) {}
IllustSprite::~IllustSprite() = default;

// Succeeds even when no picture can be shown yet, because a download may deliver it later through
// showIllust.
bool IllustSprite::init(const StageManager::StageData& stage, const StageManager::SectionData& section) {
    if (!Node::init()) return false;
    stageData = stage;
    sectionData = section;
    answered = false;

    if (RemotePicture::isRemoteName(stageData.illust)) {
        if (engine::Sprite* cached = RemotePicture::fromCacheFile(stageData.imageDir(context_.localize()))) {
            showIllust(cached);
        } else {
            illustDownload(stageData.illust, [this](engine::Sprite* sprite) { showIllust(sprite); });
        }
    } else {
        showIllust(engine::Sprite::create(resourcePath(context_.localize(), stageData.illust)));
    }
    return true;
}

void IllustSprite::showIllust(engine::Sprite* sprite) {
    if (!sprite) {
        // The header still works; the player can leave or ask for a hint.
        engine::log("illustration of stage {} cannot be shown: {}", stageData.stageId, engine::escapedForLog(stageData.illust));
        return;
    }
    illustImage = sprite;
    setupScrollView(sprite);
}

void IllustSprite::setupScrollView(engine::Sprite* sprite) {
    // Dropping the old viewport first lets the method be called again without stacking two
    // viewports.
    if (scrollView) removeChild(scrollView, true);
    scrollView = QuiloScrollView::create();

    const engine::Size imageSize = sprite->getContentSize();
    sprite->setScale(1.0f);
    // Centred at half its size, the unscaled sprite spans the container from (0, 0), so container
    // coordinates are image coordinates, which answerCheck relies on.
    sprite->setPosition(imageSize.width / 2, imageSize.height / 2);

    // An image 1200 wide gives 600 / 1200 = 0.5, which is both the starting zoom and the smallest
    // one.
    const float fitWidth = kViewWidth / imageSize.width;
    scrollView->setViewSize(engine::Size(kViewWidth, kViewHeight));
    scrollView->getContainer()->setContentSize(imageSize);
    scrollView->setDirection(engine::ScrollView::Direction::BOTH);
    scrollView->setBounceable(false);
    scrollView->setMinScale(fitWidth);
    scrollView->setMaxScale(kMaxZoom);
    scrollView->setZoomScale(fitWidth);
    scrollView->setSwallowsTouches(false);
    // Set after the zoom, since the offset that brings the top edge into view depends on the
    // scaled height.
    scrollView->setContentOffset(scrollView->minContainerOffset(), false);

    addChild(scrollView);
    scrollView->addChild(sprite);
    // Without this the first touch would compare against the default 1.0, and a fitted zoom of 0.5
    // would pass for a pinch.
    zoomScale = scrollView->getZoomScale();
    // The viewport's own listener hands this view every touch along with its panning.
    scrollView->watchTouches([this](engine::Touch* touch) { return onTouchBegan(touch); },
                             [this](engine::Touch* touch) { onTouchEnded(touch); });
}

bool IllustSprite::onTouchBegan(engine::Touch* touch) {
    const engine::Vec2 point = convertToNodeSpace(touch->getLocation());
    // The bounding box is in the parent's space, hence the conversion of the touch into this
    // node's space. Once answered is set, new touches are refused.
    if (answered || !scrollView->getBoundingBox().containsPoint(point)) return false;
    touchZoomScale = zoomScale;
    touchBegin = point;
    return true;
}

void IllustSprite::onTouchEnded(engine::Touch* touch) {
    // The sound comes before the checks, so drags and pinches are heard too.
    context_.soundManager().playSe(SoundManager::PlayTap);
    zoomScale = scrollView->getZoomScale();
    // touchZoomScale keeps its value until another touch begins, so both fingers of a pinch are
    // measured against the zoom before it.
    if (std::fabs(touchZoomScale - zoomScale) > kPinchTolerance) return;

    touchEnd = convertToNodeSpace(touch->getLocation());
    // The cast drops the fraction: a move of 20.9 points becomes 20 and still counts as a tap.
    const int dx = static_cast<int>(touchEnd.x - touchBegin.x);
    const int dy = static_cast<int>(touchEnd.y - touchBegin.y);
    if (std::abs(dx) > kDragTolerance || std::abs(dy) > kDragTolerance) return;

    // Set before the flash starts, so a touch begun while it plays cannot give a second answer.
    answered = true;
    showAnimationFlush();
}

void IllustSprite::showAnimationFlush() {
    auto* flash = PopupSupport::createSprite(context_, "play/touch_1.png");
    flash->setPosition(touchBegin);
    addChild(flash);

    auto* animation =
        engine::Animation::create(flashFrames(context_.localize()), kFlashFrameTime, kFlashLoops);
    animation->setRestoreOriginalFrame(false);
    // The flash is this node's child: if the view goes away first, the report never runs.
    auto* report = engine::CallFunc::create([this, flash] {
        // The callback may remove this view from its scene; the extra reference keeps it alive
        // until the lambda is done.
        engine::RefPtr<IllustSprite> keepAlive(this);
        flash->removeFromParent();
        if (onAnswerTap) onAnswerTap(answerCheck());
    });
    flash->runAction(engine::Sequence::create(engine::Animate::create(animation), report));
}

bool IllustSprite::answerCheck() const {
    if (!illustImage || !scrollView) return false;
    const float imageHeight = illustImage->getContentSize().height;
    const float w = sectionData.answerSize.width;
    const float h = sectionData.answerSize.height;
    // answerY is measured down from the image's top while nodes measure up from the bottom: height
    // 2000 and answerY 700 give a centre at 1300.
    const float centreY = imageHeight - sectionData.answerY;
    const engine::Rect answerRect(sectionData.answerX - w / 2, centreY - h / 2, w, h);

    const engine::Vec2 offset = scrollView->getContentOffset();
    // Undoes pan and zoom: with offset (0, -200) and zoom 0.5, a tap at (200, 450) lands on image
    // point (400, 1300).
    const engine::Vec2 tapped((touchBegin.x - offset.x) / zoomScale, (touchBegin.y - offset.y) / zoomScale);
    return answerRect.containsPoint(tapped);
}

void IllustSprite::illustDownload(const std::string& url, std::function<void(engine::Sprite*)> loaded) {
    // The download is stored under the same path init looks up, so a later visit can find it in
    // the cache.
    RemotePicture::fetch(this, url, stageData.imageDir(context_.localize()), std::move(loaded));
}

}  // namespace game
