#include "game/config/AppInfo.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/FileReplacement.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "game/config/ContentNotice.h"
#include "game/config/ResponseReader.h"
#include "game/content/ContentReader.h"
#include "game/content/JsonDocument.h"
#include "game/content/JsonFields.h"
#include "game/content/StageManager.h"
#include "game/content/StorageManager.h"
#include "game/context/GameContext.h"
#include "game/context/RandomSource.h"

namespace game {

namespace {

constexpr const char* kQuestionnaireFile = "data/qa.json";
// The splash waits for the document: a server that answers slowly or drips it is given up
// on after this long, and the saved copy is played.
constexpr long kDocumentTimeoutSeconds = 10;

std::string contentFilePath() { return StorageManager::getFilePath() + StageManager::kContentFileName; }

// Shows that the downloaded document was refused, and whether the saved one at path plays.
void refuse(NativeManager& host, const JsonDocument::Refusal& refusal, const std::string& path) {
    ContentNotice::refusedDownload(host, StageManager::kContentFileName, refusal,
                                   engine::FileUtils::getInstance()->isFileExist(path));
}

// A draw from the C library's sequence over [0, total): one number while the generator's range
// covers the total (as every real document's does), two when it does not.
int64_t drawBelow(RandomSource& random, int64_t total) {
    constexpr int64_t kRange = static_cast<int64_t>(RandomSource::kMax) + 1;
    int64_t r = random.next();
    if (total > RandomSource::kMax) r = r * kRange + random.next();
    return r % total;
}

// A network id (0 AdMob, 1 Five, 2 AdGeneration) drawn with the chance of its ratio over the
// ratios' sum: the draw falls below one of the running totals of the ratios in network order.
// Any ratio keeps its proportion, with no table and no cap; a ratio below 0 counts as 0.
int draw(RandomSource& random, std::initializer_list<int> ratios) {
    int64_t total = 0;
    for (const int ratio : ratios) total += std::max(ratio, 0);
    if (total == 0) return AppInfo::kNoNetwork;
    const int64_t at = drawBelow(random, total);
    int64_t runningTotal = 0;
    int networkId = 0;
    for (const int ratio : ratios) {
        runningTotal += std::max(ratio, 0);
        if (at < runningTotal) return networkId;
        ++networkId;
    }
    return AppInfo::kNoNetwork;
}

}  // namespace

AppInfo::AppInfo(GameContext& context) : context_(context), configBaseUrl_(VORNIK_CONFIG_BASE_URL) {}

AppInfo::~AppInfo() = default;

AppInfo* AppInfo::getInstance() { return &GameContext::current()->appInfo(); }

void AppInfo::setConfigBaseUrl(const std::string& base) { configBaseUrl_ = base; }

const std::string& AppInfo::getConfigBaseUrl() const { return configBaseUrl_; }

void AppInfo::setOnApplied(std::function<void()> prepare) { onApplied_ = std::move(prepare); }

std::string AppInfo::configUrl(const std::string& appKey) const {
    std::string url = configBaseUrl_;
    if (!url.empty() && url.back() != '/') url += '/';
    return url + "quilo/" + appKey + ".json";
}

// Request and response --------------------------------------------------------------------

void AppInfo::initialize(const std::string& key, std::function<void()> completion) {
    appKey = key;
    engine::HttpRequest request;
    request.url = configUrl(key);
    request.allowFileScheme = true;
    request.maxBodyBytes = JsonDocument::kMaxBytes;
    request.totalTimeoutSeconds = kDocumentTimeoutSeconds;
    request.validators = readSavedCopy();
    send(std::move(request), std::move(completion));
}

engine::HttpValidators AppInfo::readSavedCopy() {
    finishSaving();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = contentFilePath();
    // A replace cut short by a kill leaves its temporary behind; nothing else ever removes it.
    files->removeLeftoverTemporaries(path);
    files->removeLeftoverTemporaries(ContentValidators::pathFor(path));
    // Read once, and now only when validators are kept beside it: they are checked against its
    // bytes, and a 304 plays it. Without them no 304 can come, and it is read only when no
    // answer does, so that a download never arrives beside it.
    savedContent_.reset();
    if (!files->isFileExist(ContentValidators::pathFor(path))) return {};
    std::string text = files->getStringFromFile(path, JsonDocument::kMaxBytes);
    engine::HttpValidators validators = ContentValidators::load(path, text);
    if (!validators.empty()) savedContent_ = std::move(text);
    return validators;
}

// A server (or a proxy before it) that answers a conditional request with an error may be
// refusing the validators themselves: they are forgotten, so that no later start sends them
// again, and the document is asked for once more without them.
void AppInfo::send(engine::HttpRequest request, std::function<void()> completion) {
    engine::HttpRequest plain = request;
    plain.validators = {};
    const bool conditional = !request.validators.empty();
    request.callback = [this, conditional, plain = std::move(plain),
                        completion = std::move(completion)](engine::HttpResponse& response) mutable {
        if (conditional && response.statusCode >= 400 && response.statusCode < 600) {
            engine::log("the conditional request for the document was answered {}; asking again without the "
                        "saved copy's validators",
                        response.statusCode);
            ContentValidators::forget(contentFilePath());
            send(std::move(plain), std::move(completion));
            return;
        }
        onResponse(response);
        if (completion) completion();
    };
    engine::HttpClient::getInstance()->send(std::move(request));
}

void AppInfo::onResponse(engine::HttpResponse& response) {
    finishSaving();
    if (response.notModified) {
        // The server says the saved file is the current document: it is handled exactly as
        // if it had just arrived, and stays as it is on disk.
        playDocument(takeSavedContent(), nullptr);
        return;
    }
    if (!response.succeeded) {
        engine::log("remote configuration not loaded (status {}): {}", response.statusCode, response.error);
        playSavedContent(takeSavedContent());
        return;
    }
    // The saved copy goes before the download is read: only one document is held at a time.
    savedContent_.reset();
    // The document ends at the body's first zero byte; only that part is the content file. The
    // body itself is parsed in place: no copy of it is made.
    std::string body = std::move(response.body);
    body.resize(JsonDocument::untilFirstZero(body).size());
    if (!playDocument(std::move(body), &response.validators)) {
        playSavedContent(engine::FileUtils::getInstance()->getStringFromFile(contentFilePath(), JsonDocument::kMaxBytes));
    }
}

std::string AppInfo::takeSavedContent() {
    if (!savedContent_) return engine::FileUtils::getInstance()->getStringFromFile(contentFilePath(), JsonDocument::kMaxBytes);
    std::string text = std::move(*savedContent_);
    savedContent_.reset();
    return text;
}

bool AppInfo::playDocument(std::string text, const engine::HttpValidators* download) {
    const std::string path = contentFilePath();
    // A download is written beside the content file before its text is parsed in place, and
    // flushed to disk meanwhile; it replaces the file only once it is accepted.
    std::unique_ptr<engine::FileReplacement> save;
    if (download) save = std::make_unique<engine::FileReplacement>(path, text);
    ContentText::Source source(std::move(text));
    // The text as it came, asked for only when the parse fails, to say where and why: the
    // download as written beside the content file, or the saved copy read again.
    std::optional<std::optional<std::string>> original;
    auto originalText = [&]() -> const std::optional<std::string>& {
        if (!original) {
            original = save ? save->writtenBytes()
                            : std::optional(engine::FileUtils::getInstance()->getStringFromFile(path, JsonDocument::kMaxBytes));
        }
        return *original;
    };
    const JsonDocument::Origin origin{StageManager::kContentFileName,
                                      [&] { return originalText().value_or(std::string()); }};
    ResponseReader reader(source);
    const bool read = reader.read(origin);
    if (read && !reader.holdsStages()) {
        engine::log("the remote document lists no stages; {}",
                    engine::FileUtils::getInstance()->isFileExist(path)
                        ? "the earlier content file stays and the switches keep their defaults"
                        : "there is no earlier content file, and the switches keep their defaults");
        if (download) refuse(context_.nativeManager(), {{}, "the document lists no stages"}, path);
    } else if (!read && download) {
        const std::optional<std::string>& body = originalText();
        if (!body) {
            refuse(context_.nativeManager(), {{}, "the document could not be kept to be read again"}, path);
        } else if (const auto refusal = JsonDocument::refusalOf(*body)) {
            refuse(context_.nativeManager(), *refusal, path);
        }
    }
    if (!read || !reader.holdsStages()) {
        // A saved copy is played all the same, as far as it can be read.
        if (!download) context_.stageManager().keepLaunchContent(read ? &reader.content() : nullptr);
        return false;
    }
    if (save) saveContentFile(std::move(save), *download, path);
    context_.stageManager().keepLaunchContent(&reader.content());

    // A missing "status_android" reads like an empty one: every switch off, every number 0.
    static const rapidjson::Value noStatus(rapidjson::kObjectType);
    const rapidjson::Value* status = json::member(reader.switches(), "status_android");
    applyStatus(status != nullptr ? *status : noStatus);
    applyTrapTimings(reader.switches());
    initQaData();
    if (onApplied_) onApplied_();
    return true;
}

void AppInfo::playSavedContent(std::string text) {
    ContentText::Source source(std::move(text));
    ContentReader reader(source);
    // A saved copy that breaks off adds nothing, not the records before the fault; the file is
    // read again only to say where it went wrong.
    const std::string path = contentFilePath();
    const JsonDocument::Origin origin{StageManager::kContentFileName, [&path] {
        return engine::FileUtils::getInstance()->getStringFromFile(path, JsonDocument::kMaxBytes);
    }};
    const bool read = reader.read(origin);
    context_.stageManager().keepLaunchContent(read ? &reader : nullptr);
}

// The download replaces the content file once its flush is done, which it is by the time a
// document is read unless the disk is slow. What makes the replace outlast a power cut, and
// the validators that describe the new file, are left to the save's own thread: the next read
// or replace of the file waits for them (finishSaving), and a kill before they are done leaves
// a whole file with validators that describe another one, which are ignored.
void AppInfo::saveContentFile(std::unique_ptr<engine::FileReplacement> save, const engine::HttpValidators& validators,
                              const std::string& path) {
    const bool hadOne = engine::FileUtils::getInstance()->isFileExist(path);
    if (!save->commitFlushingLater([path, validators] { ContentValidators::save(path, validators); })) {
        engine::log("could not save the content file {} ({}); this session plays the downloaded document from "
                    "memory, and {}",
                    path, save->error(),
                    hadOne ? "the earlier file stays for the next start" : "there is no saved document for the next start");
        return;
    }
    savingContent_ = std::move(save);
}

void AppInfo::finishSaving() { savingContent_.reset(); }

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
    answerKey = json::requiredString(status, "answer_key");
    useLineAt = json::isOne(status, "use_line_at");
    useRakuten = json::isOne(status, "use_rakuten");
    useHintMovieReward = json::isOne(status, "use_hint_movie_reward");
    useAnswerMovieReward = json::isOne(status, "use_answer_movie_reward");
}

// Entries keep the order of the document, on which getTrapTiming depends.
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
    // Emptied first, so that reading the file again does not list every question twice.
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

int AppInfo::getUseAdId() {
    lastAdId = draw(context_.random(), {admobRatio, fiveRatio, adgRatio});
    return lastAdId;
}

int AppInfo::getUseTrapId() {
    lastTrapId = draw(context_.random(), {trapAdmobRatio, trapFiveRatio, trapAdgRatio});
    return lastTrapId;
}

// The first entry whose average is not above the time wins, so larger averages have to come first.
// With (10, 1) and (5, 2), a time of 12 gives 1, a time of 7 gives 2, and a time of 3 matches
// neither and gives the default.
float AppInfo::getTrapTiming(float time) const {
    for (const auto& [average, appear] : trapTimings) {
        if (average <= time) return appear;
    }
    return kDefaultTrapDelay;
}

// Either table can yield network 2, so a positive ratio in one of them is enough.
bool AppInfo::needSetupAdg() const { return adgRatio > 0 || trapAdgRatio > 0; }

}  // namespace game
