/*
 * Puts the story pages over a play scene and hands the paging to a StoryPager. Whether there is
 * anything to show is settled once in init; after that, taps on the page button reach
 * onPageTapped, which closes the pager when turnPage reports the end.
 */
#include "game/story/TextLayer.h"

#include "game/context/GameContext.h"
#include "game/ui/PopupSupport.h"

namespace game {

TextLayer::TextLayer(GameContext& context)
    : context_(context), pager_(context.localize(), context.soundManager()) {}

TextLayer* TextLayer::create(GameContext& context, int stageId, int sectionId, bool show) {
    return engine::initNode(new TextLayer(context), stageId, sectionId, show);
}

std::vector<std::string> TextLayer::split(const std::string& text, char separator) {
    return StoryPager::split(text, separator);
}

bool TextLayer::init(int stageId, int sectionId, bool show) {
    if (!engine::Layer::init()) return false;
    PopupSupport::fillScreen(this);
    // True rather than false: an empty layer is a normal result here, not a failed init.
    if (sectionId != 1 || !show) return true;

    record_ = context_.stageManager().getData(stageId);
    // Without a story there is nothing to read, and an invisible page would only eat taps.
    if (record_.stageId == -1) return true;
    pager_.onPageTapped = [this] { onPageTapped(); };
    pager_.addPicture(this, record_);
    pager_.start(record_);
    return true;
}

void TextLayer::onPageTapped() {
    if (pager_.turnPage()) pager_.close();
}

}  // namespace game
