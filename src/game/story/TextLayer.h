#pragma once
// The story overlay of a play scene: the stage's own story, page by page, over the scene when
// its first section starts fresh. It stores nothing and leads nowhere; past the last page it
// leaves an empty layer behind.

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "game/content/StageManager.h"
#include "game/story/StoryPager.h"

namespace game {

class GameContext;
class TextLayer : public engine::Layer {
public:
    /// The overlay for the stage; it shows only for section 1 with show set (not on a retry).
    static TextLayer* create(GameContext& context, int stageId, int sectionId, bool show);
    explicit TextLayer(GameContext& context);
    using engine::Layer::init;
    /// Fills the screen and is placed by its centre. Builds the pages only for section 1 with
    /// show set; otherwise stays empty, drawing nothing and taking no touches.
    bool init(int stageId, int sectionId, bool show);
    static std::vector<std::string> split(const std::string& text, char separator);

    const StoryPager& getPager() const { return pager_; }

private:
    void onPageTapped();

    StageManager::StageData record_;
    GameContext& context_;
    StoryPager pager_;
};

}  // namespace game
