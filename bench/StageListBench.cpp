// The stage list at the sizes a long-running content document reaches, against the same
// list at the demo's size (30 ids) in the same run, all drawn with the software renderer as a
// window draws them:
// - entering the list (the frame that builds it, decoding its pictures when the scene before
//   had released them) and building it again over the same scene (coming back from a stage)
//   at 30, 2,000 and 10,000 ids, against the 16.7 ms of one frame and against 30 ids
//   (targets: under 8 ms at 2,000, under one frame at 10,000, at most 1.5x the 30-id list);
// - a one-second drag on the list, 10,000 ids against 30 (target at most 1.2x);
// - one scrolling frame of the 10,000-id list against a bare SDL replay of only the copies
//   that land inside the screen and the clip of that frame, texture copies and the pixel
//   copies of opaque pictures alike (target at most 1.2x);
// - a touch start on the list (began, then cancelled), 10,000 ids against 30.
// Documents are demo-shaped (half story, half riddle ids) with statuses from a seeded save.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include "TimingReporter.h"

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "engine/event/TouchInjector.h"
#include "engine/platform/Texture2D.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "game/menus/StageSelect.h"
#include "game/menus/StageSelectLayer.h"
#include "support/BenchGame.h"

using namespace game;

// Every texture copy and every surface blit the engine sends passes through here (these
// definitions take the place of SDL's for the engine linked into this program), so that one
// frame's copies can be counted and recorded for the bare replay.
namespace {

using RenderCopyF = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*);
using UpperBlit = int (*)(SDL_Surface*, const SDL_Rect*, SDL_Surface*, SDL_Rect*);

RenderCopyF sdlRenderCopyF() {
    static const auto real = reinterpret_cast<RenderCopyF>(dlsym(RTLD_NEXT, "SDL_RenderCopyF"));
    return real;
}

UpperBlit sdlUpperBlit() {
    static const auto real = reinterpret_cast<UpperBlit>(dlsym(RTLD_NEXT, "SDL_UpperBlit"));
    return real;
}

/// A texture copy through the renderer, or (with `pixels`) a blit of an opaque picture's own
/// pixels straight into the frame.
struct Copy {
    SDL_Texture* texture;
    SDL_Rect source;
    SDL_FRect target;
    SDL_Rect clip;
    Uint8 alpha;
    Uint8 r, g, b;
    SDL_Surface* pixels = nullptr;
    SDL_Surface* frame = nullptr;
};

struct CopyLog {
    bool recording = false;
    long sent = 0;
    std::vector<Copy> landed;  // the copies that touch a pixel of the frame
};

CopyLog& copyLog() {
    static CopyLog log;
    return log;
}

bool lands(SDL_Renderer* renderer, const SDL_FRect& target, SDL_Rect& clip) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    SDL_Rect area{0, 0, width, height};
    if (SDL_RenderIsClipEnabled(renderer) == SDL_TRUE) {
        SDL_RenderGetClipRect(renderer, &clip);
        SDL_IntersectRect(&area, &clip, &area);
    } else {
        clip = SDL_Rect{0, 0, 0, 0};
    }
    const SDL_FRect areaF{static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.w),
                          static_cast<float>(area.h)};
    return SDL_HasIntersectionF(&areaF, &target) == SDL_TRUE;
}

}  // namespace

extern "C" int SDL_RenderCopyF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                               const SDL_FRect* target) {
    CopyLog& log = copyLog();
    if (log.recording && target != nullptr && source != nullptr) {
        ++log.sent;
        Copy copy{texture, *source, *target, {}, 255, 255, 255, 255};
        if (lands(renderer, *target, copy.clip)) {
            SDL_GetTextureAlphaMod(texture, &copy.alpha);
            SDL_GetTextureColorMod(texture, &copy.r, &copy.g, &copy.b);
            log.landed.push_back(copy);
        }
    }
    return sdlRenderCopyF()(renderer, texture, source, target);
}

extern "C" int SDL_UpperBlit(SDL_Surface* source, const SDL_Rect* from, SDL_Surface* frame, SDL_Rect* to) {
    CopyLog& log = copyLog();
    if (log.recording && from != nullptr && to != nullptr) {
        ++log.sent;
        SDL_Rect clip;
        SDL_GetClipRect(frame, &clip);
        const SDL_Rect target{to->x, to->y, from->w, from->h};
        if (SDL_HasIntersection(&clip, &target) == SDL_TRUE) {
            const SDL_FRect at{static_cast<float>(to->x), static_cast<float>(to->y), static_cast<float>(from->w),
                               static_cast<float>(from->h)};
            log.landed.push_back(Copy{nullptr, *from, at, clip, 255, 255, 255, 255, source, frame});
        }
    }
    return sdlUpperBlit()(source, from, frame, to);
}

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kFrameBudget = 1.0 / 60.0;

