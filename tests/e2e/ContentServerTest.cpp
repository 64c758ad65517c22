// The content document served by a real nginx, as hosts publish it: compressed on the wire,
// answered 304 when the game already holds the current version, downloaded again once it
// changes, and fetched in full from a server that offers neither.

#include <gtest/gtest.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>

#include "e2e/E2eFixture.h"
#include "e2e/NginxServer.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// What one launch left: the host calls that come from the document's switches, and whether
/// the start button led into the first stage.
struct LaunchOutcome {
    std::vector<std::string> rectangleSetups;
    std::vector<std::string> openedUrls;
    std::string sceneAfterStart;
    bool operator==(const LaunchOutcome&) const = default;
};

class ContentServerTest : public E2eTest {
protected:
    void SetUp() override {
        E2eTest::SetUp();
        if (NginxServer::binary().empty()) GTEST_SKIP() << "nginx is not installed (scripts/setup.sh installs it)";
    }

    /// Publishes the document under the path the game asks for, with a modification time
    /// `age` seconds before now (a new version gets a newer time, and so a new ETag).
    void publish(const std::string& document, int age = 0) {
        const fs::path file = dir_ / "www" / "quilo" / "vornik_demo.json";
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << document;
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(age));
    }

    std::unique_ptr<NginxServer> startNginx(NginxServer::Features features) {
        auto nginx = std::make_unique<NginxServer>(dir_ / "www", dir_, features);
        EXPECT_TRUE(nginx->running()) << nginx->errorLog();
        configUrl_ = nginx->baseUrl();
        return nginx;
    }

    /// Launches vornik, waits for the title, taps the review button (which opens the
    /// document's share link) and start, and quits.
    LaunchOutcome launchOnce() {
        launch();
        run("until scene Top 120");
        run("wait 0.6");
        tapImage("top/btn_review.png");
        run("tap 320 315");
        run("wait 1.5");
        LaunchOutcome outcome;
        outcome.sceneAfterStart = mainClass();
        run("quit");
        EXPECT_EQ(vornik_->finish(), 0);
        for (const std::string& line : hostLog()) {
            if (line.find("\"name\":\"setupRectangle\"") != std::string::npos) outcome.rectangleSetups.push_back(line);
            if (line.find("\"name\":\"openURL\"") != std::string::npos) {
                outcome.openedUrls.push_back(line.substr(line.find("\"args\"")));
            }
        }
        for (std::string& setup : outcome.rectangleSetups) setup = setup.substr(setup.find("\"args\""));
        return outcome;
    }

    std::string savedDocument() const { return readFile(dir_ / "data" / "data.json"); }

    static NginxServer::Request lastRequest(const NginxServer& nginx) {
        const auto requests = nginx.requests();
        return requests.empty() ? NginxServer::Request{} : requests.back();
    }

    /// A document of the demo's shape with `ids` stage ids: a story for each, and every
    /// second one also a playable stage, cycling through the demo's playable records.
    static std::string scaledDocument(int ids) {
        return tailoredDocument([ids](rapidjson::Document& document) {
            auto& allocator = document.GetAllocator();
            std::vector<std::pair<const char*, int>> playable;
            for (const char* list : {"data_quilo", "data_moji", "data_date"}) {
                for (const auto& record : document[list].GetArray()) playable.emplace_back(list, record["stageId"].GetInt());
            }
            std::vector<int> storyIds;
            for (const auto& record : document["data"].GetArray()) storyIds.push_back(record["stageId"].GetInt());
            rapidjson::Value stories(rapidjson::kArrayType);
            rapidjson::Value lists[3] = {rapidjson::Value(rapidjson::kArrayType), rapidjson::Value(rapidjson::kArrayType),
                                         rapidjson::Value(rapidjson::kArrayType)};
            const char* names[3] = {"data_quilo", "data_moji", "data_date"};
            for (int id = 1; id <= ids; ++id) {
                stories.PushBack(stageRecord(document, "data", storyIds[static_cast<size_t>(id - 1) % storyIds.size()], id),
                                 allocator);
                if (id % 2 != 0) continue;
                const auto& [list, sourceId] = playable[static_cast<size_t>(id / 2 - 1) % playable.size()];
                const int index = list == names[0] ? 0 : list == names[1] ? 1 : 2;
                lists[index].PushBack(stageRecord(document, list, sourceId, id), allocator);
            }
            document["data"] = stories;
            for (int i = 0; i < 3; ++i) document[names[i]] = lists[i];
        });
    }
};

