#include "engine/platform/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/core/Scheduler.h"
#include "engine/platform/TempDirectory.h"
#include "engine/scene/Director.h"
#include "support/LoopbackServer.h"

using engine::Director;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using vornik::test::LoopbackServer;
using namespace std::chrono_literals;

namespace {

/// What one request's completion saw: how often it ran, on which thread, with what.
struct Completion {
    int calls = 0;
    bool onMainThread = true;
    HttpResponse response;
};

class HttpClientTest : public ::testing::Test {
protected:
    void TearDown() override {
        HttpClient::destroyInstance();
        runFrames(2);
        Director::resetInstance();
    }

    static void runFrames(int count) {
        for (int i = 0; i < count; ++i) {
            Director::getInstance()->mainLoop(1.0f / 60.0f);
        }
    }

    /// Sends the request and runs frames until its completion has run (or the limit passes),
    /// then a few more so that a second completion would show.
    Completion fetch(HttpRequest request, std::chrono::seconds limit = 10s) {
        auto completion = std::make_shared<Completion>();
        const auto mainThread = std::this_thread::get_id();
        request.callback = [completion, mainThread](const HttpResponse& response) {
            ++completion->calls;
            completion->onMainThread = completion->onMainThread && std::this_thread::get_id() == mainThread;
            completion->response = response;
        };
        HttpClient::getInstance()->send(std::move(request));
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (completion->calls == 0 && std::chrono::steady_clock::now() < deadline) {
            runFrames(1);
            std::this_thread::sleep_for(1ms);
        }
        runFrames(3);
        return *completion;
    }

    static HttpRequest get(const std::string& url) {
        HttpRequest request;
        request.url = url;
        return request;
    }

