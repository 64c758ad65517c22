#pragma once
// A game test for one popup (or one view) on its own: strings and pictures of known sizes
// written by the test, so that layouts and hit areas can be checked exactly, and a running
// scene with a stand-in for the play scene under the popup.

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "support/GameFixture.h"
#include "support/NodeSearch.h"
#include "support/TestPng.h"

namespace vornik::test {

/// Counts the touches that reach the scene itself, behind every popup on it, as the play
/// scene under a popup would receive them. The scene gets no child of its own for it.
class SceneBelow {
public:
    explicit SceneBelow(engine::Node* scene);
    int touches() const { return touches_; }

private:
    int touches_ = 0;
};

class PopupTest : public GameTest {
protected:
    /// The test's own strings file (the font and the texts popups label themselves with), only
    /// the pictures the test writes (never the staged demo art), and an empty running scene
    /// with a SceneBelow on it.
    PopupTest();

    /// Writes a plain picture of the size under the base language's image folder
    /// ("popup/btn_close.png").
    void writeImage(const std::string& name, int width, int height);
    /// Several pictures at once, as writeImage writes each.
    struct Image {
        std::string name;
        int width;
        int height;
    };
    void writeImages(const std::vector<Image>& images);

    /// The running scene the popups are added to.
    engine::Scene* scene = nullptr;
    std::unique_ptr<SceneBelow> below;
};

}  // namespace vornik::test
