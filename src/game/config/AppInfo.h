#pragma once
// The remote document's switches, the questionnaire items and the ad-network draws.

#include <functional>
#include <string>
#include <utility>
#include <vector>

class AppInfo {
public:
    struct QaData {
        std::string mes;
        std::string yes;
        std::string no;
    };

    static AppInfo* getInstance();

    /// Stores the key, sends the request and returns at once; the completion runs exactly
    /// once on the main thread when the response has been handled, whatever the outcome.
    void initialize(const std::string& appKey, std::function<void()> completion);
    void initQaData();
    int getUseAdId();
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
    std::vector<int> adNetworkTable;
    int lastAdId = 0;
    int trapAdmobRatio = 0;
    int trapAdgRatio = 0;
    int trapFiveRatio = 0;
    std::vector<int> trapNetworkTable;
    int lastTrapId = 0;
    std::vector<std::pair<float, float>> trapTimings;

private:
    AppInfo() = default;
};
