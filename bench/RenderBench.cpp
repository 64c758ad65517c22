// One frame of a busy scene (500 sprites, 100 labels: update and draw with the software
// renderer into a 640 x 1136 offscreen frame) against copying the same textures to the same
// places with bare SDL_RenderCopy calls, measured in the same run. Prints the ratio
// (target: at most 1.3x).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "TimingReporter.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utf8.h>
#include <vector>

#include "engine/platform/FontCache.h"
#include "engine/platform/Sdl.h"
#include "engine/platform/Texture2D.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kSprites = 500;
constexpr int kLabels = 100;
constexpr float kFontSize = 24.0f;
constexpr float kFrame = 1.0f / 60.0f;

// Every pixel is written with alpha 200 out of 255, so the sprites are translucent.
engine::Texture2D* solidTexture(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, r, g, b, 200));
    return engine::Texture2D::createWithSurface(surface);
}

// The number is one more than the index: i = 0 gives "ステージ 1 クリア". The label and the list of glyph
// copies both take their text from here, and they must stay the same string for the comparison to
// hold.
std::string labelText(int i) { return "ステージ " + std::to_string(i + 1) + " クリア"; }

/// A scene with the sprites and labels, and the list of texture copies the same picture needs.
struct BusyScene {
    // The texture pointer owns nothing, so the sprites and the font's glyphs have to outlive the
    // list. The target is in SDL's coordinates, with the origin at the top left and y growing
    // downwards.
    struct Copy {
        engine::Texture2D* texture;
        SDL_FRect target;
    };

    BusyScene() {
        engine::initSdl(false);
        engine::Director::resetInstance();
        context.reset(engine::RenderContext::createOffscreen(640, 1136));
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        // These references end with the constructor, while the copies keep bare pointers to the
        // same textures; from then on the sprites in the scene have to hold them.
        const engine::RefPtr<engine::Texture2D> textures[] = {solidTexture(64, 64, 200, 40, 40),
                                                              solidTexture(96, 48, 40, 200, 40),
                                                              solidTexture(32, 80, 40, 40, 200)};
        for (int i = 0; i < kSprites; ++i) {
            engine::Texture2D* texture = textures[i % 3].get();
            engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
            // The multipliers spread the sprites over the frame the same way in every run, with x
            // from 20 to 619 and y from 18 to 1117. For i = 21, 777 % 600 + 20 gives x = 197 and
            // 1113 % 1100 + 18 gives y = 31.
            const float x = static_cast<float>((i * 37) % 600 + 20);
            const float y = static_cast<float>((i * 53) % 1100 + 18);
            sprite->setPosition(x, y);
            scene->addChild(sprite);
            const engine::Size size = texture->getContentSize();
            // The scene places a sprite by its centre with y growing upwards, while SDL wants the
            // top left corner with y growing downwards. Sprite 0, 64 x 64 at (20, 18), gets left
            // 20 - 32 = -12 and top 1136 - (18 + 32) = 1086.
            copies.push_back({texture, SDL_FRect{x - size.width / 2, 1136 - (y + size.height / 2), size.width, size.height}});
        }
        engine::Font* font = engine::FontCache::getInstance()->getFont(VORNIK_DEFAULT_FONT, kFontSize);
        for (int i = 0; i < kLabels; ++i) {
            engine::Label* label = engine::Label::createWithTTF(labelText(i), VORNIK_DEFAULT_FONT, kFontSize);
            // With the anchor at the lower left corner, the label's top edge is y plus its height,
            // which is what the glyph copies below are computed from. Another anchor would shift
            // the label away from them.
            label->setAnchorPoint(engine::Vec2());
            const float x = static_cast<float>((i * 71) % 400 + 10);
            const float y = static_cast<float>((i * 97) % 1100 + 10);
            label->setPosition(x, y);
            scene->addChild(label);
            addGlyphCopies(font, labelText(i), x, 1136 - (y + label->getContentSize().height));
        }
        engine::Director::getInstance()->mainLoop(kFrame);  // the scene is running from here on
    }

    // The label's letters one after another on one line, as the label draws them.
    void addGlyphCopies(engine::Font* font, const std::string& text, float x, float top) {
        std::u32string codepoints;
        // Glyphs are looked up by code point, and a letter such as "ス" takes three bytes in UTF-8,
        // so the text cannot be walked byte by byte.
        utf8::utf8to32(text.begin(), text.end(), std::back_inserter(codepoints));
        for (const char32_t c : codepoints) {
            const engine::Glyph& glyph = font->getGlyph(c);
            // A glyph without a texture adds no copy, but its advance below still moves the pen,
            // so the letters after it keep their places.
            if (glyph.texture) {
                const engine::Size size = glyph.texture->getContentSize();
                copies.push_back({glyph.texture.get(), SDL_FRect{x, top, size.width, size.height}});
            }
            x += static_cast<float>(glyph.advance);
        }
    }

    std::unique_ptr<engine::RenderContext> context;
    engine::Scene* scene = nullptr;
    std::vector<Copy> copies;
};

// Both benchmarks share this one scene, built by whichever asks first. They ask before their timed
// loops, so building it is not measured. It is never deleted, so no destructor of it runs at
// program exit.
BusyScene& busyScene() {
    static BusyScene* scene = new BusyScene();
    return *scene;
}

void BM_EngineFrame(benchmark::State& state) {
    BusyScene& busy = busyScene();
    for (auto _ : state) {
        // This moves the scene on by a sixtieth of a second; the drawing is then asked for
        // explicitly through the context, so one iteration covers both update and draw.
        engine::Director::getInstance()->mainLoop(kFrame);
        busy.context->beginFrame();
        busy.context->drawTree(busy.scene);
        busy.context->endFrame();
    }
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);

void BM_BareSdlCopies(benchmark::State& state) {
    BusyScene& busy = busyScene();
    // The copies go through the context's own renderer, so both benchmarks draw into the same
    // offscreen frame.
    SDL_Renderer* renderer = busy.context->getSdlRenderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const BusyScene::Copy& copy : busy.copies) {
            SDL_Texture* texture = copy.texture->getTextureFor(renderer);
            // SDL keeps the alpha and colour factors on the texture between copies, so they are
            // set each time rather than relying on what an engine frame left there.
            SDL_SetTextureAlphaMod(texture, 255);
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_RenderCopyF(renderer, texture, nullptr, &copy.target);
        }
        // SDL may queue render commands instead of running them at once. The flush makes the
        // copies happen inside the iteration that is timed.
        SDL_RenderFlush(renderer);
    }
}
BENCHMARK(BM_BareSdlCopies)->Unit(benchmark::kMillisecond);


}  // namespace

int main(int argc, char** argv) {
    const bench::Timings timings = bench::runBenchmarks(argc, argv);
    const auto engineFrame = timings.find("BM_EngineFrame");
    const auto bare = timings.find("BM_BareSdlCopies");
    // Either name can be absent, for instance when a benchmark filter leaves it out; then there is
    // nothing to compare and no ratio is printed.
    if (engineFrame != timings.end() && bare != timings.end()) {
        const double ratio = engineFrame->second / bare->second;
        std::printf("engine frame %.3f ms, bare SDL copies %.3f ms: ratio %.2fx (target at most 1.3x: %s)\n",
                    engineFrame->second * 1e3, bare->second * 1e3, ratio, ratio <= 1.3 ? "met" : "MISSED");
    }
    return 0;
}
