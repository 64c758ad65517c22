#pragma once
// Driving the shell's scenes (splash, title, stage selection, story) on the demo strings and
// pictures: documents of story and riddle stages, the running scene's main node, and the
// effects and screens heard and reported.

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/content/StageManager.h"
#include "support/ContentDocument.h"
#include "support/GameFixture.h"
#include "support/NodeSearch.h"

namespace vornik::test {
using namespace ::game;

class ShellTest : public GameTest {
protected:
    /// Lets a scene change and its 0.5 s fade run to their end.
    void settle() { advance(0.6f); }

    /// Runs the scene as the only one and lets it settle.
    void runScene(engine::Scene* scene) {
        engine::Director::getInstance()->runWithScene(scene);
        settle();
    }

    /// The class of the running scene's main node ("" during a transition or with no scene).
    static std::string mainClass() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (scene == nullptr || scene->isTransition() || scene->getChildren().empty()) return {};
        return scene->getChildren().front()->getClassName();
    }
    template <class T>
    static T* mainNode() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (scene == nullptr || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front());
    }
    static size_t sceneCount() { return engine::Director::getInstance()->getSceneCount(); }

    /// A story record: its id, name and pages, over the demo's story_NN.png.
    struct Story {
        int id;
        std::string name;
        std::string text;
        int illust = 1;
    };
    static Story story(int id, const std::string& name, const std::string& text, int illust = 1) {
        return {id, name, text, illust};
    }
    /// A picture-riddle stage of one section.
    static RiddleStage riddle(int id) {
        return {.stageId = id, .sections = {{.sectionName = "q1", .answerX = 10, .answerY = 10, .answerW = 50,
                                             .answerH = 50}}};
    }
    /// A document of the story records and riddle stages.
    void install(const std::vector<Story>& stories, const std::vector<RiddleStage>& riddles = {}) {
        ContentDocument document;
        for (const Story& record : stories) {
            document.story(record.id, record.name, record.text, fmt::format("story_{:02}.png", record.illust));
        }
        for (const RiddleStage& stage : riddles) document.riddle(stage);
        installDocument(document.json());
    }
    /// Story records 1..count with plain texts.
    void installStories(int count) {
        std::vector<Story> stories;
        for (int id = 1; id <= count; ++id) stories.push_back(story(id, fmt::format("name{}", id), "text"));
        install(stories);
    }

    int status(int stage) { return context().stageManager().getSectionStatus(stage, 1); }
    void setStatus(int stage, StageManager::StageStatus value) {
        context().stageManager().setSectionStatus(stage, 1, value);
    }
};

}  // namespace vornik::test
