/*
 * Checks how the remote document is fetched, judged, saved and turned into switches, and how the
 * draws and timings read those switches. A fetch goes through a loopback server and frames run
 * until the completion is called; afterwards the tests look at the content file, the AppInfo
 * fields and the recorded host calls. A document without stages is refused, and a failure leaves
 * the earlier file in place. The conditional tests relaunch the game with its files kept, to see
 * which validators are sent and what a 304 leads to. The ratio and questionnaire tests set fields
 * or files directly.
 */
#include "game/config/AppInfo.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "game/config/ContentValidators.h"
#include "game/content/JsonDocument.h"
#include "game/content/StageManager.h"
#include "support/GameFixture.h"
#include "support/LoopbackServer.h"

namespace vornik::test {
using namespace ::game;
namespace {

constexpr const char* kAppKey = "vornik_test";
// The base "/remote" followed by "/quilo/", the app key and ".json".
constexpr const char* kDocumentPath = "/remote/quilo/vornik_test.json";

// Holds usable values next to ones that must not count: a switch of 2, a switch of true, and trap
// entries without "avarage" or that are no object. Its single stage is what makes it acceptable as
// a content file.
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
    AppInfo& info() { return *&context().appInfo(); }

    // Sends the request for the document under the base address and runs frames until the
    // completion ran (and ten frames more, to see that it does not run twice).
    void fetch(const std::string& base) {
        context().appInfo().setConfigBaseUrl(base);
        // Reset before the request, because the completion counts from here and several tests
        // fetch more than once.
        completions = 0;
        const auto mainThread = std::this_thread::get_id();
        info().initialize(kAppKey, [this, mainThread] {
            ++completions;
            onMainThread = std::this_thread::get_id() == mainThread;
        });
        // Stops at the first completion, or gives up after the limit of 20. The count is compared
        // with 1 only after the extra frames, so a late second call is caught.
        EXPECT_TRUE(runUntil([this] { return completions > 0; }, 20.0));
        advanceFrames(10);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(onMainThread);
        // The files are looked at as the next start would find them.
        info().finishSaving();
    }
    void fetch() { fetch(server.url("/remote")); }

    // What a launch without an accepted document must show. The ratios are all 0, so a draw finds
    // no network. The last check counts host calls, so earlier launches have to be cleared from
    // the record first.
    void expectStartValues() {
        EXPECT_TRUE(info().privacyUrl.empty());
        EXPECT_EQ(info().trapCount, 0);
        EXPECT_EQ(info().reviewCount, 0);
        EXPECT_FALSE(info().trapOn);
        EXPECT_TRUE(info().cpeStageIds.empty());
        EXPECT_EQ(info().getUseAdId(), AppInfo::kNoNetwork);
        EXPECT_TRUE(info().trapTimings.empty());
        EXPECT_TRUE(info().qaList.empty());
        EXPECT_EQ(host.countOf("setupRectangle"), 0u);
    }

