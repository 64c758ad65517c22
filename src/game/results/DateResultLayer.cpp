/*
 * Builds a date-result popup from two inputs: the grade picks the background and the mark in the
 * speech balloon, and the stage's charaId picks the character. Background and result picture are
 * siblings on the layer, the result added second, while character, balloon, mark and next button
 * hang from those pictures and are placed in their coordinates. The next button's handler drives
 * the way out: the rectangle is hidden, the opener is told, then the popup leaves its parent.
 */
#include "game/results/DateResultLayer.h"

#include <algorithm>
#include <string>

#include "engine/scene/Button.h"
#include "engine/scene/Sprite.h"
#include "game/ads/RectangleOwners.h"
#include "game/context/GameContext.h"
#include "game/platform/NativeManager.h"
#include "game/text/UtilString.h"
#include "game/ui/Layout.h"
#include "game/ui/PopupSupport.h"

namespace game {

using namespace engine;

namespace {

struct GradeImages {
    const char* background;
    const char* mark;
};

// A score outside the three grades (bad content) shows the nearest grade rather than
// an empty popup: below bad is bad, above good is good.
GradeImages imagesFor(StageManager::kScore grade) {
    // The grade's numeric value is the row index, so the rows must keep the order of the grade
    // enum: bad, normal, good.
    static constexpr GradeImages kImages[] = {
        {"date/bg_bad.png", "date/bad.png"},
        {"date/bg_normal.png", "date/normal.png"},
        {"date/bg_good.png", "date/good.png"},
    };
    const int index = std::clamp(static_cast<int>(grade), static_cast<int>(StageManager::Bad),
                                 static_cast<int>(StageManager::Good));
    return kImages[index];
}

}  // namespace

DateResultLayer* DateResultLayer::create(GameContext& context, StageManager::kScore grade,
                                         StageManager::StageData stage) {
    return engine::initNode(new DateResultLayer(context), grade, stage);
}

bool DateResultLayer::init(StageManager::kScore grade, const StageManager::StageData& stage) {
    if (!Layer::init()) {
        return false;
    }
    PopupSupport::fillScreen(this);
    const GradeImages images = imagesFor(grade);

    auto* gradeBackground = PopupSupport::createSprite(context_, images.background);
    gradeBackground->setPosition(centreOf(this));
    addChild(gradeBackground);

    // The id becomes the file name: charaId 7 loads date/7.png.
    auto* chara = PopupSupport::createSprite(
        context_, UtilString::replace("date/%d.png", "%d", std::to_string(stage.charaId)));
    chara->setPosition(centreOf(gradeBackground) + Vec2(0.0f, 225.0f));
    gradeBackground->addChild(chara);

    auto* result = PopupSupport::createSprite(context_, "date/result_bg.png");
    result->setPosition(centreOf(this));
    addChild(result);

    auto* balloon = PopupSupport::createSprite(context_, "date/fukidashi.png");
    balloon->setPosition(centreOf(result) + Vec2(0.0f, 460.0f));
    result->addChild(balloon);

    auto* mark = PopupSupport::createSprite(context_, images.mark);
    mark->setPosition(centreOf(balloon));
    balloon->addChild(mark);

    auto* next = PopupSupport::createButton(context_, "date/btn_next.png", [this] {
        // onNext may drop the popup from the scene; this reference keeps the object valid for the
        // removeFromParent call that follows.
        RefPtr<DateResultLayer> keepAlive(this);
        // Hidden before onNext, so an advertisement the scene shows next stays up.
        context_.rectangleOwners().hide(NativeManager::Results);
        PopupSupport::notify(onNext, "onNext");
        removeFromParent();
    });
    next->setScale(1.0f);
    // Raised by half its own height, so the button stands on the picture's centre line: one 100
    // high has its middle 50 above it.
    next->setPosition(centreOf(result) + Vec2(0.0f, next->getContentSize().height * 0.5f));
    result->addChild(next);

    PopupSupport::blockTouchesBelow(this);
    // Going on is the only way out of a result.
    PopupSupport::declareKeys(this, next, next);
    return true;
}

}  // namespace game
