#include "config/AppInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "content/JsonDocument.h"
#include "content/StageManager.h"
#include "engine/platform/FileUtils.h"
#include "support/GameFixture.h"
#include "support/LoopbackServer.h"

namespace vornik::test {
namespace {

constexpr const char* kAppKey = "vornik_test";
constexpr const char* kDocumentPath = "/remote/quilo/vornik_test.json";

constexpr const char* kGoodDocument = R"({
  "status_android": {
    "isReview": 1, "privacy_url": "https://example.test/privacy", "share_link": "https://example.test/app",
    "trap_count": 3, "interstitial_count": 4, "review_count": 5,
    "cpe_stage_id": 6, "cpe_stage_id_2": 7, "cpe_section_id": 2, "cpe_section_id_2": 3,
    "qa_trap_count": 2, "question_num": 3, "trap_on": 1, "rectangle_on": 2, "use_other_rectangle_id": 1,
    "admob_ratio": 2, "five_ratio": 1, "adg_ratio": 1,
    "trap_admob_ratio": 1, "trap_five_ratio": 1, "trap_adg_ratio": 0,
    "answer_key": "open sesame", "use_line_at": 1, "use_rakuten": 0,
    "use_hint_movie_reward": 1, "use_answer_movie_reward": true
  },
  "trap_android": [{"avarage": 60, "appear": 1.0}, {"avarage": 30.5, "appear": 2}, {"appear": 9}, 5],
  "data_quilo": [{"stageId": 1, "section": []}]
})";

class AppInfoTest : public GameTest {
protected:
    AppInfo& info() { return *AppInfo::getInstance(); }

    // Sends the request for the document under the base address and runs frames until the
    // completion ran (and ten frames more, to see that it does not run twice).
    void fetch(const std::string& base) {
        AppInfo::setConfigBaseUrl(base);
        completions = 0;
        const auto mainThread = std::this_thread::get_id();
        info().initialize(kAppKey, [this, mainThread] {
            ++completions;
            onMainThread = std::this_thread::get_id() == mainThread;
        });
        EXPECT_TRUE(runUntil([this] { return completions > 0; }, 20.0));
        advanceFrames(10);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(onMainThread);
    }
    void fetch() { fetch(server.url("/remote")); }

    void expectStartValues() {
        EXPECT_TRUE(info().privacyUrl.empty());
        EXPECT_EQ(info().trapCount, 0);
        EXPECT_EQ(info().reviewCount, 0);
        EXPECT_FALSE(info().trapOn);
        EXPECT_TRUE(info().cpeStageIds.empty());
        EXPECT_TRUE(info().adNetworkTable.empty());
        EXPECT_TRUE(info().trapTimings.empty());
        EXPECT_TRUE(info().qaList.empty());
        EXPECT_EQ(host.countOf("setupRectangle"), 0u);
    }

    LoopbackServer server;
    int completions = 0;
    bool onMainThread = false;
};

TEST_F(AppInfoTest, RequestAddressIsBasePlusTheAppKeyPath) {
    AppInfo::setConfigBaseUrl("https://cdn.example.test/base");
    EXPECT_EQ(AppInfo::configUrl("key"), "https://cdn.example.test/base/quilo/key.json");
    AppInfo::setConfigBaseUrl("file:///opt/vornik/remote/");
    EXPECT_EQ(AppInfo::configUrl("key"), "file:///opt/vornik/remote/quilo/key.json");
}

