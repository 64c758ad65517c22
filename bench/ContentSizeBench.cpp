// The per-letter cost of content that grows letter by letter, at a size content reaches by
// mistake against the demo's kind of size in the same run, drawn with the software renderer
// as a window draws it:
// - leaving a word puzzle (the frames that take its scene down), a word of 100,000 letters
//   against one of 1,000: its slots, one button and listener per letter, all go;
// - opening a story page (the scene's creation and its first frame), 1 MB of text against
//   10 KB: the page is typed letter by letter, one action per letter.
// Linear work costs the same per letter at either size (target: at most 2x per letter), and
// the big one stays well under a second.

#include <benchmark/benchmark.h>

#include "TimingReporter.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/render/RenderContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/play/MojiPlay.h"
#include "game/story/TextScene.h"
#include "support/BenchGame.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWordStage = 3;
constexpr int kStoryStage = 1;

engine::Director* director() { return engine::Director::getInstance(); }

std::string wordDocument(int letters) {
    std::string word;
    const std::string tiles[] = {"り", "ん", "ご"};
    for (int i = 0; i < letters; ++i) word += tiles[i % 3];
    std::string stage = R"({"stageId": 3, "stageName": "くだもの", "illust": "word_03.png", "question": "q",
        "answer": "a", "answerImg": "word_03.png", "hint": "h", "word": ")" + word + "\"";
    const char* letterTiles[] = {"り", "ん", "ご", "か", "さ", "な", "い", "す", "ね", "こ", "ま", "ほ", "と", "ぬ"};
    for (int k = 0; k < 14; ++k) stage += ", \"W" + std::to_string(k) + "\": \"" + letterTiles[k] + "\"";
    return R"({"data": [], "data_quilo": [], "data_date": [], "chara": [], "data_moji": [)" + stage + "}]}";
}

/// A story of one page of `bytes` bytes of text (Japanese and ASCII, with line breaks).
std::string storyDocument(size_t bytes) {
    const std::string sentence = "ふしぎななぞがあなたを待っています。 The town waits.\\n";
    std::string text;
    while (text.size() + sentence.size() <= bytes) text += sentence;
    return R"({"data": [{"stageId": 1, "stageName": "s", "illust": "story_01.png", "text": ")" + text +
           R"("}], "data_quilo": [], "data_moji": [], "data_date": [], "chara": []})";
}

/// The game drawing every frame into an offscreen frame of the design size.
class Game {
public:
    explicit Game(const std::string& document) : context_(engine::RenderContext::createOffscreen(640, 1136)) {
        game_.install(document);
        director()->setRenderContext(context_.get());
        director()->runWithScene(engine::Scene::create());
        director()->mainLoop(kFrame);
    }
    ~Game() { director()->setRenderContext(nullptr); }
    game::GameContext& gameContext() { return game_.context(); }

private:
    bench::BenchGame game_;
    std::unique_ptr<engine::RenderContext> context_;
};

void BM_LeaveWordPuzzle(benchmark::State& state) {
    Game game(wordDocument(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        director()->replaceScene(game::MojiPlay::createScene(game.gameContext(), kWordStage));
        director()->mainLoop(kFrame);
        director()->mainLoop(kFrame);
        state.ResumeTiming();
        director()->replaceScene(engine::Scene::create());
        director()->mainLoop(kFrame);
        director()->mainLoop(kFrame);
    }
    state.counters["letters"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_LeaveWordPuzzle)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenStoryPage(benchmark::State& state) {
    Game game(storyDocument(static_cast<size_t>(state.range(0))));
    for (auto _ : state) {
        director()->replaceScene(game::TextScene::createScene(game.gameContext(), kStoryStage));
        director()->mainLoop(kFrame);
        state.PauseTiming();
        director()->replaceScene(engine::Scene::create());
        director()->mainLoop(kFrame);
        director()->mainLoop(kFrame);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenStoryPage)->Arg(10 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond)->Iterations(5);

void perLetter(const bench::Timings& t, const char* what, const std::string& big, double bigSize,
               const std::string& small, double smallSize) {
    const double ratio = (t.at(big) / bigSize) / (t.at(small) / smallSize);
    std::printf("%s: %.1f ms in all; per letter %.2fx the small one's (target at most 2x: %s)\n", what,
                t.at(big) * 1e3, ratio, ratio <= 2.0 ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    const bench::Timings t = bench::runBenchmarks(argc, argv);
    if (t.contains("BM_LeaveWordPuzzle/100000/iterations:5")) {
        perLetter(t, "leaving a word puzzle of 100,000 letters vs 1,000", "BM_LeaveWordPuzzle/100000/iterations:5",
                  1e5, "BM_LeaveWordPuzzle/1000/iterations:5", 1e3);
    }
    if (t.contains("BM_OpenStoryPage/1048576/iterations:5")) {
        perLetter(t, "opening a story page of 1 MB vs 10 KB", "BM_OpenStoryPage/1048576/iterations:5", 1024.0 * 1024,
                  "BM_OpenStoryPage/10240/iterations:5", 10240.0);
    }
    return 0;
}