    LoopbackServer server;
    int completions = 0;
    bool onMainThread = false;
};

TEST_F(AppInfoTest, RequestAddressIsBasePlusTheAppKeyPath) {
    context().appInfo().setConfigBaseUrl("https://cdn.example.test/base");
    EXPECT_EQ(context().appInfo().configUrl("key"), "https://cdn.example.test/base/quilo/key.json");
    // The slash at the end of the base does not lead to a double slash in the address.
    context().appInfo().setConfigBaseUrl("file:///opt/vornik/remote/");
    EXPECT_EQ(context().appInfo().configUrl("key"), "file:///opt/vornik/remote/quilo/key.json");
}

TEST_F(AppInfoTest, GoodDocumentIsSavedAndFillsTheSwitches) {
    server.serve(kDocumentPath, kGoodDocument);
    fetch();
    EXPECT_EQ(server.requestCount(kDocumentPath), 1);
    // Compared as a whole: the file holds the bytes of the response, not a document written out
    // again.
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
    EXPECT_EQ((std::vector<int>{info().admobRatio, info().fiveRatio, info().adgRatio}), (std::vector<int>{2, 1, 1}));
    EXPECT_EQ((std::vector<int>{info().trapAdmobRatio, info().trapFiveRatio, info().trapAdgRatio}),
              (std::vector<int>{1, 1, 0}));
    // Two of the four entries remain, in the order of the document: {"appear": 9} has no "avarage"
    // and 5 is not an object.
    EXPECT_EQ(info().trapTimings, (std::vector<std::pair<float, float>>{{60.0f, 1.0f}, {30.5f, 2.0f}}));
    EXPECT_FALSE(info().qaList.empty()) << "the questionnaire of the staged assets is loaded";
    ASSERT_EQ(host.countOf("setupRectangle"), 1u);
    EXPECT_EQ(host.callsOf("setupRectangle")[0].args, (std::vector<host::HostValue>{5}));

    context().stageManager().initialize();
    EXPECT_EQ(context().stageManager().stageList.size(), 1u);
}

// Each document lists one stage and is therefore accepted and saved, whatever its switches look
// like. A missing or mistyped value counts as 0 or empty: "3" is not a number, and 2.5 is no
// integer ratio. An accepted document leaves two zeros in the cpe lists, where the start values
// have empty lists.
TEST_F(AppInfoTest, SparseStatusGivesZerosAndTwoCpeEntries) {
    const struct {
        const char* name;
        const char* document;
    } cases[] = {
        {"no status", R"({"data_moji": [{"stageId": 1}]})"},
        {"status of the wrong type", R"({"status_android": [1, 2], "data_date": [{"stageId": 1}]})"},
        {"keys of the wrong type", R"({"status_android": {"trap_count": "3", "privacy_url": 5, "trap_on": "1",
           "admob_ratio": 2.5, "cpe_stage_id": null}, "trap_android": {"avarage": 1, "appear": 2},
           "data_quilo": [{"stageId": 1}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the start values, so that a switch left by the case before cannot pass for one
        // of this case.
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
        EXPECT_EQ(info().getUseAdId(), AppInfo::kNoNetwork);
        EXPECT_TRUE(info().trapTimings.empty());
    }
}

// Whatever goes wrong, the earlier content file stays byte for byte and the switches keep
// their start values.
TEST_F(AppInfoTest, FailedResponsesKeepTheEarlierContentFile) {
    // Unlike the served documents it ends in a newline, so a file that was parsed and written
    // again would not compare equal.
    const std::string earlier = "{\"data_quilo\": [{\"stageId\": 1}]}\n";
    const struct {
        const char* name;
        // Sets up the answer for the path of the case. Left null, the case contacts no test server
        // at all; an empty function leaves the path unserved.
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
             // The brackets balance, so the text is well formed; what is hard about it is the
             // depth, since a parser that calls itself per level would need a million nested
             // calls.
             s.serve(path, std::string(1'000'000, '[') + std::string(1'000'000, ']'));
         }},
        {"million-deep nesting inside an object",
         [](LoopbackServer& s, const std::string& path) {
             // The same depth under a key that can hold stages, so the outermost value is an
             // object as in a real document.
             s.serve(path, "{\"data\": " + std::string(1'000'000, '[') + std::string(1'000'000, ']') + "}");
         }},
        // Parseable, but a content file without stages would leave the next start with none.
        {"empty object", [](LoopbackServer& s, const std::string& path) { s.serve(path, "{}"); }},
        {"switches only",
         [](LoopbackServer& s, const std::string& path) { s.serve(path, R"({"status_android": {"trap_count": 3}})"); }},
        {"stage lists of the wrong type",
         [](LoopbackServer& s, const std::string& path) {
             // All four keys that can hold stages are present, but none of them is an array.
             s.serve(path, R"({"data": 1, "data_quilo": {"stageId": 1}, "data_moji": "1", "data_date": null})");
         }},
        {"empty stage lists",
         [](LoopbackServer& s, const std::string& path) {
             s.serve(path, R"({"data": [], "data_quilo": [], "data_moji": [], "data_date": []})");
         }},
    };
    int caseNumber = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetGameState();
        host.clear();
        writeContentFile(earlier);
        // A path of its own for each case, "/case1", "/case2" and so on, so an answer set up for
        // an earlier case cannot be served again.
        const std::string base = "/case" + std::to_string(++caseNumber);
        if (c.serve) {
            c.serve(server, base + "/quilo/" + kAppKey + ".json");
            fetch(server.url(base));
        } else {
            // Port 1 on the loopback address stands for a server that does not accept the
            // connection.
            fetch("http://127.0.0.1:1" + base);
        }
        EXPECT_EQ(readContentFile(), earlier);
        expectStartValues();
        // The saved document is the one played.
        context().stageManager().initialize();
        ASSERT_EQ(context().stageManager().stageList.size(), 1u);
        EXPECT_EQ(context().stageManager().stageList[0].stageId, 1);
    }
}

