#pragma once
// Driving the shell's scenes (splash, title, stage selection, story) on the demo strings and
// pictures: documents of story and riddle stages, the running scene's main node, and the
// effects and screens heard and reported.

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/content/StageManager.h"
#include "game/play/PopupHarness.h"
#include "support/GameFixture.h"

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

    /// A story record as the content document has it.
    static std::string story(int id, const std::string& name, const std::string& text, int illust = 1) {
        return fmt::format(
            R"({{"stageId": {}, "stageName": "{}", "text": "{}", "illust": "story_{:02}.png"}})", id, name,
            text, illust);
    }
    /// A picture-riddle stage of one section.
    static std::string riddle(int id) {
        return fmt::format(R"({{"stageId": {}, "stageName": "riddle", "illust": "riddle.png", "section": [
            {{"sectionId": 1, "sectionName": "q1", "question": "q", "answer": "a", "answer_image": "", "hint": "",
              "answer_x": 10, "answer_y": 10, "answer_w": 50, "answer_h": 50}}]}})",
                           id);
    }
    /// A document of story records (joined) and riddle stages (joined).
    void install(const std::vector<std::string>& stories, const std::vector<std::string>& riddles = {}) {
        installDocument(fmt::format(R"({{"data": [{}], "data_quilo": [{}]}})", fmt::join(stories, ","),
                                    fmt::join(riddles, ",")));
    }
    /// Story records 1..count with plain texts.
    void installStories(int count) {
        std::vector<std::string> stories;
        for (int id = 1; id <= count; ++id) stories.push_back(story(id, fmt::format("name{}", id), "text"));
        install(stories);
    }

    int status(int stage) { return context().stageManager().getSectionStatus(stage, 1); }
    void setStatus(int stage, StageManager::StageStatus value) {
        context().stageManager().setSectionStatus(stage, 1, value);
    }
};

}  // namespace vornik::test
