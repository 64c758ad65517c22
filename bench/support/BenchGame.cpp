/*
 * Assembles a complete headless game over the engine's process-wide singletons, so at most one
 * BenchGame should be alive at a time. The constructor points those singletons at a temporary
 * folder and then builds the game state; the destructor takes them down again. demoShapedDocument
 * produces the text that install writes to disk and loads. seedSave looks stages up in the loaded
 * lists, so it belongs after install: before it, a stage with several sections would get a status
 * for section 1 alone.
 */
#include "support/BenchGame.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/Texture2D.h"
#include "engine/scene/Director.h"
#include "game/app/GameState.h"
#include "game/app/HostCallbacks.h"
#include "game/content/StageManager.h"
#include "game/text/Localize.h"
#include "host/RecordingHost.h"

using namespace game;

namespace bench {

namespace {

// The search paths the launch hook sets, in its order.
constexpr const char* kGameSearchPaths[] = {"sound", "data", "particle", "localizable"};

std::string makeTemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vornik-bench-XXXXXX").string();
    // mkdtemp replaces the six X characters inside the string's own buffer, so pattern then holds
    // the real folder name. The slash added on return lets callers append a file name directly.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    return pattern + "/";
}

const rapidjson::Document& demoDocument() {
    // Parsed on the first call and kept until the process ends, which lets demoShapedDocument hold
    // pointers into it. If reading throws, the static stays uninitialised and the next call tries
    // again.
    static const rapidjson::Document document = [] {
        const std::string text = engine::FileUtils::getInstance()->getStringFromFile(VORNIK_DEMO_DOCUMENT);
        rapidjson::Document parsed;
        parsed.Parse(text.c_str());
        if (parsed.HasParseError() || !parsed.IsObject()) throw std::runtime_error("cannot read the demo document");
        return parsed;
    }();
    return document;
}

// Copies of the template with the stage id changed, appended to the array.
void appendWithId(rapidjson::Value& array, const rapidjson::Value& record, int stageId,
                  rapidjson::Document::AllocatorType& allocator) {
    // A deep copy in the target's allocator, so changing the id leaves the shared template alone.
    // The record must already have a stageId member, because operator[] does not add one.
    rapidjson::Value copy(record, allocator);
    copy["stageId"].SetInt(stageId);
    array.PushBack(copy, allocator);
}

}  // namespace

BenchGame::BenchGame() : dataDir_(makeTemporaryDirectory()) {
    engine::Director::resetInstance();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(VORNIK_ASSETS_DIR);
    files->setWritablePath(dataDir_);
    files->clearSearchPaths();
    for (const char* path : kGameSearchPaths) files->addSearchPath(path);
    engine::SettingsStore::resetInstance();  // in memory: the benchmarks measure no disk writes
    engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::RecordingAudioBackend>());
    host_ = std::make_unique<host::RecordingHost>(gameHostCallbacks());
    // Builds the game state only once the paths, settings, audio backend and host are in place.
    restart();
    engine::Director::getInstance()->setDesignResolutionSize(640.0f, 1136.0f);
}

BenchGame::~BenchGame() {
    // The director goes first, while the context handed to its scenes still exists.
    engine::Director::resetInstance();
    engine::TextureCache::getInstance()->removeAllTextures();
    game_.reset();
    engine::SettingsStore::resetInstance();
    host_.reset();
    std::error_code ignored;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(dataDir_, ignored);
}

void BenchGame::install(const std::string& document) const {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->writeStringToFile(document, dataDir_ + StageManager::kContentFileName)) {
        throw std::runtime_error("cannot write the content file");
    }
    game_->stageManager().reset();
    game_->stageManager().initialize();
}

game::GameContext& BenchGame::context() {
    return *game_;
}

void BenchGame::restart() {
    // Destroys the old state before the new one is constructed; assigning directly would have both
    // alive for a moment. References obtained from context() dangle after this.
    game_.reset();
    game_ = std::make_unique<game::GameState>();
}

std::string demoShapedDocument(int ids) {
    const rapidjson::Document& demo = demoDocument();
    rapidjson::Document document;
    document.SetObject();
    auto& allocator = document.GetAllocator();
    for (const char* key : {"status_android", "trap_android", "chara"}) {
        if (demo.HasMember(key)) document.AddMember(rapidjson::StringRef(key), rapidjson::Value(demo[key], allocator), allocator);
    }
    rapidjson::Value data(rapidjson::kArrayType);
    struct PlayableList {
        const char* key;
        rapidjson::Value records{rapidjson::kArrayType};
    };
    PlayableList lists[] = {{"data_quilo"}, {"data_moji"}, {"data_date"}};
    // The playable templates in the order picture riddles, word puzzles, dates.
    struct Template {
        rapidjson::Value* target;
        const rapidjson::Value* record;
    };
    std::vector<Template> playable;
    // The templates point into lists and the demo document, neither of which moves while playable
    // grows.
    for (PlayableList& list : lists) {
        for (const rapidjson::Value& record : demo[list.key].GetArray()) playable.push_back({&list.records, &record});
    }
    const rapidjson::Value::ConstArray stories = demo["data"].GetArray();
    for (int id = 1; id <= ids; ++id) {
        // Stories repeat by remainder: with three of them, id 4 takes stories[0] again. The demo
        // needs at least one story, and one playable record once ids reaches 2.
        appendWithId(data, stories[static_cast<rapidjson::SizeType>(id - 1) % stories.Size()], id, allocator);
        if (id % 2 != 0) continue;
        // Ids 2, 4 and 6 take playable[0], [1] and [2], so even ids walk the templates without
        // skipping any.
        const Template& shape = playable[static_cast<size_t>(id / 2 - 1) % playable.size()];
        appendWithId(*shape.target, *shape.record, id, allocator);
    }
    document.AddMember("data", data, allocator);
    // AddMember moves the records out, so the target pointers in playable are of no use from here
    // on.
    for (PlayableList& list : lists) document.AddMember(rapidjson::StringRef(list.key), list.records, allocator);

    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

void seedSave(int ids, unsigned seed) {
    std::mt19937 random(seed);
    // The weights add up to 10, giving 30, 20 and 50 percent. The drawn index is cast straight to
    // StageStatus, so their order must match the enum's values.
    std::discrete_distribution<int> status({3, 2, 5});  // locked, playable, cleared
    StageManager* stages = StageManager::getInstance();
    for (int id = 1; id <= ids; ++id) {
        // Drawn once per id, before the lookup, so an id's status does not depend on which stages
        // are loaded.
        const auto value = static_cast<StageManager::StageStatus>(status(random));
        const StageManager::StageData* stage = stages->findStage(id);
        if (stage == nullptr || stage->sections.empty()) {
            StageManager::getInstance()->setSectionStatus(id, 1, value);
            continue;
        }
        for (const StageManager::SectionData& section : stage->sections) {
            StageManager::getInstance()->setSectionStatus(id, section.sectionId, value);
        }
    }
}

}  // namespace bench