/// Files written by this process may grow to the given size, no further (a full disk),
/// for the life of the object.
class FileSizeLimit {
public:
    // The old limit is read first so that it can be put back. The signal is ignored before the
    // limit drops, because SIGXFSZ ends the process by default.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past it fails with EFBIG
        rlimit limited = saved_;
        // Just the soft limit is lowered. The hard one stays, so the destructor may raise the soft
        // limit again without privileges.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undoes the constructor in reverse: the limit goes up first, so the old handler is back in
    // force only when writes are no longer capped.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit when it is destroyed, while the original still counts on the
    // cap.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(AppInfoTest, ADownloadThatCannotBeSavedIsPlayedFromMemoryForTheSession) {
    // The document outgrows what the full disk takes; its one stage is stage 9.
    std::string document = R"({"status_android": {"trap_count": 3}, "data_quilo": [{"stageId": 9}], "pad": ")";
    // Closes the string and the object opened above. With 8192 filler bytes the document is over
    // twice the 4096 bytes that a file may hold under the limit.
    document += std::string(8192, 'x') + "\"}";
    const std::string earlier = R"({"data_quilo": [{"stageId": 1}]})";
    for (const bool firstStart : {true, false}) {
        SCOPED_TRACE(firstStart ? "first start" : "an earlier document saved");
        resetGameState();
        // The first round must find no saved document, the second finds the earlier one with stage
        // 1.
        std::filesystem::remove(writablePath() + "data.json");
        if (!firstStart) writeContentFile(earlier);
        // The response is built by hand and passed straight to onResponse(), so the limit covers
        // the handling of the answer and no network traffic.
        engine::HttpResponse response;
        response.succeeded = true;
        response.statusCode = 200;
        response.body.assign(document.begin(), document.end());
        testing::internal::CaptureStderr();
        {
            // The inner scope lifts the limit before the log is read and before later steps write
            // files. It applies to the whole process, not just to the content file.
            FileSizeLimit fullDisk(4096);
            info().onResponse(response);
        }
        const std::string log = testing::internal::GetCapturedStderr();

        context().stageManager().initialize();
        ASSERT_EQ(context().stageManager().stageList.size(), 1u);
        EXPECT_EQ(context().stageManager().stageList[0].stageId, 9) << "the download is played";
        EXPECT_EQ(info().trapCount, 3);
        // A missing file reads as an empty string, so the first round expects "" and the second
        // the untouched earlier document.
        EXPECT_EQ(readContentFile(), firstStart ? "" : earlier);
        EXPECT_NE(log.find("could not save the content file"), std::string::npos) << log;
        EXPECT_NE(log.find("plays the downloaded document from memory"), std::string::npos) << log;
        EXPECT_NE(log.find(firstStart ? "there is no saved document" : "the earlier file stays"), std::string::npos)
            << log;
        for (const auto& entry : std::filesystem::directory_iterator(writablePath())) {
            // rfind() with position 0 tests for a prefix. The dot at its end lets "data.json"
            // itself pass and catches names such as "data.json.q7Rt2x".
            EXPECT_NE(entry.path().filename().string().rfind("data.json.", 0), 0u) << "no temporary is left";
        }
    }
}

class ConditionalFetchTest : public AppInfoTest {
protected:
    // The quotes belong to the tag: it is sent and compared with them.
    static constexpr const char* kEtag = "\"66a1-5e3f\"";
    static constexpr const char* kDate = "Tue, 22 Dec 2026 10:00:00 GMT";