TEST_F(AppInfoTest, GoodDocumentIsSavedAndFillsTheSwitches) {
    server.serve(kDocumentPath, kGoodDocument);
    fetch();
    EXPECT_EQ(server.requestCount(kDocumentPath), 1);
    EXPECT_EQ(readContentFile(), kGoodDocument);
    EXPECT_EQ(info().appKey, kAppKey);
    EXPECT_TRUE(info().isReview);
    EXPECT_EQ(info().privacyUrl, "https://example.test/privacy");
    EXPECT_EQ(info().shareLink, "https://example.test/app");
    EXPECT_EQ(info().trapCount, 3);
    EXPECT_EQ(info().interstitialCount, 4);
    EXPECT_EQ(info().reviewCount, 5);
    EXPECT_EQ(info().cpeStageIds, (std::vector<int>{6, 7}));
    EXPECT_EQ(info().cpeSectionIds, (std::vector<int>{2, 3}));
    EXPECT_EQ(info().qaTrapCount, 2);
    EXPECT_EQ(info().questionNum, 3);
    EXPECT_TRUE(info().trapOn);
    EXPECT_FALSE(info().rectangleOn) << "only 1 switches on";
    EXPECT_TRUE(info().useOtherRectangleId);
    EXPECT_EQ(info().answerKey, "open sesame");
    EXPECT_TRUE(info().useLineAt);
    EXPECT_FALSE(info().useRakuten);
    EXPECT_TRUE(info().useHintMovieReward);
    EXPECT_FALSE(info().useAnswerMovieReward) << "true is not the integer 1";
    EXPECT_EQ(info().adNetworkTable, (std::vector<int>{0, 0, 1, 2}));
    EXPECT_EQ(info().trapNetworkTable, (std::vector<int>{0, 1}));
    EXPECT_EQ(info().trapTimings, (std::vector<std::pair<float, float>>{{60.0f, 1.0f}, {30.5f, 2.0f}}));
    EXPECT_FALSE(info().qaList.empty()) << "the questionnaire of the staged assets is loaded";
    ASSERT_EQ(host.countOf("setupRectangle"), 1u);
    EXPECT_EQ(host.callsOf("setupRectangle")[0].args, (std::vector<host::HostValue>{5}));

    StageManager::getInstance()->initialize();
    EXPECT_EQ(StageManager::getInstance()->stageList.size(), 1u);
}

TEST_F(AppInfoTest, SparseStatusGivesZerosAndTwoCpeEntries) {
    const struct {
        const char* name;
        const char* document;
    } cases[] = {
        {"no status", R"({"data": []})"},
        {"status of the wrong type", R"({"status_android": [1, 2]})"},
        {"keys of the wrong type", R"({"status_android": {"trap_count": "3", "privacy_url": 5, "trap_on": "1",
           "admob_ratio": 2.5, "cpe_stage_id": null}, "trap_android": {"avarage": 1, "appear": 2}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetGameState();
        server.serve(kDocumentPath, c.document);
        fetch();
        EXPECT_EQ(readContentFile(), c.document);
        EXPECT_EQ(info().trapCount, 0);
        EXPECT_TRUE(info().privacyUrl.empty());
        EXPECT_TRUE(info().shareLink.empty());
        EXPECT_TRUE(info().answerKey.empty());
        EXPECT_FALSE(info().trapOn);
        EXPECT_EQ(info().cpeStageIds, (std::vector<int>{0, 0}));
        EXPECT_EQ(info().cpeSectionIds, (std::vector<int>{0, 0}));
        EXPECT_TRUE(info().adNetworkTable.empty());
        EXPECT_TRUE(info().trapTimings.empty());
    }
}

// Whatever goes wrong, the earlier content file stays byte for byte and the switches keep
// their start values.
TEST_F(AppInfoTest, FailedResponsesKeepTheEarlierContentFile) {
    const std::string earlier = "{\"data_quilo\": [{\"stageId\": 1}]}\n";
    const struct {
        const char* name;
        std::function<void(LoopbackServer&, const std::string&)> serve;
    } cases[] = {
        {"server error", [](LoopbackServer& s, const std::string& path) { s.serve(path, kGoodDocument, 500); }},
        {"not found", [](LoopbackServer&, const std::string&) {}},
        {"refused connection", nullptr},
        {"garbage body",
         [](LoopbackServer& s, const std::string& path) { s.serve(path, "<html>oops</html>", 200, "text/html"); }},
        {"truncated document",
         [](LoopbackServer& s, const std::string& path) { s.serve(path, std::string(kGoodDocument).substr(0, 200)); }},
        {"body over the size cap",
         [](LoopbackServer& s, const std::string& path) { s.serveLarge(path, JsonDocument::kMaxBytes + 1); }},
        {"million-deep nesting",
         [](LoopbackServer& s, const std::string& path) {
             s.serve(path, std::string(1'000'000, '[') + std::string(1'000'000, ']'));
         }},
        {"million-deep nesting inside an object",
         [](LoopbackServer& s, const std::string& path) {
             s.serve(path, "{\"data\": " + std::string(1'000'000, '[') + std::string(1'000'000, ']') + "}");
         }},
    };
    int caseNumber = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetGameState();
        host.clear();
        writeContentFile(earlier);
        const std::string base = "/case" + std::to_string(++caseNumber);
        if (c.serve) {
            c.serve(server, base + "/quilo/" + kAppKey + ".json");
            fetch(server.url(base));
        } else {
            fetch("http://127.0.0.1:1" + base);
        }
        EXPECT_EQ(readContentFile(), earlier);
        expectStartValues();
    }
}

