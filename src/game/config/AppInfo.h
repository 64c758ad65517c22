#pragma once
// The remote document's switches, the questionnaire items and the ad-network draws.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/fwd.h>

#include "game/config/ContentValidators.h"

namespace engine {
struct HttpRequest;
class FileReplacement;
struct HttpResponse;
struct HttpValidators;
}

namespace game {

class GameContext;

class AppInfo {
public:
    struct QaData {
        std::string mes;
        std::string yes;
        std::string no;
    };

    /// The records a document gives go to the context's StageManager; the draws come from its
    /// random source.
    explicit AppInfo(GameContext& context);
    /// Waits for the save of a download, if one is on its way.
    ~AppInfo();
    AppInfo(const AppInfo&) = delete;
    AppInfo& operator=(const AppInfo&) = delete;

    /// The current context's (a one-line accessor onto GameContext::current()).
    static AppInfo* getInstance();

    /// Stores the key, sends the request and returns at once; the completion runs exactly
    /// once on the main thread when the response has been handled, whatever the outcome.
    /// The request is conditional when validators are stored for the saved content file; a
    /// 304 answer is handled like a download of that file, a 4xx or 5xx one is retried once
    /// without the validators and forgets them. A document that lists no stages
    /// is refused like an unparseable one.
    void initialize(const std::string& appKey, std::function<void()> completion);
    void initQaData();
    /// Draws the network of a rectangle by the ratios AdMob, Five and AdGeneration (ids 0, 1,
    /// 2), each with its share of their sum; stores it in lastAdId. kNoNetwork when all are 0.
    /// The draw is the context's random source, which only an opening questionnaire reseeds:
    /// until one opens, a run draws the same networks as the run before.
    int getUseAdId();
    /// The same over the trap ad's ratios; stores it in lastTrapId.
    int getUseTrapId();
    float getTrapTiming(float time) const;
    bool needSetupAdg() const;

    std::vector<QaData> qaList;
    std::string privacyUrl;
    std::string shareLink;
    int trapCount = 0;
    int interstitialCount = 0;
    std::string appKey;
    int reviewCount = 0;
    std::vector<int> cpeStageIds;
    std::vector<int> cpeSectionIds;
    bool isReview = false;
    int qaTrapCount = 0;
    int questionNum = 0;
    bool rectangleOn = false;
    bool trapOn = false;
    std::string answerKey;
    bool useLineAt = false;
    bool useRakuten = false;
    bool useHintMovieReward = false;
    bool useAnswerMovieReward = false;
    bool useOtherRectangleId = false;
    int admobRatio = 0;
    int adgRatio = 0;
    int fiveRatio = 0;
    int lastAdId = 0;
    int trapAdmobRatio = 0;
    int trapAdgRatio = 0;
    int trapFiveRatio = 0;
    int lastTrapId = 0;
    std::vector<std::pair<float, float>> trapTimings;

    /// Network id a draw gives when all its ratios are 0; the ad callers show nothing for it.
    static constexpr int kNoNetwork = -1;
    /// Delay of a trap ad when no measured time matches a pair of "trap_android".
    static constexpr float kDefaultTrapDelay = 0.3f;

    /// Base address of the remote document (the build's default until the command line sets
    /// another); the request goes to base + "quilo/" + app key + ".json".
    void setConfigBaseUrl(const std::string& base);
    const std::string& getConfigBaseUrl() const;
    /// The address of the document for the app key.
    std::string configUrl(const std::string& appKey) const;
    /// What runs after each configuration has been applied, before the load's completion: the
    /// game prepares its rectangle ads there (set once at start). Empty: nothing more.
    void setOnApplied(std::function<void()> prepare);

    /// Handles the configuration response as the request's completion does: a readable
    /// document that lists stages replaces the content file, sets the switches and is the
    /// one played (from memory, even when it cannot be saved); anything else keeps the file
    /// and the switches, and the saved document is played. The body is taken from the
    /// response. The records go to StageManager for its initialize().
    void onResponse(engine::HttpResponse& response);
    /// The first step of initialize(), before the request goes out: clears what a replace cut
    /// short left behind and returns the validators stored for exactly the saved content
    /// file's bytes, keeping those bytes when there are some (the document a 304 plays).
    engine::HttpValidators readSavedCopy();
    /// Waits for the end of the save of a download as the content file, if one is on its way:
    /// the file is in place by the time the response is handled, but what makes it outlast a
    /// power cut and its validators follow on the save's own thread. Whatever reads or replaces
    /// those files in this process, or ends it, waits for them.
    void finishSaving();

private:
    GameContext& context_;
    std::string configBaseUrl_;
    std::function<void()> onApplied_;
    /// Sends the document's request; a conditional one refused with an error is sent once more
    /// without validators before the response is handled and the completion runs.
    void send(engine::HttpRequest request, std::function<void()> completion);
    /// The content file as initialize() read it, or read now when it was not, handed over once.
    std::string takeSavedContent();
    /// Reads a document in one pass, in place. When it lists stages it is the one played: its
    /// records go to StageManager, its switches are applied and, for a download (which comes
    /// with its validators), it replaces the content file; true then. A refused download gives
    /// nothing and false; a refused saved copy is still played as far as it reads.
    bool playDocument(std::string text, const engine::HttpValidators* download);
    /// Plays the saved copy's records without its switches (no answer came).
    void playSavedContent(std::string text);
    /// Puts the download in place of the content file; the folder's flush and the validators
    /// follow on the save's own thread.
    void saveContentFile(std::unique_ptr<engine::FileReplacement> save, const engine::HttpValidators& validators,
                         const std::string& path);
    void applyStatus(const rapidjson::Value& status);
    void applyTrapTimings(const rapidjson::Value& document);

    /// The content file read at initialize() for a conditional request, until a response is
    /// handled.
    std::optional<std::string> savedContent_;
    /// The download being put in place of the content file.
    std::unique_ptr<engine::FileReplacement> savingContent_;
};

}  // namespace game
