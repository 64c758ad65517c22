#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/content/StageManager.h"
#include "game/navigation/SceneFactories.h"
#include "game/navigation/SceneNavigation.h"
#include "game/navigation/StageRouter.h"
#include "support/ContentDocument.h"
#include "support/GameFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

// Factories that make empty scenes named after the kind and ids they were asked for, so a test
// reads which kind of scene the rule chose without building a real one.
class StageRouterTest : public GameTest {
protected:
    StageRouterTest() {
        context().sceneFactories() = {
            .title = [](GameContext&) { return named("title"); },
            .stageList = [](GameContext&) { return named("stage list"); },
            .pictureRiddle = [](GameContext&, int stage,
                                int section) { return named(fmt::format("riddle {}:{}", stage, section)); },
            .wordPuzzle = [](GameContext&, int stage) { return named(fmt::format("word {}", stage)); },
            .date = [](GameContext&, int stage) { return named(fmt::format("date {}", stage)); },
            .story = [](GameContext&, int stage) { return named(fmt::format("story {}", stage)); },
        };
    }

    static engine::Scene* named(const std::string& name) {
        engine::Scene* scene = engine::Scene::create();
        scene->setName(name);
        return scene;
    }
    static std::string nameOf(engine::Scene* scene) { return scene ? scene->getName() : "(none)"; }
};

TEST_F(StageRouterTest, TheStageTypeChoosesTheSceneAndAnIdWithoutAStageIsStory) {
    installDocument(ContentDocument()
                        .story(4, "s", "t", "story_01.png")
                        .riddle({.stageId = 1, .stageName = "r", .illust = "r.png", .sections = {
                            {.sectionId = 1, .sectionName = "q1", .answerX = 1, .answerY = 1, .answerW = 5, .answerH = 5},
                            {.sectionId = 2, .sectionName = "q2", .answerX = 1, .answerY = 1, .answerW = 5, .answerH = 5}}})
                        .word({.stageId = 2, .stageName = "w", .illust = "w.png"})
                        .date({.stageId = 3})
                        .json());
    // A picture riddle opens at its first question even when a later one is where the player is.
    context().stageManager().setSectionStatus(1, 2, StageManager::Playable);

    const struct {
        int stageId;
        std::string opened;
    } cases[] = {
        {1, "riddle 1:1"},
        {2, "word 2"},
        {3, "date 3"},
        {4, "story 4"},
        {99, "story 99"},  // past the last stage: the story scene handles an id it has no pages for
    };
    for (const auto& c : cases) EXPECT_EQ(nameOf(sceneForStage(context(), c.stageId)), c.opened) << c.stageId;
}

TEST_F(StageRouterTest, AKindWithNoFactoryOpensNothingAndTheRunningSceneStays) {
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(named("running"));
    advanceFrames(1);
    context().sceneFactories() = {};

    EXPECT_EQ(sceneForStage(context(), 1), nullptr);
    showAsOnlyScene(stageListScene(context()));
    pushSceneWithTransition(titleScene(context()));
    replaceSceneWithTransition(storyScene(context(), 3));
    advance(0.6f);

    EXPECT_EQ(director->getSceneCount(), 1u);
    EXPECT_EQ(nameOf(director->getRunningScene()), "running");
}

}  // namespace
}  // namespace vornik::test
