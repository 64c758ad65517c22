/*
 * Cuts a comma-separated story into pages and types them letter by letter over a picture. The
 * owner calls addPicture before start, since start and showPage use the picture and the host
 * without a check; a tap then goes out through onPageTapped and comes back in as turnPage. The
 * typing flag decides what that tap does: complete the current page or move on. The node pointers
 * are borrowed from the host's tree, so close clears them once the nodes are removed.
 */
#include "game/story/StoryPager.h"

#include "engine/action/Action.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/sound/SoundManager.h"
#include "game/text/Localize.h"
#include "game/text/UtilString.h"
#include "game/text/Utility.h"
#include "game/ui/PopupSupport.h"

namespace game {

namespace {
constexpr float kFontSize = 40.0f;
constexpr float kSideMargins = 100.0f;
constexpr float kTextAboveCentre = 280.0f;
constexpr const char* kPageButtonImage = "play/alpha_bg.png";
}  // namespace

// With ',' the text "a,,b," gives "a", "" and "b": the search ends with from at 5, the text's
// size, so no last piece is added. An empty text has no pieces yet and yields one empty page,
// which keeps index 0 valid for showPage.
std::vector<std::string> StoryPager::split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t from = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
        pieces.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    if (from < text.size() || pieces.empty()) pieces.push_back(text.substr(from));
    return pieces;
}

engine::Sprite* StoryPager::addPicture(engine::Node* host, const StageManager::StageData& record) {
    host_ = host;
    const engine::Size area = host->getContentSize();
    picture_ = engine::Sprite::create(strings_.getImagePath(UtilString::format("text/%s", record.illust)));
    // The fallback needs a size: the page button's centre and the text width come from it, and a
    // picture of width 0 would make the text width -100.
    if (picture_ == nullptr) {
        picture_ = engine::Sprite::create();
        picture_->setContentSize(area);
    }
    picture_->setPosition(area.width * 0.5f, area.height * 0.5f);
    host->addChild(picture_);
    return picture_;
}

void StoryPager::start(const StageManager::StageData& record) {
    pages_ = split(record.answerImg, ',');
    pageIndex_ = 0;
    typing_ = true;
    showPage(true);
    // A repeated start keeps the button and its listener; after close the pointer is null, so a
    // new picture gets a new button.
    if (pageButton_ != nullptr) return;
    pageButton_ = engine::Button::create(strings_.getImagePath(kPageButtonImage));
    pageButton_->addTouchEventListener([this](engine::Ref*, engine::Button::TouchEventType type) {
        if (type == engine::Button::TouchEventType::ENDED && onPageTapped) onPageTapped();
    });
    const engine::Size picture = picture_->getContentSize();
    pageButton_->setPosition(picture.width * 0.5f, picture.height * 0.5f);
    picture_->addChild(pageButton_);
    // Enter and Space turn the page as a tap does; the story has no way back.
    PopupSupport::declareKeys(picture_, nullptr, pageButton_);
}

bool StoryPager::turnPage() {
    sound_.playSe(SoundManager::Tap);
    if (typing_) {
        typing_ = false;
        showPage(false);
        return false;
    }
    ++pageIndex_;
    // Past the last page the index equals the page count, so returning here keeps showPage from
    // reading beyond the vector.
    if (pageIndex_ >= static_cast<int>(pages_.size())) return true;
    typing_ = true;
    std::string& page = pages_[static_cast<size_t>(pageIndex_)];
    if (!page.empty() && page.front() == '\n') page.erase(0, 1);
    showPage(true);
    return false;
}

void StoryPager::close() {
    if (label_ != nullptr) label_->removeFromParent();
    if (picture_ != nullptr) picture_->removeFromParent();
    label_ = nullptr;
    picture_ = nullptr;
    pageButton_ = nullptr;
}

void StoryPager::showPage(bool typewriter) {
    // Removing the old label also stops the letters it still had to show.
    if (label_ != nullptr) label_->removeFromParent();
    const float width = picture_->getContentSize().width - kSideMargins;
    label_ = Utility::createCustomLabel(strings_, pages_[static_cast<size_t>(pageIndex_)], kFontSize, width,
                                        engine::Color4B::WHITE);
    if (label_ == nullptr) return;  // no text to show; the page button still turns the pages
    label_->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    label_->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    const engine::Size area = host_->getContentSize();
    label_->setPosition(area.width * 0.5f, area.height * 0.5f + kTextAboveCentre);
    picture_->addChild(label_);
    if (typewriter) typeLetters();
}

void StoryPager::typeLetters() {
    label_->setLettersOpacity(0);
    const int length = label_->getStringLength();
    // Letter i waits i times 0.06 seconds: on a page of 5 letters, letter 3 appears at 0.18
    // seconds and ends the typing state, and letter 4 follows at 0.24.
    for (int i = 0; i < length; ++i) {
        // Typing counts as over once the second-to-last letter shows.
        auto reveal = engine::CallFunc::create([this, i, length] {
            label_->setLetterOpacity(i, 255);
            if (i >= length - 2) typing_ = false;
        });
        auto* wait = engine::DelayTime::create(static_cast<float>(i) * kLetterSeconds);
        label_->runAction(engine::Sequence::create(wait, reveal));
    }
}

}  // namespace game
