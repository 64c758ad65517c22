/*
 * Shows a solved section's answer and offers the ways on from it. The picture comes from the first
 * source that has it: the app's resources, the cache file, then a download that may finish after
 * init has returned. The text goes into a scrolling area of fixed size, and the buttons report to
 * the opener through the callbacks; only next also removes the popup. A missing picture does not
 * make init fail, so text and buttons still appear.
 */
#include "game/results/NextLayer.h"

#include <algorithm>
#include <utility>

#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "game/context/GameContext.h"
#include "game/pictures/RemotePicture.h"
#include "game/platform/NativeManager.h"
#include "game/platform/ReachabilityManager.h"
#include "game/text/Localize.h"
#include "game/text/UtilString.h"
#include "game/text/Utility.h"
#include "game/ui/PopupSupport.h"

namespace game {

using namespace engine;

namespace {

constexpr float kPictureRise = 271.0f;
constexpr Size kTextArea{470.0f, 270.0f};
constexpr Vec2 kTextAreaOrigin{90.0f, 350.0f};
// Height of the buttons' lower edges; each button adds half its own height, so buttons of
// different heights stand on one line.
constexpr float kButtonBase = 120.0f;
constexpr float kButtonGap = 20.0f;

}  // namespace

NextLayer* NextLayer::create(GameContext& context, const StageManager::SectionData& section,
                             const std::string& cacheFile) {
    return engine::initNode(new NextLayer(context), section, cacheFile);
}

bool NextLayer::init(const StageManager::SectionData& section, const std::string& cacheFile) {
    if (!Layer::init()) {
        return false;
    }
    ReachabilityManager::checkNetwork();
    PopupSupport::fillScreen(this);

    auto* bg = PopupSupport::createSprite(context_, "result/next/bg.png");
    bg->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    addChild(bg);

    addAnswerPicture(bg, section, cacheFile);
    addAnswerText(bg, section.answer);
    addButtons(bg);
    PopupSupport::blockTouchesBelow(this);
    return true;
}

// Tries each source in turn and returns at the first that yields a picture. A section without an
// answer image, or with a name that is neither a resource nor remote, simply gets none.
void NextLayer::addAnswerPicture(Sprite* background, const StageManager::SectionData& section,
                                 const std::string& cacheFile) {
    if (section.answerImage.empty()) {
        return;
    }
    const Size bgSize = background->getContentSize();
    // The path is localised with %s still in it and the name is put in afterwards, so the lookup
    // sees the same key for every section.
    const std::string resource =
        UtilString::replace(context_.localize().getImagePath("answer/%s"), "%s", section.answerImage);
    if (auto* picture = Sprite::create(resource)) {
        picture->setPosition(bgSize.width * 0.5f, bgSize.height * 0.5f + kPictureRise);
        background->addChild(picture);
        return;
    }
    if (!RemotePicture::isRemoteName(section.answerImage)) {
        return;
    }
    // Pictures from a server sit one point right of where a resource picture would.
    const Vec2 remotePosition(bgSize.width * 0.5f + 1.0f, bgSize.height * 0.5f + kPictureRise);
    if (auto* cached = RemotePicture::fromCacheFile(cacheFile)) {
        cached->setPosition(remotePosition);
        background->addChild(cached);
        return;
    }
    // The raw background pointer is usable later because `loaded` gets a sprite only while the
    // popup, which owns the background as a child, is still in a scene. A null picture leaves the
    // space empty.
    illustDownload(section.answerImage, cacheFile, [background, remotePosition](Sprite* picture) {
        if (picture) {
            picture->setPosition(remotePosition);
            background->addChild(picture);
        }
    });
}

void NextLayer::addAnswerText(Sprite* background, const std::string& answer) {
    auto* scroll = ScrollView::create();
    scroll->setDirection(ScrollView::Direction::VERTICAL);
    scroll->setViewSize(kTextArea);
    scroll->setAnchorPoint(Vec2(0.0f, 0.0f));
    scroll->setPosition(kTextAreaOrigin);
    background->addChild(scroll);

    auto* label =
        Utility::createCustomLabel(context_.localize(), answer, 28.0f, kTextArea.width, Color4B::BLACK);
    label->setHorizontalAlignment(TextHAlignment::LEFT);
    const float labelHeight = label->getContentSize().height;
    // Never smaller than the visible area, so short text also starts at its top. A label 100 high
    // keeps 270 and is centred at 270 - 50 = 220; one 400 high makes it 400 and is centred at 200.
    const Size inner(kTextArea.width, std::max(kTextArea.height, labelHeight));
    scroll->setInnerContainerSize(inner);
    // The text starts at the top of the area, also when it is longer than the area.
    label->setPosition(inner.width * 0.5f, inner.height - labelHeight * 0.5f);
    scroll->addChild(label);
    // Needed once the container has its size, so that long text opens at its first line.
    scroll->jumpToTop();
}

// Share is centred and the other two are placed outwards from its edges, so a wider share picture
// pushes both away.
void NextLayer::addButtons(Sprite* background) {
    const Size bgSize = background->getContentSize();

    auto* share = PopupSupport::createButton(context_, "result/next/btn_share.png",
                                             [this] { PopupSupport::notify(onShare, "onShare"); });
    const Size shareSize = share->getContentSize();
    const float shareX = bgSize.width * 0.5f;
    share->setPosition(shareX, shareSize.height * 0.5f + kButtonBase);

    auto* list = PopupSupport::createButton(context_, "result/next/btn_list.png",
                                            [this] { PopupSupport::notify(onList, "onList"); });
    const Size listSize = list->getContentSize();
    // With share 200 wide and list 160 wide, list's centre lies 100 + 80 + 20 = 200 to the left of
    // share's.
    list->setPosition(shareX - shareSize.width * 0.5f - listSize.width * 0.5f - kButtonGap,
                      listSize.height * 0.5f + kButtonBase);

    auto* next = PopupSupport::createButton(context_, "result/next/btn_next.png", [this] {
        // The opener may let go of the popup inside onNext; this reference keeps it alive until
        // removeFromParent has run.
        RefPtr<NextLayer> keepAlive(this);
        PopupSupport::notify(onNext, "onNext");
        removeFromParent();
    });
    const Size nextSize = next->getContentSize();
    next->setPosition(shareX + shareSize.width * 0.5f + nextSize.width * 0.5f + kButtonGap,
                      nextSize.height * 0.5f + kButtonBase);
    // Leaving for the list is what a back key does here.
    PopupSupport::declareKeys(this, list, next);

    for (Button* button : {share, list, next}) {
        button->setScale(1.0f);
        background->addChild(button);
    }
}

// Passing this popup ties the fetch to it, which is what lets a result be withheld once the popup
// is gone.
void NextLayer::illustDownload(const std::string& url, const std::string& cacheFile,
                               std::function<void(Sprite*)> loaded) {
    RemotePicture::fetch(this, url, cacheFile, std::move(loaded));
}

}  // namespace game