engine::Director* director() { return engine::Director::getInstance(); }

/// The game with a demo-shaped document of that many ids and a seeded save, drawing every
/// frame into an offscreen frame of the design size.
class ListGame {
public:
    explicit ListGame(int ids) : context_(engine::RenderContext::createOffscreen(640, 1136)) {
        game_.install(bench::demoShapedDocument(ids));
        bench::seedSave(ids);
        director()->setRenderContext(context_.get());
        director()->runWithScene(engine::Scene::create());
        director()->mainLoop(kFrame);
    }
    ~ListGame() { director()->setRenderContext(nullptr); }

    /// The frame in which the list is entered: the scene is made, replaces the running one
    /// and is built, updated and drawn.
    void enterList() {
        director()->replaceScene(StageSelect::createScene(game_.context()));
        director()->mainLoop(kFrame);
    }
    /// Leaves the list for an empty scene (not part of what is measured).
    void leaveList() {
        director()->replaceScene(engine::Scene::create());
        director()->mainLoop(kFrame);
    }
    /// Enters the list and lets its settling move end.
    void openList() {
        enterList();
        for (int frame = 0; frame < 40; ++frame) director()->mainLoop(kFrame);
    }
    StageSelectLayer* list() const {
        auto* scene = director()->getRunningScene();
        return dynamic_cast<StageSelect*>(scene->getChildren().front())->stageList;
    }
    engine::RenderContext* context() const { return context_.get(); }
    engine::TouchInjector& touches() { return touches_; }

private:
    bench::BenchGame game_;
    std::unique_ptr<engine::RenderContext> context_;
    engine::TouchInjector touches_;
};

// The centre of the list's view, in design points.
const engine::Vec2 kListCentre(320.0f, 100.0f + 870.0f / 2);

void BM_EnterList(benchmark::State& state) {
    ListGame game(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        game.enterList();
        state.PauseTiming();
        game.leaveList();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EnterList)->Arg(30)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The frame in which the list is built again over the same scene, as when the player comes
// back from a stage opened over it: its pictures are still loaded.
void BM_RebuildList(benchmark::State& state) {
    ListGame game(static_cast<int>(state.range(0)));
    game.openList();
    for (auto _ : state) {
        game.list()->resetScroll();
        director()->mainLoop(kFrame);
    }
}
BENCHMARK(BM_RebuildList)->Arg(30)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DragOneSecond(benchmark::State& state) {
    ListGame game(static_cast<int>(state.range(0)));
    game.openList();
    bool down = true;  // up and down in turn, so the list never runs out of room
    for (auto _ : state) {
        const float direction = down ? -1.0f : 1.0f;
        down = !down;
        game.touches().down(1, kListCentre);
        for (int frame = 1; frame <= 60; ++frame) {
            game.touches().move(1, kListCentre + engine::Vec2(0.0f, direction * 5.0f * static_cast<float>(frame)));
            director()->mainLoop(kFrame);
        }
        game.touches().up(1, kListCentre + engine::Vec2(0.0f, direction * 300.0f));
        director()->mainLoop(kFrame);
    }
}
BENCHMARK(BM_DragOneSecond)->Arg(30)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_TouchStart(benchmark::State& state) {
    ListGame game(static_cast<int>(state.range(0)));
    game.openList();
    for (auto _ : state) {
        game.touches().down(1, kListCentre);
        game.touches().cancel(1);
    }
}
BENCHMARK(BM_TouchStart)->Arg(30)->Arg(10000)->Unit(benchmark::kMicrosecond);

/// The 10,000-id list scrolled to its middle, and one frame's landed copies.
struct ScrollingList {
    static constexpr int kIds = 10000;
    ScrollingList() : game(kIds) {
        game.openList();
        engine::ScrollView* view = game.list()->listView;
        middle = view->minContainerOffset().y * 0.5f;
        view->setContentOffset(engine::Vec2(0.0f, middle));
        director()->mainLoop(kFrame);
        CopyLog& log = copyLog();
        log.recording = true;
        view->setContentOffset(engine::Vec2(0.0f, middle + 7.0f));
        director()->mainLoop(kFrame);
        log.recording = false;
        copies = log.landed;
        sent = log.sent;
    }
    ListGame game;
    float middle = 0.0f;
    std::vector<Copy> copies;
    long sent = 0;
};

// Made on first use, gone before the program ends (with the game's temporary folder).
std::unique_ptr<ScrollingList> theScrollingList;

ScrollingList& scrollingList() {
    if (!theScrollingList) theScrollingList = std::make_unique<ScrollingList>();
    return *theScrollingList;
}

void BM_ScrollFrame(benchmark::State& state) {
    ScrollingList& scrolling = scrollingList();
    engine::ScrollView* view = scrolling.game.list()->listView;
    float step = 7.0f;
    for (auto _ : state) {
        view->setContentOffset(engine::Vec2(0.0f, scrolling.middle + step));
        step = -step;
        director()->mainLoop(kFrame);
    }
    state.counters["copies_sent"] = static_cast<double>(scrolling.sent);
    state.counters["copies_landed"] = static_cast<double>(scrolling.copies.size());
}
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMillisecond);