TEST_F(ContentServerTest, GzipFirstLaunch304RelaunchAndANewVersionFetchedAgain) {
    const std::string document = demoDocument();
    publish(document, 60);
    auto nginx = startNginx({});

    const LaunchOutcome first = launchOnce();
    const NginxServer::Request download = lastRequest(*nginx);
    EXPECT_EQ(download.status, 200);
    EXPECT_EQ(download.contentEncoding, "gzip");
    EXPECT_LT(download.bodyBytes, static_cast<long>(document.size()) / 3) << "sent compressed";
    EXPECT_EQ(savedDocument(), document) << "saved decoded";
    EXPECT_EQ(first.rectangleSetups.size(), 1u);
    EXPECT_EQ(first.openedUrls.size(), 1u);
    EXPECT_EQ(first.sceneAfterStart, "TextScene") << "the opening story of the stage list";

    const auto savedAt = fs::last_write_time(dir_ / "data" / "data.json");
    const LaunchOutcome second = launchOnce();
    const NginxServer::Request relaunch = lastRequest(*nginx);
    EXPECT_EQ(relaunch.status, 304);
    EXPECT_FALSE(relaunch.ifNoneMatch.empty());
    EXPECT_EQ(relaunch.bodyBytes, 0);
    EXPECT_EQ(savedDocument(), document);
    EXPECT_EQ(fs::last_write_time(dir_ / "data" / "data.json"), savedAt) << "data.json untouched";
    EXPECT_EQ(second, first) << "the saved document applies as a fresh download does";

    // A new version: another share link, one stage fewer.
    const std::string changed = tailoredDocument([](rapidjson::Document& d) {
        d["status_android"]["share_link"].SetString("https://example.test/new-store");
        d["data_quilo"].PopBack();
    });
    publish(changed);
    const LaunchOutcome third = launchOnce();
    EXPECT_EQ(lastRequest(*nginx).status, 200);
    EXPECT_EQ(lastRequest(*nginx).ifNoneMatch, relaunch.ifNoneMatch) << "asked with the old version's ETag";
    EXPECT_EQ(savedDocument(), changed);
    ASSERT_EQ(third.openedUrls.size(), 1u);
    EXPECT_NE(third.openedUrls[0].find("https://example.test/new-store"), std::string::npos) << third.openedUrls[0];
    launchOnce();
    EXPECT_EQ(lastRequest(*nginx).status, 304);
}

TEST_F(ContentServerTest, ServerWithoutCompressionOrValidatorsIsFetchedInFull) {
    const std::string document = demoDocument();
    publish(document, 60);
    auto nginx = startNginx({.gzip = false, .validators = false});
    const LaunchOutcome first = launchOnce();
    const LaunchOutcome second = launchOnce();
    const auto requests = nginx->requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const NginxServer::Request& request : requests) {
        EXPECT_EQ(request.status, 200);
        EXPECT_EQ(request.contentEncoding, "");
        EXPECT_EQ(request.bodyBytes, static_cast<long>(document.size()));
    }
    EXPECT_EQ(savedDocument(), document);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first.sceneAfterStart, "TextScene");
}

// Bytes on the wire per launch (status line, headers and body as nginx sent them) for the
// demo and for a 2,000-stage document, against a server that offers neither compression nor
// validators, which is what every launch cost before.
TEST_F(ContentServerTest, BytesOnTheWireOfFirstLaunchAndRelaunch) {
    for (const auto& [name, document] :
         {std::pair<std::string, std::string>{"demo", demoDocument()}, {"2000 stages", scaledDocument(2000)}}) {
        SCOPED_TRACE(name);
        long bytes[2][2] = {};  // [plain, compressed with validators][first launch, relaunch]
        for (int offered = 0; offered < 2; ++offered) {
            fs::remove_all(dir_ / "data");
            fs::create_directories(dir_ / "data");
            fs::remove_all(dir_ / "nginx");
            publish(document, 60);
            auto nginx = startNginx({.gzip = offered == 1, .validators = offered == 1});
            launchOnce();
            launchOnce();
            const auto requests = nginx->requests();
            ASSERT_EQ(requests.size(), 2u);
            bytes[offered][0] = requests[0].bytesSent;
            bytes[offered][1] = requests[1].bytesSent;
            EXPECT_EQ(savedDocument(), document);
        }
        std::cout << name << " (" << document.size() << " bytes): before " << bytes[0][0] << " + " << bytes[0][1]
                  << ", now " << bytes[1][0] << " + " << bytes[1][1] << " bytes (first launch + relaunch)\n";
        RecordProperty(name + " bytes first launch before/now",
                       std::to_string(bytes[0][0]) + "/" + std::to_string(bytes[1][0]));
        RecordProperty(name + " bytes relaunch before/now", std::to_string(bytes[0][1]) + "/" + std::to_string(bytes[1][1]));
        EXPECT_GT(bytes[0][1], static_cast<long>(document.size()));
        EXPECT_LT(bytes[1][0] * 3, bytes[0][0]);
        EXPECT_LT(bytes[1][1], 1000) << "a 304 is headers only";
    }
}

}  // namespace
}  // namespace e2e