    std::string validatorsFile() const { return writablePath() + "data-validators.json"; }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    /// What a launch leaves behind: the switches, the prepared rectangles and the stages.
    struct Outcome {
        int trapCount;
        std::vector<int> adRatios;
        size_t rectangleSetups;
        size_t stages;
        // Lets a test compare two whole launches at once, for example a 304 with the download
        // before it.
        bool operator==(const Outcome&) const = default;
    };
    // A new launch of the game: everything in memory back to the start, the files kept.
    Outcome launch() {
        // The order matters: the host record is cleared before the fetch, so the rectangle setups
        // counted belong to this launch, and the stages are read after the fetch has settled which
        // document is played.
        resetGameState();
        host.clear();
        fetch();
        context().stageManager().initialize();
        return {info().trapCount, {info().admobRatio, info().fiveRatio, info().adgRatio}, host.countOf("setupRectangle"),
                context().stageManager().stageList.size()};
    }
};

TEST_F(ConditionalFetchTest, RelaunchAsksWhetherTheSavedFileIsCurrentAndUsesItOn304) {
    server.serveVersioned(kDocumentPath, kGoodDocument, kEtag, kDate);
    const Outcome first = launch();
    EXPECT_EQ(server.lastRequestHeader("If-None-Match"), "") << "a fresh install asks unconditionally";
    EXPECT_EQ(readContentFile(), kGoodDocument);
    // Trap count 3, ratios 2, 1 and 1, one rectangle setup and one stage, all from kGoodDocument.
    EXPECT_EQ(first, (Outcome{3, {2, 1, 1}, 1u, 1u}));
    // Taken before the relaunch, because equal contents alone could not tell an untouched file
    // from one written again with the same bytes.
    const auto savedAt = std::filesystem::last_write_time(writablePath() + "data.json");

    const Outcome second = launch();
    EXPECT_EQ(server.lastRequestHeader("If-None-Match"), kEtag);
    EXPECT_EQ(server.lastRequestHeader("If-Modified-Since"), kDate);
    EXPECT_EQ(server.lastStatus(), 304);
    EXPECT_EQ(second, first) << "a 304 applies the saved document like a fresh download";
    EXPECT_EQ(readContentFile(), kGoodDocument);
    EXPECT_EQ(std::filesystem::last_write_time(writablePath() + "data.json"), savedAt) << "left untouched";

    // Published anew: the next launch downloads and keeps the new version and its validators.
    std::string changed = kGoodDocument;
    // 15 is the length of the text replaced. The opening quote in the search keeps it from
    // matching "qa_trap_count".
    changed.replace(changed.find("\"trap_count\": 3"), 15, "\"trap_count\": 9");
    server.serveVersioned(kDocumentPath, changed, "\"77b2-6f40\"", "Wed, 23 Dec 2026 10:00:00 GMT");
    EXPECT_EQ(launch().trapCount, 9);
    EXPECT_EQ(server.lastStatus(), 200);
    EXPECT_EQ(readContentFile(), changed);
    // Nothing has changed on the server, so this launch shows that the new tag was stored in place
    // of the old one.
    launch();
    EXPECT_EQ(server.lastRequestHeader("If-None-Match"), "\"77b2-6f40\"");
    EXPECT_EQ(server.lastStatus(), 304);
    EXPECT_EQ(info().trapCount, 9);
}

// Validators are sent only for the very bytes they came with: a content file changed or lost
// since (a crash between the two writes, a hand edit) is asked for unconditionally.
TEST_F(ConditionalFetchTest, TheSavedCopyIsReadOnceAtStartAndPlayedOn304OrWithoutAnAnswer) {
    server.serveVersioned(kDocumentPath, kGoodDocument, kEtag, kDate);
    // Leaves the content file and its matching validators behind, which the first round needs in
    // order to get a 304.
    launch();
    // The saved copy is read when the request goes out; what happens to the file after that
    // (here it goes) does not change what this launch plays.
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "304" : "no answer");
        // The round before removed the file. The same bytes are written back, so the stored
        // validators describe it again.
        writeContentFile(kGoodDocument);
        resetGameState();
        host.clear();
        context().appInfo().setConfigBaseUrl(answered ? server.url("/remote") : "http://127.0.0.1:1/remote");
        completions = 0;
        info().initialize(kAppKey, [this] { ++completions; });
        // Comes right after the request was started and before any frame runs, so a later read of
        // the file would find nothing. The one stage expected below can only come from the copy in
        // memory.
        std::filesystem::remove(writablePath() + "data.json");
        ASSERT_TRUE(runUntil([this] { return completions > 0; }, 20.0));
        if (answered) {
            EXPECT_EQ(server.lastStatus(), 304);
        }
        context().stageManager().initialize();
        EXPECT_EQ(context().stageManager().stageList.size(), 1u);
        // Without an answer the saved stages are played, but the trap count keeps its start value
        // of 0 although the saved document says 3.
        EXPECT_EQ(info().trapCount, answered ? 3 : 0) << "the switches come only with an answer";
    }
}

