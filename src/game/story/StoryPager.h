#pragma once
// The pages of a story text over its picture, shared by the story scene and the in-play
// overlay: the typewriter effect, a tap that completes the page being typed and a tap that
// turns a completed page.

#include <functional>
#include <string>
#include <vector>

#include "game/content/StageManager.h"

namespace engine {
class Button;
class Label;
class Node;
class Sprite;
}  // namespace engine

namespace game {

class Localize;
class SoundManager;

class StoryPager {
public:
    /// Pages read in the strings' language, turned with the tap effect.
    StoryPager(Localize& strings, SoundManager& sound) : strings_(strings), sound_(sound) {}

    /// Cuts the text at every separator, without trimming; a text without one is one page,
    /// empty pieces are pages of their own and nothing follows a trailing separator.
    static std::vector<std::string> split(const std::string& text, char separator);

    /// Adds the record's picture at the centre of the host (the host owns it). A picture that
    /// cannot be loaded is an empty one of the host's size, so the pages still read and turn.
    engine::Sprite* addPicture(engine::Node* host, const StageManager::StageData& record);
    /// Cuts the record's text into pages and types the first one; on the first call also adds
    /// the transparent page button, whose releases go to onPageTapped.
    void start(const StageManager::StageData& record);
    /// The page handler: tap effect, then the page being typed is completed or a completed one
    /// is turned (a leading line break of the new page is dropped). True when the tap went past
    /// the last page; the owner decides what follows.
    bool turnPage();
    /// Removes the label and the picture with its page button.
    void close();

    /// Receives every release on the page button; assigned by the owner before start.
    std::function<void()> onPageTapped;

    engine::Sprite* getPicture() const { return picture_; }
    const std::vector<std::string>& getPages() const { return pages_; }
    int getPageIndex() const { return pageIndex_; }
    bool isTyping() const { return typing_; }

    static constexpr float kLetterSeconds = 0.06f;

private:
    /// Builds the label of the current page, typed letter by letter or shown whole.
    void showPage(bool typewriter);
    void typeLetters();

    Localize& strings_;
    SoundManager& sound_;
    engine::Node* host_ = nullptr;
    engine::Sprite* picture_ = nullptr;
    engine::Label* label_ = nullptr;
    engine::Button* pageButton_ = nullptr;
    std::vector<std::string> pages_;
    int pageIndex_ = 0;
    bool typing_ = true;
};

}  // namespace game
