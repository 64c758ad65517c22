/*
 * Prepares what a popup test runs on: a strings file, a resource root in the test's own folder,
 * and a running scene whose touches are counted. The scene has to exist and be running before the
 * touch counter is built on it.
 */
#include "support/PopupFixture.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"

namespace vornik::test {

SceneBelow::SceneBelow(engine::Node* scene) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The callback keeps a plain pointer to this object, so the counter must stay at its address
    // and outlive any touch still sent to the scene.
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        ++touches_;
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
}

PopupTest::PopupTest() {
    setStringsFile(std::string("\"font\" = \"") + VORNIK_DEFAULT_FONT +
                   "\";\n\"section_file\" = \"第%d問\";\n\"hint\" = \"ヒント\";\n\"setting\" = \"設定\";\n");
    engine::FileUtils::getInstance()->setResourceRoot(writablePath() + kTestResourceFolder);
    scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    advanceFrames(1);
    below = std::make_unique<SceneBelow>(scene);
}

void PopupTest::writeImage(const std::string& name, int width, int height) { writePicture(name, makePng(width, height)); }

void PopupTest::writeImages(const std::vector<Image>& images) {
    for (const Image& image : images) writeImage(image.name, image.width, image.height);
}

}  // namespace vornik::test
