#include "game/config/AppInfo.h"

#include "game/config/ContentValidators.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "game/config/ContentNotice.h"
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

// Shows that the downloaded document was refused, and whether the saved one at path plays.
void refuse(const JsonDocument::Refusal& refusal, const std::string& path) {
    ContentNotice::refusedDownload(StageManager::kContentFileName, refusal,
                                   engine::FileUtils::getInstance()->isFileExist(path));
}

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

    engine::HttpRequest request;
    request.url = configUrl(key);
    request.allowFileScheme = true;
    request.maxBodyBytes = JsonDocument::kMaxBytes;
    request.validators = ContentValidators::load(path, files->getStringFromFile(path));
    request.callback = [this, completion = std::move(completion)](const engine::HttpResponse& response) {
        onResponse(response);
        if (completion) completion();
    };
    engine::HttpClient::getInstance()->send(std::move(request));
}

void AppInfo::onResponse(const engine::HttpResponse& response) {
    const std::string path = contentFilePath();
    std::string body;
    if (response.notModified) {
        // The server says the saved file is the current document: it is handled exactly as
        // if it had just arrived, and stays as it is on disk.
        body = engine::FileUtils::getInstance()->getStringFromFile(path);
    } else if (response.succeeded) {
        // The document ends at the body's first zero byte; only that part is the content file.
        body = JsonDocument::untilFirstZero(std::string_view(response.body.data(), response.body.size()));
    } else {
        engine::log("remote configuration not loaded (status {}): {}", response.statusCode, response.error);
        return;
    }
    std::string parsedText = body;
    rapidjson::Document document;
    if (!JsonDocument::parseInPlace(parsedText, document, {StageManager::kContentFileName, [&] { return body; }})) {
        if (const auto refusal = JsonDocument::refusalOf(body)) refuse(*refusal, path);
        return;
    }
    if (!StageManager::holdsStages(document)) {
        engine::log("the remote document lists no stages; the earlier content file stays and the switches keep "
                    "their defaults");
        refuse({{}, "the document lists no stages"}, path);
        return;
    }
    if (!response.notModified) saveContentFile(body, response.validators, path);

    // A missing "status_android" reads like an empty one: every switch off, every number 0.
    static const rapidjson::Value noStatus(rapidjson::kObjectType);
    const rapidjson::Value* status = json::member(document, "status_android");
    applyStatus(status != nullptr ? *status : noStatus);
    applyTrapTimings(document);
    initQaData();
    if (appliedHook()) appliedHook()();
}

void AppInfo::saveContentFile(const std::string& body, const engine::HttpValidators& validators,
                              const std::string& path) {
    if (!engine::FileUtils::getInstance()->replaceFileAtomically(body, path)) {
        engine::log("could not save the content file {}; the earlier one stays", path);
        return;
    }
    ContentValidators::save(path, body, validators);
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