TEST_F(ConditionalFetchTest, ValidatorsThatDoNotDescribeTheSavedFileAreNotSent) {
    const struct {
        const char* name;
        std::function<void()> disturb;
    } cases[] = {
        {"content file replaced", [this] { writeContentFile(R"({"data_quilo": [{}]})"); }},
        {"same size, other bytes",
         [this] {
             std::string edited = kGoodDocument;
             // One letter changes and the length does not, so a comparison of sizes would miss it;
             // the checksum does not.
             edited[edited.find("open sesame")] = 'O';
             writeContentFile(edited);
         }},
        {"content file gone",
         [this] { std::filesystem::remove(writablePath() + "data.json"); }},
        {"validators unreadable", [this] { writeFile("data-validators.json", "{\"size\":"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.serveVersioned(kDocumentPath, kGoodDocument, kEtag, kDate);
        // Puts the content file and its validators in place before the case disturbs one of them.
        launch();
        ASSERT_TRUE(std::filesystem::exists(validatorsFile()));
        c.disturb();
        // Without validators the server cannot answer 304, so the whole document comes again and
        // repairs the file.
        EXPECT_EQ(launch().stages, 1u);
        EXPECT_EQ(server.lastRequestHeader("If-None-Match"), "");
        EXPECT_EQ(server.lastRequestHeader("If-Modified-Since"), "");
        EXPECT_EQ(server.lastStatus(), 200);
        EXPECT_EQ(readContentFile(), kGoodDocument);
    }
}

// The stored checksum is the standard CRC-32 (zlib's): validators kept by any earlier build
// are still sent for the bytes they describe. 0xCBF43926 is the CRC-32 of "123456789".
TEST_F(ConditionalFetchTest, ValidatorsCarryTheStandardCrc32) {
    // The validators file is written by hand for these nine bytes: size 9 and 3421780262, which is
    // 0xCBF43926 in decimal. The tag goes out only if the checksum computed from the content file
    // agrees with that number.
    writeContentFile("123456789");
    writeFile("data-validators.json", std::string(R"({"size": 9, "crc32": 3421780262, "etag": ")") +
                                          R"(\"66a1-5e3f\"", "last_modified": ")" + kDate + "\"}");
    // The server's tag differs from the stored one, so it sends the full document. That is where
    // the one stage comes from, as the nine bytes hold none.
    server.serveVersioned(kDocumentPath, kGoodDocument, "\"77b2-6f40\"", "Wed, 23 Dec 2026 10:00:00 GMT");
    EXPECT_EQ(launch().stages, 1u);
    EXPECT_EQ(server.lastRequestHeader("If-None-Match"), kEtag);
    EXPECT_EQ(server.lastRequestHeader("If-Modified-Since"), kDate);
}

TEST_F(ConditionalFetchTest, ServerWithoutValidatorsIsAskedInFullEveryTime) {
    server.serveVersioned(kDocumentPath, kGoodDocument, kEtag, "");
    launch();
    // From here on the same document is served without a tag or date.
    server.serve(kDocumentPath, kGoodDocument);
    // Still sends the tag stored by the first launch. The full answer brings none, so the stored
    // one is dropped and the launch after this asks without conditions.
    launch();
    EXPECT_EQ(server.lastRequestHeader("If-None-Match"), kEtag);
    EXPECT_FALSE(std::filesystem::exists(validatorsFile())) << "a download without validators drops the old ones";
    EXPECT_EQ(launch().stages, 1u);
    EXPECT_EQ(server.lastRequestHeader("If-None-Match"), "");
    EXPECT_EQ(readContentFile(), kGoodDocument);
}

TEST_F(ConditionalFetchTest, FailuresKeepTheContentFileAndTheDefaults) {
    server.serveVersioned(kDocumentPath, kGoodDocument, kEtag, kDate);
    launch();
    // The conditional request and the plain retry both get a 503, so the header seen last is that
    // of the retry.
    server.serve(kDocumentPath, "busy", 503);
    launch();
    EXPECT_EQ(server.lastRequestHeader("If-None-Match"), "") << "the last try goes without validators";
    EXPECT_EQ(readContentFile(), kGoodDocument);
    EXPECT_FALSE(std::filesystem::exists(validatorsFile())) << "an error to a conditional request forgets them";
    expectStartValues();

    // A 304 for a saved file that lists no stages (kept by an older build) is refused like a
    // download of it would be.
    const std::string stageless = R"({"status_android": {"trap_count": 3}})";
    writeContentFile(stageless);
    // Pairs the stageless file with the server's current tag, so the file counts as current and
    // the server answers 304. The refusal then has to come from looking at the document itself.
    ContentValidators::save(writablePath() + "data.json", stageless, {kEtag, kDate});
    server.serveVersioned(kDocumentPath, kGoodDocument, kEtag, kDate);
    launch();
    EXPECT_EQ(server.lastStatus(), 304);
    EXPECT_EQ(readContentFile(), stageless);
    expectStartValues();
}

// A server or proxy that refuses the validators it once sent (a header too large for it, a
// date it cannot read): the game asks again without them, gets the document and forgets them.
TEST_F(ConditionalFetchTest, AConditionalRequestRefusedWithAnErrorIsRetriedOnceWithoutValidators) {
    for (const int refusal : {400, 431, 500}) {
        SCOPED_TRACE(refusal);
        // Makes the first launch of the round ask in full, so that it stores the good document and
        // validators afresh whatever the round before left.
        std::filesystem::remove(validatorsFile());
        server.serveVersioned(kDocumentPath, kGoodDocument, kEtag, kDate);
        launch();
        ASSERT_TRUE(std::filesystem::exists(validatorsFile()));

        std::string changed = kGoodDocument;
        changed.replace(changed.find("\"trap_count\": 3"), 15, "\"trap_count\": 8");
        // Requests with validators now get the refusal status, and plain ones get the changed
        // document without validators to keep.
        server.serveVersioned(kDocumentPath, changed, "", "", refusal);
        const int before = server.requestCount(kDocumentPath);
        EXPECT_EQ(launch().trapCount, 8);
        // Exactly two more requests: a third would mean that the retry is itself repeated.
        EXPECT_EQ(server.requestCount(kDocumentPath), before + 2) << "one refused request, one plain one";
        EXPECT_EQ(server.lastRequestHeader("If-None-Match"), "");
        EXPECT_EQ(server.lastStatus(), 200);
        EXPECT_EQ(readContentFile(), changed);
        EXPECT_FALSE(std::filesystem::exists(validatorsFile())) << "the refused validators are forgotten";
    }
}

// Validators that no server should be sent back are not kept: the next start asks in full
// rather than being refused at every start from then on.
TEST_F(ConditionalFetchTest, OnlySaneValidatorsAreKept) {
    // With its quotes the tag is well formed and 8194 characters long, so it is the length that
    // rules it out.
    const std::string hugeEtag = "\"" + std::string(8192, 'a') + "\"";
    const struct {
        const char* etag;
        const char* lastModified;
        const char* keptEtag;
        const char* keptDate;
    } cases[] = {
        {kEtag, kDate, kEtag, kDate},
        {"W/\"66a1\"", "", "W/\"66a1\"", ""},
        {hugeEtag.c_str(), kDate, "", kDate},
        {"66a1-unquoted", "Fri, 31 Dec 9999 23:59:59 GMT", "", ""},
        {"\"with space\"", "yesterday", "", ""},
        {"\"\"", "Tue, 22 Dec 2026 10:00:00 GMT trailing", "\"\"", ""},
        {"\"66a1\"\r\nX: 1", "Tue, 22 Dec 2026 25:00:00 GMT", "", ""},
    };
    // Tag and date are judged separately: the huge tag is dropped while its date is kept, and the
    // empty tag \"\" is kept while the date with trailing text is not. A tag with a line break
    // must not be stored, since sent back it would start a header of its own. The hour 25 makes
    // the last date invalid.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.etag);
        // Without stored validators the launch asks in full and receives the pair of this case.
        std::filesystem::remove(validatorsFile());
        server.serveVersioned(kDocumentPath, kGoodDocument, c.etag, c.lastModified);
        EXPECT_EQ(launch().stages, 1u);
        // The document is passed along because validators are returned only for the bytes they
        // were saved with.
        const engine::HttpValidators kept = ContentValidators::load(writablePath() + "data.json", kGoodDocument);
        EXPECT_EQ(kept.etag, c.keptEtag);
        EXPECT_EQ(kept.lastModified, c.keptDate);
        // A dropped validator is simply absent from the next request, which the server reports as
        // an empty header.
        launch();
        EXPECT_EQ(server.lastRequestHeader("If-None-Match"), c.keptEtag);
        EXPECT_EQ(server.lastRequestHeader("If-Modified-Since"), c.keptDate);
    }
}

TEST_F(AppInfoTest, LeftoverTemporariesOfTheContentFileAreRemovedAtStart) {
    writeContentFile(kGoodDocument);
    writeFile("data.json.q7Rt2x", "half a docu");
    writeFile("data-validators.json.Ab12Cd", "{\"si");
    // The fetch fails, so no new file is saved in this launch. The temporaries must go all the
    // same, and the content file, whose name is the beginning of one of theirs, must stay.
    server.serve(kDocumentPath, "down", 500);
    fetch();
    EXPECT_FALSE(std::filesystem::exists(writablePath() + "data.json.q7Rt2x"));
    EXPECT_FALSE(std::filesystem::exists(writablePath() + "data-validators.json.Ab12Cd"));
    EXPECT_EQ(readContentFile(), kGoodDocument);
}

// With ratios 2, 1, 1 a draw is the C library generator's number modulo 4 over the running
// totals 2, 3, 4: AdMob for 0 and 1, Five for 2, AdGeneration for 3.
TEST_F(AppInfoTest, NetworkDrawsFollowTheRatiosWithTheCLibraryGenerator) {
    info().admobRatio = 2;
    info().fiveRatio = 1;
    info().adgRatio = 1;
    // Indexed by the number modulo 4, the sum of the ratios: remainders 0 and 1 give network 0,
    // remainder 2 gives 1 and remainder 3 gives 2.
    const int byRemainder[] = {0, 0, 1, 2};
    std::srand(7);
    std::vector<int> expected;
    for (int i = 0; i < 20; ++i) expected.push_back(byRemainder[std::rand() % 4]);
    // The expected draws are complete before the game's generator starts again from the same seed,
    // so both sequences begin at the same number.
    context().random().seed(7);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(info().getUseAdId(), expected[i]);
        EXPECT_EQ(info().lastAdId, expected[i]);
    }

    // The other trap ratios are still 0, so each draw falls to network 1.
    info().trapFiveRatio = 3;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(info().getUseTrapId(), 1);
    EXPECT_EQ(info().lastTrapId, 1);
}

// Any ratio keeps its proportion: thousands as well as units, and ratios whose sum is beyond
// the generator's range; a ratio below 0 is never drawn.
TEST_F(AppInfoTest, DrawsKeepTheRatiosProportionsAtAnySize) {
    struct Case {
        int admob, five, adg;
        double shares[3];
    };
    // The shares are ratio over sum: 6 of 6 + 3 + 1 is 0.6, and the row in thousands must give the
    // same. In the last row the two large ratios add up to more than a 32-bit int holds, and -5
    // counts as 0, leaving one half each.
    const Case cases[] = {
        {6, 3, 1, {0.6, 0.3, 0.1}},
        {6000, 3000, 1000, {0.6, 0.3, 0.1}},
        {1, 1000000, 0, {0.000001, 0.999999, 0.0}},
        {2147483647, -5, 2147483647, {0.5, 0.0, 0.5}},
    };
    constexpr int kDraws = 20000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.admob << "/" << c.five << "/" << c.adg);
        info().admobRatio = c.admob;
        info().fiveRatio = c.five;
        info().adgRatio = c.adg;
        context().random().seed(11);
        int counts[3] = {0, 0, 0};
        for (int i = 0; i < kDraws; ++i) {
            const int id = info().getUseAdId();
            // Checked before the id is used as an index into the three counters.
            ASSERT_TRUE(id >= 0 && id <= 2) << id;
            ++counts[id];
        }
        for (int id = 0; id < 3; ++id) {
            // Over 20000 draws the tolerance of 0.015 allows 300 draws either way.
            EXPECT_NEAR(static_cast<double>(counts[id]) / kDraws, c.shares[id], 0.015) << "network " << id;
            if (c.shares[id] == 0.0) {
                // A share of 0 is checked exactly, because the tolerance above would let up to 300
                // wrong draws pass.
                EXPECT_EQ(counts[id], 0) << "network " << id;
            }
        }
    }
}