    LoopbackServer server;
};

std::string text(const HttpResponse& response) {
    return std::string(response.body.begin(), response.body.end());
}

TEST_F(HttpClientTest, SuccessfulGetDeliversStatusAndBodyOnceOnTheMainThread) {
    server.serve("/quilo/demo.json", R"({"status_android":{}})");
    const Completion done = fetch(get(server.url("/quilo/demo.json")));
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(done.onMainThread);
    EXPECT_TRUE(done.response.succeeded);
    EXPECT_EQ(done.response.statusCode, 200);
    EXPECT_EQ(text(done.response), R"({"status_android":{}})");
    EXPECT_EQ(server.lastUserAgent(), "Vornik/0.1");
}

TEST_F(HttpClientTest, CompletionWaitsForTheNextFrameEvenWhenTheTransferIsDone) {
    server.serve("/a", "body");
    int calls = 0;
    HttpRequest request = get(server.url("/a"));
    request.callback = [&calls](const HttpResponse&) { ++calls; };
    HttpClient::getInstance()->send(std::move(request));
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (HttpClient::getInstance()->pendingRequests() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(calls, 0) << "completions never run on the worker";
    runFrames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, HttpErrorStatusFailsWithTheStatus) {
    server.serve("/gone.json", "not here", 404);
    server.serve("/broken.json", "oops", 500);
    for (const auto& [path, status] : {std::pair{"/gone.json", 404L}, std::pair{"/broken.json", 500L}}) {
        const Completion done = fetch(get(server.url(path)));
        EXPECT_EQ(done.calls, 1) << path;
        EXPECT_FALSE(done.response.succeeded) << path;
        EXPECT_EQ(done.response.statusCode, status) << path;
        EXPECT_FALSE(done.response.error.empty()) << path;
    }
}

TEST_F(HttpClientTest, RefusedConnectionFailsWithoutStatus) {
    std::string closedUrl;
    {
        LoopbackServer gone;
        closedUrl = gone.url("/data.json");
    }
    const Completion done = fetch(get(closedUrl));
    EXPECT_EQ(done.calls, 1);
    EXPECT_FALSE(done.response.succeeded);
    EXPECT_EQ(done.response.statusCode, 0);
}

TEST_F(HttpClientTest, SlowServerHitsTheTotalTimeout) {
    server.serveSlow("/slow", 5s);
    HttpRequest request = get(server.url("/slow"));
    request.totalTimeoutSeconds = 1;
    const auto start = std::chrono::steady_clock::now();
    const Completion done = fetch(std::move(request));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
    EXPECT_EQ(done.calls, 1);
    EXPECT_FALSE(done.response.succeeded);
    EXPECT_TRUE(done.response.body.empty());
}

TEST_F(HttpClientTest, BodiesOverTheCapFailWhetherOrNotTheSizeIsAnnounced) {
    const struct {
        const char* path;
        size_t bytes;
        bool chunked;
        bool succeeds;
    } cases[] = {
        {"/announced", 100'000, false, false},
        {"/chunked", 100'000, true, false},
        {"/exact", 10'000, true, true},
    };
    for (const auto& c : cases) {
        server.serveLarge(c.path, c.bytes, c.chunked);
        HttpRequest request = get(server.url(c.path));
        request.maxBodyBytes = 10'000;
        const Completion done = fetch(std::move(request));
        EXPECT_EQ(done.calls, 1) << c.path;
        EXPECT_EQ(done.response.succeeded, c.succeeds) << c.path;
        EXPECT_EQ(done.response.body.size(), c.succeeds ? c.bytes : 0u) << c.path;
    }
}

TEST_F(HttpClientTest, FileUrlsAreReadOnlyWhenAllowed) {
    vornik::test::TempDirectory dir;
    std::ofstream(dir / "demo.json") << R"({"data":[]})";
    const std::string url = "file://" + (dir / "demo.json");

    const Completion refused = fetch(get(url));
    EXPECT_EQ(refused.calls, 1);
    EXPECT_FALSE(refused.response.succeeded);
    EXPECT_TRUE(refused.response.body.empty());

    HttpRequest allowed = get(url);
    allowed.allowFileScheme = true;
    const Completion read = fetch(std::move(allowed));
    EXPECT_EQ(read.calls, 1);
    EXPECT_TRUE(read.response.succeeded);
    EXPECT_EQ(read.response.statusCode, 200);
    EXPECT_EQ(text(read.response), R"({"data":[]})");

    HttpRequest missing = get("file://" + (dir / "missing.json"));
    missing.allowFileScheme = true;
    EXPECT_FALSE(fetch(std::move(missing)).response.succeeded);
}

TEST_F(HttpClientTest, RedirectsAreFollowedToHttpOnly) {
    vornik::test::TempDirectory dir;
    std::ofstream(dir / "secret.txt") << "secret";
    server.serve("/target", "arrived");
    server.serveRedirect("/moved", server.url("/target"));
    server.serveRedirect("/to-file", "file://" + (dir / "secret.txt"));

    const Completion moved = fetch(get(server.url("/moved")));
    EXPECT_TRUE(moved.response.succeeded);
    EXPECT_EQ(text(moved.response), "arrived");

    // Even a request that may read files must not be redirected into one.
    HttpRequest toFile = get(server.url("/to-file"));
    toFile.allowFileScheme = true;
    const Completion refused = fetch(std::move(toFile));
    EXPECT_EQ(refused.calls, 1);
    EXPECT_FALSE(refused.response.succeeded);
    EXPECT_EQ(text(refused.response).find("secret"), std::string::npos);
}

TEST_F(HttpClientTest, OtherSchemesAreRefusedWithoutATransfer) {
    const std::string gopher = "gopher://127.0.0.1:" + std::to_string(server.port()) + "/";
    for (const std::string& url : std::vector<std::string>{"ftp://127.0.0.1/http://x", gopher, "not a url", ""}) {
        const Completion done = fetch(get(url));
        EXPECT_EQ(done.calls, 1) << url;
        EXPECT_FALSE(done.response.succeeded) << url;
    }
    EXPECT_EQ(server.requestCount(), 0);
}

TEST(HttpClientUrlTest, SchemeIsParsedFromTheStartAndComparedCaseInsensitively) {
    const struct {
        const char* url;
        bool allowed;
        bool allowedWithFiles;
    } cases[] = {
        {"http://example.com/quilo/a.json", true, true},
        {"HTTPS://example.com/", true, true},
        {"HtTp://example.com/", true, true},
        {"file:///usr/share/vornik/demo.json", false, true},
        {"FILE:///x", false, true},
        {"ftp://example.com/http://", false, false},
        {"javascript:http://example.com", false, false},
        {"data:text/plain,http://", false, false},
        {"httpx://example.com", false, false},
        {"xhttp://example.com", false, false},
        {" http://example.com", false, false},
        {"http:/example.com", false, false},
        {"example.com/http://", false, false},
        {"://example.com", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HttpClient::isAllowedUrl(c.url, false), c.allowed) << c.url;
        EXPECT_EQ(HttpClient::isAllowedUrl(c.url, true), c.allowedWithFiles) << c.url;
    }
}

TEST_F(HttpClientTest, ShuttingDownCompletesRunningAndQueuedRequestsOnceAsFailed) {
    server.serveSlow("/slow", 10s);
    server.serve("/queued", "never fetched");
    std::vector<int> calls(2, 0);
    std::vector<bool> succeeded(2, true);
    const char* paths[] = {"/slow", "/queued"};
    for (int i = 0; i < 2; ++i) {
        HttpRequest request = get(server.url(paths[i]));
        request.callback = [&calls, &succeeded, i](const HttpResponse& response) {
            ++calls[i];
            succeeded[i] = response.succeeded;
        };
        HttpClient::getInstance()->send(std::move(request));
    }
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (server.requestCount("/slow") == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    const auto start = std::chrono::steady_clock::now();
    HttpClient::destroyInstance();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s) << "the running transfer is aborted";
    runFrames(3);
    EXPECT_EQ(calls, (std::vector<int>{1, 1}));
    EXPECT_EQ(succeeded, (std::vector<bool>{false, false}));
    EXPECT_EQ(server.requestCount("/queued"), 0);
}

}  // namespace
