#pragma once
// The word-puzzle scene: the player spells the stage's word from letter tiles into a row of
// answer slots, then submits it. Everything around the play area is the play-scene frame's.

#include <cstdint>
#include <string>
#include <vector>

#include "game/play/PlaySceneFrame.h"

namespace engine {
class Button;
class Label;
class Scene;
class Sprite;
}  // namespace engine

namespace game {

class MojiPlay : public PlaySceneFrame {
public:
    /// One answer slot or one letter tile. The letter a tile carries is always read from the
    /// stage's `letters` at the tile's index; the nodes belong to the scene graph.
    struct WordData {
        bool active = false;           ///< slot: holds a letter; tile: can still be placed
        int32_t tileIndex = 0;         ///< slot only: the tile whose letter it holds
        engine::Button* button = nullptr;
        engine::Label* label = nullptr;  ///< slot: its letter while filled; tile: its letter
        std::string text;              ///< always empty
    };

    explicit MojiPlay(GameContext& context);

    /// A new scene playing the word-puzzle stage.
    static engine::Scene* createScene(GameContext& context, int stage);
    /// An autoreleased scene layer for the stage, or nullptr when it cannot be built.
    static MojiPlay* create(GameContext& context, int stage);
    using engine::Layer::init;
    bool init(int stage);

    /// Builds the play area (illustration, slots, tiles, confirm step) and briefs the player.
    void setIllust(int stage, bool retry);
    /// Takes every letter back: all slots empty, all tiles shown, confirm step hidden.
    void initIllust();
    /// True when the slots, read left to right, spell the stage's word byte for byte.
    bool ansChack() const;

    /// Number of characters in UTF-8 text, one slot each. A byte that cannot start a
    /// character counts as a character of its own, and a sequence cut short by the end of
    /// the text counts once, so broken content still yields a playable row.
    static int countLetters(const std::string& word);

    const std::vector<WordData>& getAnswerSlots() const { return answerSlots; }
    const std::vector<WordData>& getLetterTiles() const { return letterTiles; }

protected:
    std::string shareText(ShareKind kind) const override;

private:
    void addSlots(const engine::Size& area);
    void addTiles(const engine::Size& area);
    void addConfirmStep(const engine::Size& area);
    void slotReleased(size_t index);
    void tileReleased(size_t index);
    void submit();
    void takeBack();
    /// Empties a filled slot and gives its letter back to its tile.
    void emptySlot(size_t index);
    void showConfirmStep(bool shown);
    bool allSlotsFilled() const;
    engine::Label* createLetterLabel(const std::string& text) const;
    /// The record the next popup shows: the stage's answer and answer picture.
    StageManager::SectionData answerRecord() const;

    std::vector<WordData> answerSlots;
    std::vector<WordData> letterTiles;
    engine::Sprite* shade = nullptr;
    engine::Button* okButton = nullptr;
    engine::Button* cancelButton = nullptr;
};

}  // namespace game