TEST_F(AppInfoTest, EmptyTablesDrawNoNetwork) {
    EXPECT_EQ(info().getUseAdId(), AppInfo::kNoNetwork);
    EXPECT_EQ(info().lastAdId, AppInfo::kNoNetwork);
    EXPECT_EQ(info().getUseTrapId(), AppInfo::kNoNetwork);
    // The value for no network must lie outside the ids 0 to 2, or it would be taken for one of
    // them.
    EXPECT_FALSE(AppInfo::kNoNetwork >= 0 && AppInfo::kNoNetwork <= 2);
}

TEST_F(AppInfoTest, HugeAndNegativeRatiosAreKeptAsTheDocumentGivesThem) {
    server.serve(kDocumentPath, R"({"status_android": {"admob_ratio": 2147483647, "five_ratio": -5, "adg_ratio": 1},
      "data_quilo": [{"stageId": 1}]})");
    // The ratios are stored unchanged, the negative one included; it is the draw that leaves
    // network 1 out.
    fetch();
    EXPECT_EQ(info().admobRatio, 2147483647);
    EXPECT_EQ(info().fiveRatio, -5);
    for (int i = 0; i < 100; ++i) EXPECT_NE(info().getUseAdId(), 1);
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
    // The pairs run from the highest time down and the first one not above the given time is
    // taken. For 45 the pair at 60 is passed over and the one at 30 gives 2.0; at exactly 60 the
    // first pair already matches.
    info().trapTimings = {{60.0f, 1.0f}, {30.0f, 2.0f}, {0.0f, 3.0f}};
    EXPECT_FLOAT_EQ(info().getTrapTiming(75.0f), 1.0f);
    EXPECT_FLOAT_EQ(info().getTrapTiming(60.0f), 1.0f);
    EXPECT_FLOAT_EQ(info().getTrapTiming(45.0f), 2.0f);
    EXPECT_FLOAT_EQ(info().getTrapTiming(10.0f), 3.0f);
    info().trapTimings = {{10.0f, 5.0f}};
    EXPECT_FLOAT_EQ(info().getTrapTiming(10.0f), 5.0f);
    // Below the one remaining pair nothing matches, so the delay falls back to 0.3.
    EXPECT_FLOAT_EQ(info().getTrapTiming(9.9f), 0.3f);
}