void BM_BareReplayOfScrollFrame(benchmark::State& state) {
    ScrollingList& scrolling = scrollingList();
    SDL_Renderer* renderer = scrolling.game.context()->getSdlRenderer();
    const RenderCopyF copy = sdlRenderCopyF();
    const UpperBlit blit = sdlUpperBlit();
    for (auto _ : state) {
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Copy& c : scrolling.copies) {
            if (c.pixels != nullptr) {
                SDL_RenderFlush(renderer);
                SDL_SetClipRect(c.frame, &c.clip);
                SDL_SetSurfaceBlendMode(c.pixels, SDL_BLENDMODE_NONE);
                SDL_Rect from = c.source;
                SDL_Rect to{static_cast<int>(c.target.x), static_cast<int>(c.target.y), c.source.w, c.source.h};
                blit(c.pixels, &from, c.frame, &to);
                continue;
            }
            SDL_RenderSetClipRect(renderer, c.clip.w > 0 ? &c.clip : nullptr);
            SDL_SetTextureAlphaMod(c.texture, c.alpha);
            SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
            copy(renderer, c.texture, &c.source, &c.target);
        }
        SDL_RenderFlush(renderer);
    }
}
BENCHMARK(BM_BareReplayOfScrollFrame)->Unit(benchmark::kMillisecond);

void ratio(const bench::Timings& t, const char* what, const char* name, const char* base, double target) {
    if (!t.count(name) || !t.count(base)) return;
    const double r = t.at(name) / t.at(base);
    std::printf("%s: %.3f ms vs %.3f ms = %.2fx (target at most %.1fx: %s)\n", what, t.at(name) * 1e3,
                t.at(base) * 1e3, r, target, r <= target ? "met" : "MISSED");
}

void againstFrame(const bench::Timings& t, const char* what, const char* name, double budget) {
    if (!t.count(name)) return;
    const double ms = t.at(name) * 1e3;
    std::printf("%s: %.3f ms = %.2f frames of 16.7 ms (target under %.1f ms: %s)\n", what, ms,
                t.at(name) / kFrameBudget, budget * 1e3, t.at(name) < budget ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    const bench::Timings t = bench::runBenchmarks(argc, argv);
    againstFrame(t, "entering the list, 2,000 ids", "BM_EnterList/2000", 0.008);
    againstFrame(t, "entering the list, 10,000 ids", "BM_EnterList/10000", kFrameBudget);
    ratio(t, "entering the list, 10,000 ids vs 30", "BM_EnterList/10000", "BM_EnterList/30", 1.5);
    againstFrame(t, "building the list again, 2,000 ids", "BM_RebuildList/2000", 0.008);
    againstFrame(t, "building the list again, 10,000 ids", "BM_RebuildList/10000", kFrameBudget);
    ratio(t, "building the list again, 10,000 ids vs 30", "BM_RebuildList/10000", "BM_RebuildList/30", 1.5);
    ratio(t, "one-second drag, 10,000 ids vs 30", "BM_DragOneSecond/10000", "BM_DragOneSecond/30", 1.2);
    ratio(t, "scrolling frame, 10,000 ids, vs bare replay of its landed copies", "BM_ScrollFrame",
          "BM_BareReplayOfScrollFrame", 1.2);
    ratio(t, "touch start, 10,000 ids vs 30", "BM_TouchStart/10000", "BM_TouchStart/30", 1.5);
    if (theScrollingList) {
        std::printf("scrolling frame: %ld copies sent, %zu landed\n", theScrollingList->sent,
                    theScrollingList->copies.size());
    }
    theScrollingList.reset();
    return 0;
}
