#pragma once
// A running scene in the headless engine, raw touches, offscreen drawing and test pictures.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessFixture.h"

namespace vornik::test {

/// The headless engine with a running scene to put widgets in.
class WidgetTest : public HeadlessTest {
protected:
    WidgetTest() {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        advanceFrames(1);
    }

    void began(int id, const engine::Vec2& point) { touchInjector().down(id, point); }
    void moved(int id, const engine::Vec2& point) { touchInjector().move(id, point); }
    void ended(int id, const engine::Vec2& point) { touchInjector().up(id, point); }

    /// Draws the running scene into a fresh 640 x 1136 offscreen frame.
    std::unique_ptr<engine::RenderContext> render() const {
        std::unique_ptr<engine::RenderContext> context(engine::RenderContext::createOffscreen(640, 1136));
        if (context) {
            context->beginFrame();
            context->drawTree(scene);
            context->endFrame();
        }
        return context;
    }

    engine::Scene* scene = nullptr;
};

/// Writes a PNG of one colour into the test's temporary folder; returns its full path.
/// A path in the running test's own writable folder (tests run in parallel processes, so
/// files they write must not share one folder).
inline std::string testFile(const std::string& name) { return engine::FileUtils::getInstance()->getWritablePath() + name; }

inline std::string writeSolidPng(const std::string& name, int width, int height, const engine::Color4B& color) {
    const std::string path = testFile(name);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
    EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << path;
    SDL_FreeSurface(surface);
    return path;
}

/// Number of pixels in the rectangle (design points) that differ from the colour.
inline int countPixelsUnlike(const engine::RenderContext& context, const engine::Rect& area,
                             const engine::Color4B& background) {
    int count = 0;
    for (int y = static_cast<int>(area.getMinY()); y < static_cast<int>(area.getMaxY()); ++y) {
        for (int x = static_cast<int>(area.getMinX()); x < static_cast<int>(area.getMaxX()); ++x) {
            if (!(context.readPixel(x, y) == background)) {
                ++count;
            }
        }
    }
    return count;
}

}  // namespace vornik::test
