/*
 * Gives widget tests a director of their own with a scene already running, and helpers to touch,
 * draw and inspect it. A finger is one touch object kept from its start to its end and handed
 * straight to the event dispatcher, so listeners react before the helper returns. Time moves only
 * when a test runs a frame.
 */
#pragma once
// A running scene on a fresh director, touches injected at design points, offscreen drawing.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace vornik::test {

class WidgetTest : public ::testing::Test {
protected:
    WidgetTest() {
        // The director is shared by the whole process, so it is replaced before and after each
        // test to keep scenes and listeners from carrying over.
        engine::Director::resetInstance();
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        frame();
    }
    ~WidgetTest() override { engine::Director::resetInstance(); }

    // Looked up on each call, because a stored pointer would go stale at a reset.
    static engine::Director* director() { return engine::Director::getInstance(); }
    static void frame() { director()->mainLoop(1.0f / 60.0f); }

    // The map holds the touch between phases, so listeners see the same object throughout.
    // Starting an id again replaces its touch.
    void began(int id, const engine::Vec2& point) {
        touches_[id] = engine::Touch::create(id, point);
        director()->getEventDispatcher()->dispatchTouch(engine::TouchPhase::BEGAN, touches_[id].get());
    }
    // The id must have begun and not yet ended: looking up an unknown id yields a null touch,
    // which is then dereferenced.
    void moved(int id, const engine::Vec2& point) {
        touches_[id]->moveTo(point);
        director()->getEventDispatcher()->dispatchTouch(engine::TouchPhase::MOVED, touches_[id].get());
    }
    void ended(int id, const engine::Vec2& point) {
        touches_[id]->moveTo(point);
        director()->getEventDispatcher()->dispatchTouch(engine::TouchPhase::ENDED, touches_[id].get());
        // Erased only after the dispatch, which still uses the touch through a raw pointer.
        touches_.erase(id);
    }
    void tap(const engine::Vec2& point) {
        began(0, point);
        ended(0, point);
    }
    void drag(const engine::Vec2& from, const engine::Vec2& to) {
        began(0, from);
        // Goes through the halfway point, so listeners get two moves: from (0, 0) to (100, 40) the
        // first is at (50, 20).
        moved(0, (from + to) * 0.5f);
        moved(0, to);
        ended(0, to);
    }

    /// Draws the running scene into a fresh 640 x 1136 offscreen frame.
    std::unique_ptr<engine::RenderContext> render() const {
        std::unique_ptr<engine::RenderContext> context(engine::RenderContext::createOffscreen(640, 1136));
        // A null result means that no offscreen context could be made; callers have to check for
        // it.
        if (context) {
            context->beginFrame();
            context->drawTree(scene);
            context->endFrame();
        }
        return context;
    }

    engine::Scene* scene = nullptr;

private:
    std::map<int, engine::RefPtr<engine::Touch>> touches_;
};

/// Writes a PNG of one colour into the test's temporary folder; returns its full path.
inline std::string writeSolidPng(const std::string& name, int width, int height, const engine::Color4B& color) {
    const std::string path = ::testing::TempDir() + name;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
    // A failed save marks the test as failed but does not stop it, and the path is returned all
    // the same.
    EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << path;
    SDL_FreeSurface(surface);
    return path;
}

/// Number of pixels in the rectangle (design points) that differ from the colour.
inline int countPixelsUnlike(const engine::RenderContext& context, const engine::Rect& area,
                             const engine::Color4B& background) {
    int count = 0;
    // Bounds are cut to whole numbers and the upper one is left out: x from 10.6 to 12.9 visits 10
    // and 11. The comparison is exact, so slightly blended edge pixels count as different.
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
