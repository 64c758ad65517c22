#include "game/config/AppInfo.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/FileReplacement.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "game/config/ResponseReader.h"
#include "game/content/ContentReader.h"
#include "game/content/JsonDocument.h"
#include "game/content/JsonFields.h"
#include "game/content/StageManager.h"
#include "game/content/StorageManager.h"

namespace game {

namespace {

constexpr const char* kQuestionnaireFile = "data/qa.json";
// Entries one ratio may put into a lottery table; far above any real ratio, low enough that a
// malformed document cannot make the table exhaust memory.
constexpr int kMaxRatio = 1000;

std::string& configBaseUrl() {
    static std::string base = VORNIK_CONFIG_BASE_URL;
    return base;
}

std::function<void()>& appliedHook() {
    static std::function<void()> hook;
    return hook;
}

std::string contentFilePath() { return StorageManager::getFilePath() + StageManager::kContentFileName; }

void appendRepeated(std::vector<int>& table, int ratio, int networkId) {
    if (ratio > kMaxRatio) {
        engine::log("ad ratio {} of network {} is limited to {}", ratio, networkId, kMaxRatio);
        ratio = kMaxRatio;
    }
    for (int i = 0; i < ratio; ++i) table.push_back(networkId);
}

int draw(const std::vector<int>& table) {
    if (table.empty()) return AppInfo::kNoNetwork;
    return table[static_cast<size_t>(std::rand()) % table.size()];
}

}  // namespace

AppInfo* AppInfo::getInstance() {
    static AppInfo instance;
    return &instance;
}

void AppInfo::reset() { *this = AppInfo(); }

void AppInfo::setConfigBaseUrl(const std::string& base) { configBaseUrl() = base; }

const std::string& AppInfo::getConfigBaseUrl() { return configBaseUrl(); }

void AppInfo::setOnApplied(std::function<void()> prepare) { appliedHook() = std::move(prepare); }

std::string AppInfo::configUrl(const std::string& appKey) {
    std::string url = configBaseUrl();
    if (!url.empty() && url.back() != '/') url += '/';
    return url + "quilo/" + appKey + ".json";
}

// Request and response --------------------------------------------------------------------

void AppInfo::initialize(const std::string& key, std::function<void()> completion) {
    appKey = key;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = contentFilePath();
    // A replace cut short by a kill leaves its temporary behind; nothing else ever removes it.
    files->removeLeftoverTemporaries(path);
    files->removeLeftoverTemporaries(ContentValidators::pathFor(path));
    // Read once: it gives the validators now, and is the document played after a 304 or
    // without an answer.
    savedContent_ = files->getStringFromFile(path);

    engine::HttpRequest request;
    request.url = configUrl(key);
    request.allowFileScheme = true;
    request.maxBodyBytes = JsonDocument::kMaxBytes;
    request.validators = ContentValidators::load(path, savedContent_);
    request.callback = [this, completion = std::move(completion)](engine::HttpResponse& response) {
        onResponse(response);
        if (completion) completion();
    };
    engine::HttpClient::getInstance()->send(std::move(request));
}

void AppInfo::onResponse(engine::HttpResponse& response) {
    if (response.notModified) {
        // The server says the saved file is the current document: it is handled exactly as
        // if it had just arrived, and stays as it is on disk.
        playDocument(takeSavedContent(), std::nullopt);
        return;
    }
    if (!response.succeeded) {
        engine::log("remote configuration not loaded (status {}): {}", response.statusCode, response.error);
        playSavedContent(takeSavedContent());
        return;
    }
    // The saved copy goes before the download is read: only one document is held at a time.
    savedContent_ = std::string();
    // The document ends at the body's first zero byte; only that part is the content file.
    std::string body(JsonDocument::untilFirstZero(std::string_view(response.body.data(), response.body.size())));
    std::vector<char> bytes = std::move(response.body);
    bytes.resize(body.size());
    if (!playDocument(std::move(body), Download{&response.validators, std::move(bytes)})) {
        playSavedContent(engine::FileUtils::getInstance()->getStringFromFile(contentFilePath()));
    }
}

std::string AppInfo::takeSavedContent() { return std::exchange(savedContent_, std::string()); }

bool AppInfo::playDocument(std::string text, std::optional<Download> download) {
    const std::string path = contentFilePath();
    ContentText::Source source(std::move(text));
    // A download is written beside the content file from the body's own bytes, and flushed to
    // disk, while its copy is parsed in place; it replaces the file only once it is accepted.
    std::unique_ptr<engine::FileReplacement> save;
    ContentValidators::Fingerprint fingerprint;
    if (download) {
        fingerprint = ContentValidators::fingerprintOf(source.text());
        save = std::make_unique<engine::FileReplacement>(path, std::move(download->bytes));
    }
    ResponseReader reader(source);
    const bool read = reader.read();
    if (read && !reader.holdsStages()) {
        engine::log("the remote document lists no stages; the earlier content file stays and the switches keep "
                    "their defaults");
    }
    if (!read || !reader.holdsStages()) {
        // A saved copy is played all the same, as far as it can be read.
        if (!download) StageManager::getInstance()->keepLaunchContent(read ? &reader.content() : nullptr);
        return false;
    }
    if (save) saveContentFile(*save, fingerprint, *download->validators, path);
    StageManager::getInstance()->keepLaunchContent(&reader.content());

    // A missing "status_android" reads like an empty one: every switch off, every number 0.
    static const rapidjson::Value noStatus(rapidjson::kObjectType);
    const rapidjson::Value* status = json::member(reader.switches(), "status_android");
    applyStatus(status != nullptr ? *status : noStatus);
    applyTrapTimings(reader.switches());
    initQaData();
    if (appliedHook()) appliedHook()();
    return true;
}

void AppInfo::playSavedContent(std::string text) {
    ContentText::Source source(std::move(text));
    ContentReader reader(source);
    // A saved copy that breaks off adds nothing, not the records before the fault.
    const bool read = reader.read();
    StageManager::getInstance()->keepLaunchContent(read ? &reader : nullptr);
}

void AppInfo::saveContentFile(engine::FileReplacement& save, const ContentValidators::Fingerprint& content,
                              const engine::HttpValidators& validators, const std::string& path) {
    const bool hadOne = engine::FileUtils::getInstance()->isFileExist(path);
    if (!save.commit()) {
        engine::log("could not save the content file {} ({}); this session plays the downloaded document from "
                    "memory, and {}",
                    path, save.error(),
                    hadOne ? "the earlier file stays for the next start" : "there is no saved document for the next start");
        return;
    }
    ContentValidators::save(path, content, validators);
}

void AppInfo::applyStatus(const rapidjson::Value& status) {
    isReview = json::isOne(status, "isReview");
    privacyUrl = json::requiredString(status, "privacy_url");
    shareLink = json::requiredString(status, "share_link");
    trapCount = json::plainInt(status, "trap_count");
    interstitialCount = json::plainInt(status, "interstitial_count");
    reviewCount = json::plainInt(status, "review_count");
    cpeStageIds = {json::plainInt(status, "cpe_stage_id"), json::plainInt(status, "cpe_stage_id_2")};
    cpeSectionIds = {json::plainInt(status, "cpe_section_id"), json::plainInt(status, "cpe_section_id_2")};
    qaTrapCount = json::plainInt(status, "qa_trap_count");
    questionNum = json::plainInt(status, "question_num");
    trapOn = json::isOne(status, "trap_on");
    rectangleOn = json::isOne(status, "rectangle_on");
    useOtherRectangleId = json::isOne(status, "use_other_rectangle_id");
    admobRatio = json::plainInt(status, "admob_ratio");
    fiveRatio = json::plainInt(status, "five_ratio");
    adgRatio = json::plainInt(status, "adg_ratio");
    trapAdmobRatio = json::plainInt(status, "trap_admob_ratio");
    trapFiveRatio = json::plainInt(status, "trap_five_ratio");
    trapAdgRatio = json::plainInt(status, "trap_adg_ratio");
    rebuildNetworkTables();
    answerKey = json::requiredString(status, "answer_key");
    useLineAt = json::isOne(status, "use_line_at");
    useRakuten = json::isOne(status, "use_rakuten");
    useHintMovieReward = json::isOne(status, "use_hint_movie_reward");
    useAnswerMovieReward = json::isOne(status, "use_answer_movie_reward");
}

void AppInfo::applyTrapTimings(const rapidjson::Value& document) {
    json::forEachElement(document, "trap_android", [this](const rapidjson::Value& timing) {
        float average = 0.0f;
        float appear = 0.0f;
        if (json::readNumber(timing, "avarage", average) && json::readNumber(timing, "appear", appear)) {
            trapTimings.emplace_back(average, appear);
        } else {
            engine::log("trap_android: an entry without numbers \"avarage\" and \"appear\" is skipped");
        }
    });
}

// Questionnaire and draws -----------------------------------------------------------------

void AppInfo::initQaData() {
    qaList.clear();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(kQuestionnaireFile);
    std::string text = path.empty() ? std::string() : files->getStringFromFile(path);
    rapidjson::Document document;
    (void)JsonDocument::parseInPlace(text, document);
    json::forEachElement(document, "data", [this](const rapidjson::Value& item) {
        const rapidjson::Value* mes = json::member(item, "mes");
        const rapidjson::Value* yes = json::member(item, "yes");
        const rapidjson::Value* no = json::member(item, "no");
        if (mes == nullptr || !mes->IsString() || yes == nullptr || !yes->IsString() || no == nullptr ||
            !no->IsString()) {
            engine::log("{}: an item without the texts \"mes\", \"yes\" and \"no\" is skipped", kQuestionnaireFile);
            return;
        }
        qaList.push_back({mes->GetString(), yes->GetString(), no->GetString()});
    });
}

void AppInfo::rebuildNetworkTables() {
    adNetworkTable.clear();
    appendRepeated(adNetworkTable, admobRatio, 0);
    appendRepeated(adNetworkTable, fiveRatio, 1);
    appendRepeated(adNetworkTable, adgRatio, 2);
    trapNetworkTable.clear();
    appendRepeated(trapNetworkTable, trapAdmobRatio, 0);
    appendRepeated(trapNetworkTable, trapFiveRatio, 1);
    appendRepeated(trapNetworkTable, trapAdgRatio, 2);
}

int AppInfo::getUseAdId() {
    lastAdId = draw(adNetworkTable);
    return lastAdId;
}

int AppInfo::getUseTrapId() {
    lastTrapId = draw(trapNetworkTable);
    return lastTrapId;
}

float AppInfo::getTrapTiming(float time) const {
    for (const auto& [average, appear] : trapTimings) {
        if (average <= time) return appear;
    }
    return kDefaultTrapDelay;
}

bool AppInfo::needSetupAdg() const { return adgRatio > 0 || trapAdgRatio > 0; }

}  // namespace game
