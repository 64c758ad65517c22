// The screens around the plays, with the demo art and strings, held against their reference
// pictures: the title, the stage list with a cleared, a playable and a locked stage, and a story
// page half typed.

#include <memory>

#include <gtest/gtest.h>

#include "engine/render/RenderContext.h"
#include "engine/scene/Director.h"
#include "game/app/ShellTest.h"
#include "game/app/Top.h"
#include "game/menus/StageSelect.h"
#include "game/story/TextScene.h"
#include "support/ReferencePicture.h"

namespace vornik::test {
using namespace ::game;
namespace {

class ScreenScreenshotTest : public ShellTest {
protected:
    ScreenScreenshotTest() : renderContext(engine::RenderContext::createOffscreen(640, 1136)) {
        useDemoStrings("jp");
        install({story(1, "はじまり", "森のおくに、ちいさな村がありました,つぎのページ"), story(2, "二行の\nなまえ", "b", 2),
                 story(3, "まち", "c", 3)});
        engine::Director::getInstance()->setRenderContext(renderContext.get());
    }

    ~ScreenScreenshotTest() override { engine::Director::getInstance()->setRenderContext(nullptr); }

    std::unique_ptr<engine::RenderContext> renderContext;
};

TEST_F(ScreenScreenshotTest, Title) {
    runScene(Top::createScene(context()));
    EXPECT_TRUE(matchesReference(*renderContext, "screens", "title"));
}

TEST_F(ScreenScreenshotTest, StageList) {
    setStatus(1, StageManager::Cleared);
    setStatus(2, StageManager::Playable);
    runScene(StageSelect::createScene(context()));
    EXPECT_TRUE(matchesReference(*renderContext, "screens", "stage_list"));
}

TEST_F(ScreenScreenshotTest, StoryPage) {
    runScene(TextScene::createScene(context(), 1));
    EXPECT_TRUE(matchesReference(*renderContext, "screens", "story"));
}

}  // namespace
}  // namespace vornik::test
