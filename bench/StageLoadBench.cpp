// Reading the content file of a large document (2,000 stages of all three kinds, about 20,000
// sections) against a bare RapidJSON DOM parse of the same bytes in the same run (target: at
// most 1.5x), and the status pass the stage list makes over every stage id (target: under
// 2 ms a pass, so a list that size rebuilds within one frame).

#include <benchmark/benchmark.h>

#include "TimingReporter.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <rapidjson/document.h>

#include "content/StageManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"

namespace {

constexpr int kPictureStages = 1400;
constexpr int kSectionsPerPicture = 14;
constexpr int kWordStages = 400;
constexpr int kDateStages = 200;
constexpr int kQuestionsPerDate = 5;

std::string pictureStage(int id) {
    std::string sections;
    for (int s = 1; s <= kSectionsPerPicture; ++s) {
        if (s > 1) sections += ',';
        sections += fmt::format(
            R"({{"sectionId":{0},"sectionName":"第{0}問 見つけてください","question":"絵の中から{0}番目の答えを探してタップしてください。よく見ると分かります。",)"
            R"("answer":"答えは右上の窓の近くにあります","answer_image":"answer_{1}_{0}.png","hint":"窓の周りをよく見てみましょう",)"
            R"("answer_x":{2},"answer_y":{3},"answer_w":80,"answer_h":60}})",
            s, id, 100 + s * 10, 200 + s * 5);
    }
    return fmt::format(R"({{"stageId":{0},"stageName":"ステージ{0} 謎の部屋","illust":"illust_{0}.png","section":[{1}]}})", id,
                       sections);
}

std::string wordStage(int id) {
    std::string letters;
    for (int w = 0; w < 14; ++w) letters += fmt::format(R"(,"W{}":"{}")", w, w == 3 ? "" : "あ");
    return fmt::format(
        R"({{"stageId":{0},"stageName":"言葉{0}","illust":"word_{0}.png","question":"この絵が表す言葉は何でしょう？",)"
        R"("answer":"答えの説明文がここに入ります","answerImg":"word_answer_{0}.png","hint":"三文字です","word":"あいう"{1}}})",
        id, letters);
}

std::string dateStage(int id) {
    std::string questions;
    for (int q = 1; q <= kQuestionsPerDate; ++q) {
        if (q > 1) questions += ',';
        questions += fmt::format(
            R"({{"sectionId":{0},"type":{1},"text_question":"週末は何をして過ごすのが好き？","text_answer_1":"映画を見る",)"
            R"("text_answer_2":"散歩する","text_answer_3":"家で寝る","text_answer_4":"料理をする","score1":2,"score2":1,"score3":0,"score4":1}})",
            q, q % 2);
    }
    return fmt::format(
        R"({{"stageId":{0},"charaId":{1},"name":"キャラ{1}","first_open":0,"profile":"紅茶が好き","gender":1,"age":22,)"
        R"("bg":"date_bg_{0}.png","clear_score":6,"section":[{2}]}})",
        id, id % 10, questions);
}

std::string joined(int first, int count, std::string (*make)(int)) {
    std::string items;
    for (int i = 0; i < count; ++i) {
        if (i > 0) items += ',';
        items += make(first + i);
    }
    return items;
}

const std::string& theDocument() {
    static const std::string document = [] {
        int id = 1;
        const std::string pictures = joined(id, kPictureStages, pictureStage);
        id += kPictureStages;
        const std::string words = joined(id, kWordStages, wordStage);
        id += kWordStages;
        const std::string dates = joined(id, kDateStages, dateStage);
        return fmt::format(R"({{"status_android":{{"trap_count":3}},"data":[],"data_quilo":[{}],"data_moji":[{}],"data_date":[{}],"chara":[]}})",
                           pictures, words, dates);
    }();
    return document;
}

int stageCount() { return kPictureStages + kWordStages + kDateStages; }

/// A writable path holding the document as the content file, and a settings store with the
/// progress of a player half-way through.
void prepare() {
    static const bool ready = [] {
        const auto dir = std::filesystem::temp_directory_path() / ("vornik-stage-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setWritablePath(dir.string());
        if (!files->writeStringToFile(theDocument(), files->getWritablePath() + StageManager::kContentFileName)) {
            std::fprintf(stderr, "could not write the content file\n");
        }
        engine::SettingsStore* settings = engine::SettingsStore::getInstance();
        for (int stage = 1; stage <= stageCount() / 2; ++stage) {
            for (int section = 1; section <= kSectionsPerPicture; ++section) {
                settings->setIntegerForKey(StageManager::sectionStatusKey(stage, section), StageManager::Cleared);
            }
        }
        std::fprintf(stderr, "document: %zu bytes, %d stages\n", theDocument().size(), stageCount());
        return true;
    }();
    (void)ready;
}

void BM_BareDomParse(benchmark::State& state) {
    prepare();
    const std::string& text = theDocument();
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(text.c_str());
        benchmark::DoNotOptimize(document.HasParseError());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_StageManagerInitialize(benchmark::State& state) {
    prepare();
    StageManager* stages = StageManager::getInstance();
    for (auto _ : state) {
        // Freeing the previous run's records is not part of a start.
        state.PauseTiming();
        stages->reset();
        state.ResumeTiming();
        stages->initialize();
        benchmark::DoNotOptimize(stages->stageList.data());
    }
    state.counters["sections"] = static_cast<double>(stages->getAllStageCount());
    state.counters["stages"] = static_cast<double>(stages->stageList.size());
}

void BM_StatusPass(benchmark::State& state) {
    prepare();
    StageManager* stages = StageManager::getInstance();
    stages->reset();
    stages->initialize();
    for (auto _ : state) {
        int cleared = 0;
        for (int id = 1; id <= stageCount(); ++id) cleared += stages->getStageStatus(id) == StageManager::Cleared;
        benchmark::DoNotOptimize(cleared);
    }
}

// How much of a start is the engine's whole-file read of the content file.
void BM_ReadContentFile(benchmark::State& state) {
    prepare();
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + StageManager::kContentFileName;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::FileUtils::getInstance()->getStringFromFile(path).size());
    }
}

BENCHMARK(BM_BareDomParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadContentFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StageManagerInitialize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatusPass)->Unit(benchmark::kMillisecond);


}  // namespace

int main(int argc, char** argv) {
    const bench::Timings t = bench::runBenchmarks(argc, argv);
    if (t.count("BM_BareDomParse") && t.count("BM_StageManagerInitialize")) {
        std::printf("StageManager::initialize / bare DOM parse: %.2fx (target at most 1.5x)\n",
                    t.at("BM_StageManagerInitialize") / t.at("BM_BareDomParse"));
    }
    if (t.count("BM_ReadContentFile") && t.count("BM_StageManagerInitialize")) {
        std::printf("  of which the engine's file read: %.1f ms of %.1f ms\n", t.at("BM_ReadContentFile") * 1000.0,
                    t.at("BM_StageManagerInitialize") * 1000.0);
    }
    if (t.count("BM_StatusPass")) {
        std::printf("status pass over %d stage ids: %.3f ms (target under 2 ms)\n", stageCount(),
                    t.at("BM_StatusPass") * 1000.0);
    }
    return 0;
}