TEST_F(AppInfoTest, QuestionnaireKeepsCompleteItemsInFileOrder) {
    // Points the resource root into the writable folder, so the questionnaire read is the one
    // written here.
    engine::FileUtils::getInstance()->setResourceRoot(writablePath() + "resources");
    writeFile("resources/data/qa.json", R"({"data": [
      {"mes": "Tea?", "yes": "Yes", "no": "No"},
      {"mes": "Missing no", "yes": "Yes"},
      {"mes": 3, "yes": "Yes", "no": "No"},
      {"mes": "Coffee?", "yes": "Sure", "no": "Never"}]})");
    // An entry from before, to show that loading replaces the list. Of the four items in the file
    // two remain: one lacks "no", and one has a number where the text belongs.
    info().qaList = {{"stale", "", ""}};
    info().initQaData();
    ASSERT_EQ(info().qaList.size(), 2u);
    EXPECT_EQ(info().qaList[0].mes, "Tea?");
    EXPECT_EQ(info().qaList[1].yes, "Sure");
    EXPECT_EQ(info().qaList[1].no, "Never");

    // A file that cannot be parsed leaves an empty list; the two items just loaded do not stay.
    writeFile("resources/data/qa.json", "not json");
    info().initQaData();
    EXPECT_TRUE(info().qaList.empty());
}

}  // namespace
}  // namespace vornik::test