TEST_F(AppInfoTest, NetworkDrawsFollowTheRatiosWithTheCLibraryGenerator) {
    info().adNetworkTable = {0, 0, 1, 2};
    std::srand(7);
    std::vector<int> expected;
    for (int i = 0; i < 20; ++i) expected.push_back(info().adNetworkTable[static_cast<size_t>(std::rand()) % 4]);
    std::srand(7);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(info().getUseAdId(), expected[i]);
        EXPECT_EQ(info().lastAdId, expected[i]);
    }

    info().trapNetworkTable = {1, 1, 1};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(info().getUseTrapId(), 1);
    EXPECT_EQ(info().lastTrapId, 1);
}

TEST_F(AppInfoTest, EmptyTablesDrawNoNetwork) {
    EXPECT_EQ(info().getUseAdId(), AppInfo::kNoNetwork);
    EXPECT_EQ(info().lastAdId, AppInfo::kNoNetwork);
    EXPECT_EQ(info().getUseTrapId(), AppInfo::kNoNetwork);
    EXPECT_FALSE(AppInfo::kNoNetwork >= 0 && AppInfo::kNoNetwork <= 2);
}

TEST_F(AppInfoTest, HugeRatiosAreLimited) {
    server.serve(kDocumentPath, R"({"status_android": {"admob_ratio": 2147483647, "five_ratio": -5, "adg_ratio": 1}})");
    fetch();
    ASSERT_EQ(info().adNetworkTable.size(), 1001u);
    EXPECT_EQ(info().adNetworkTable.back(), 2);
    EXPECT_EQ(info().admobRatio, 2147483647);
}

TEST_F(AppInfoTest, AdGenerationIsPreparedWhenEitherRatioUsesIt) {
    EXPECT_FALSE(info().needSetupAdg());
    info().trapAdgRatio = 1;
    EXPECT_TRUE(info().needSetupAdg());
    info().trapAdgRatio = 0;
    info().adgRatio = 2;
    EXPECT_TRUE(info().needSetupAdg());
}

TEST_F(AppInfoTest, TrapTimingTakesTheFirstPairAtOrBelowTheTime) {
    EXPECT_FLOAT_EQ(info().getTrapTiming(100.0f), AppInfo::kDefaultTrapDelay);
    info().trapTimings = {{60.0f, 1.0f}, {30.0f, 2.0f}, {0.0f, 3.0f}};
    EXPECT_FLOAT_EQ(info().getTrapTiming(75.0f), 1.0f);
    EXPECT_FLOAT_EQ(info().getTrapTiming(60.0f), 1.0f);
    EXPECT_FLOAT_EQ(info().getTrapTiming(45.0f), 2.0f);
    EXPECT_FLOAT_EQ(info().getTrapTiming(10.0f), 3.0f);
    info().trapTimings = {{10.0f, 5.0f}};
    EXPECT_FLOAT_EQ(info().getTrapTiming(10.0f), 5.0f);
    EXPECT_FLOAT_EQ(info().getTrapTiming(9.9f), 0.3f);
}

TEST_F(AppInfoTest, QuestionnaireKeepsCompleteItemsInFileOrder) {
    engine::FileUtils::getInstance()->setResourceRoot(writablePath() + "resources");
    writeFile("resources/data/qa.json", R"({"data": [
      {"mes": "Tea?", "yes": "Yes", "no": "No"},
      {"mes": "Missing no", "yes": "Yes"},
      {"mes": 3, "yes": "Yes", "no": "No"},
      {"mes": "Coffee?", "yes": "Sure", "no": "Never"}]})");
    info().qaList = {{"stale", "", ""}};
    info().initQaData();
    ASSERT_EQ(info().qaList.size(), 2u);
    EXPECT_EQ(info().qaList[0].mes, "Tea?");
    EXPECT_EQ(info().qaList[1].yes, "Sure");
    EXPECT_EQ(info().qaList[1].no, "Never");

    writeFile("resources/data/qa.json", "not json");
    info().initQaData();
    EXPECT_TRUE(info().qaList.empty());
}

}  // namespace
}  // namespace vornik::test
