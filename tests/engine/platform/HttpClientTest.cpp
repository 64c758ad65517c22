/*
 * Drives HttpClient against a small local server and checks what each request's completion is
 * told. A request goes out through send(), is transferred on a worker thread, and has its callback
 * run on the main thread when the Director runs a frame, so a test must keep running frames to see
 * a result. The fixture's fetch() does this for one request and returns what the callback saw;
 * tests about frames, shutdown or several downloads at once send by themselves. Besides plain
 * results, the cases cover time and size limits, compressed bodies, conditional requests,
 * redirects, file addresses and refused schemes.
 */
#include "engine/platform/HttpClient.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <fstream>
#include <functional>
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
    // Starts true and can only be lowered, so it also reads true when no completion ran; check it
    // together with calls.
    bool onMainThread = true;
    HttpResponse response;
};

class HttpClientTest : public ::testing::Test {
protected:
    // The order matters. Shutting the client down fails what is still running, the frames then
    // deliver those completions, and only after that may the Director that runs them go. The
    // test's own locals are already gone by now, so a callback that can still be waiting here must
    // own what it captures.
    void TearDown() override {
        HttpClient::destroyInstance();
        runFrames(2);
        Director::resetInstance();
    }

    // Each frame advances the Director by a sixtieth of a second, without waiting for that time to
    // pass.
    static void runFrames(int count) {
        for (int i = 0; i < count; ++i) {
            Director::getInstance()->mainLoop(1.0f / 60.0f);
        }
    }

    /// Sends the request and runs frames until its completion has run (or the limit passes),
    /// then a few more so that a second completion would show.
    Completion fetch(HttpRequest request, std::chrono::seconds limit = 10s) {
        // Shared with the callback: after a timeout fetch returns while the request is still
        // alive, and the completion may run as late as TearDown.
        auto completion = std::make_shared<Completion>();
        const auto mainThread = std::this_thread::get_id();
        request.callback = [completion, mainThread](const HttpResponse& response) {
            ++completion->calls;
            completion->onMainThread = completion->onMainThread && std::this_thread::get_id() == mainThread;
            completion->response = response;
        };
        HttpClient::getInstance()->send(std::move(request));
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // Stops at the first completion or the deadline. On a timeout calls stays 0, which the
        // tests see as a failed check rather than a hang. The short sleep leaves the worker time
        // to make progress.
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

    // Destroyed after TearDown, so the client has finished with its transfers before the server
    // goes.
    LoopbackServer server;
};

std::string text(const HttpResponse& response) {
    return std::string(response.body.begin(), response.body.end());
}

/// The text as a gzip stream.
std::string gzipped(const std::string& text) {
    // Adding 16 to the 15 window bits makes zlib write a gzip header and trailer instead of its
    // own.
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the largest size the output can reach, so a single deflate call with
    // Z_FINISH must come to the end of the stream.
    std::string out(deflateBound(&stream, text.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // The bound is usually larger than the result; this cuts off the unused tail.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
    // Waits without running a frame. Once nothing is pending the result is ready, so the zero
    // below means the completion is held back, not that the transfer is slow.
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
    // The exchange itself works in both cases; it is the status that makes the request fail, and
    // the error text must be filled in all the same.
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
        // Lives just long enough to yield an address; when the request is sent, nothing listens on
        // that port any more.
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
    // One second against a server that takes five. The bound of four seconds below shows that the
    // client gave up and did not simply wait for the answer.
    request.totalTimeoutSeconds = 1;
    const auto start = std::chrono::steady_clock::now();
    const Completion done = fetch(std::move(request));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
    EXPECT_EQ(done.calls, 1);
    EXPECT_FALSE(done.response.succeeded);
    EXPECT_TRUE(done.response.body.empty());
}

TEST_F(HttpClientTest, BodiesOverTheCapFailWhetherOrNotTheSizeIsAnnounced) {
    // The cap is 10,000 bytes. A size announced up front can be refused early, while a chunked
    // body has to be counted as it arrives. "/exact" is as large as the cap and passes, so the cap
    // is inclusive.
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
        // A body over the cap is dropped whole: 0 bytes are handed on, not the first 10,000.
        EXPECT_EQ(done.response.body.size(), c.succeeds ? c.bytes : 0u) << c.path;
    }
}

TEST_F(HttpClientTest, CompressedBodiesArriveDecoded) {
    const std::string document = R"({"data_quilo": [)" + std::string(20'000, ' ') + "]}";
    server.serve("/plain.json", document);
    server.serveEncoded("/gzip.json", gzipped(document), "gzip");
    for (const char* path : {"/plain.json", "/gzip.json"}) {
        const Completion done = fetch(get(server.url(path)));
        EXPECT_TRUE(done.response.succeeded) << path;
        EXPECT_EQ(text(done.response), document) << path;
        // The request offers gzip for the plain document too; whether to compress is up to the
        // server, and the caller gets the same text either way.
        const std::string offered = server.lastRequestHeader("Accept-Encoding");
        EXPECT_NE(offered.find("gzip"), std::string::npos) << offered;
    }
}

// A few kilobytes that inflate to megabytes end at the cap like an endless body: the
// transfer fails and nothing of the body is handed on.
TEST_F(HttpClientTest, CompressionBombStopsAtTheCapAsAFailure) {
    const std::string bomb = gzipped(std::string(20'000'000, '{'));
    // Makes sure that what goes over the wire is well below the cap of 1,000,000, so that only the
    // decoded size, 20,000,000, can exceed it.
    ASSERT_LT(bomb.size(), 100'000u);
    server.serveEncoded("/bomb.json", bomb, "gzip");
    HttpRequest request = get(server.url("/bomb.json"));
    request.maxBodyBytes = 1'000'000;
    const Completion done = fetch(std::move(request));
    EXPECT_EQ(done.calls, 1);
    EXPECT_FALSE(done.response.succeeded);
    EXPECT_TRUE(done.response.body.empty());
    EXPECT_NE(done.response.error.find("larger than 1000000"), std::string::npos) << done.response.error;
}

TEST_F(HttpClientTest, ValidatorsComeBackAndMakeTheNextRequestConditional) {
    const std::string etag = "\"5f3e-1a2b\"";
    const std::string date = "Tue, 22 Dec 2026 10:00:00 GMT";
    server.serveVersioned("/doc.json", R"({"v":1})", etag, date);
    server.serveRedirect("/moved.json", server.url("/doc.json"));

    const Completion first = fetch(get(server.url("/moved.json")));
    EXPECT_TRUE(first.response.succeeded);
    EXPECT_FALSE(first.response.notModified);
    EXPECT_EQ(first.response.validators, (engine::HttpValidators{etag, date})) << "those of the redirect's target";
    // The first request holds no validators, so it must go out unconditional.
    EXPECT_EQ(server.lastRequestHeader("If-None-Match"), "");

    // The "changed ETag" case holds a date that still matches: the differing ETag outweighs it and
    // the document is sent again.
    const struct {
        const char* name;
        engine::HttpValidators held;
        bool current;
    } cases[] = {
        {"same ETag", {etag, date}, true},
        {"date only", {"", date}, true},
        {"changed ETag", {"\"old\"", date}, false},
        {"older date", {"", "Mon, 21 Dec 2026 10:00:00 GMT"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest request = get(server.url("/doc.json"));
        request.validators = c.held;
        const Completion done = fetch(std::move(request));
        // The held values are sent unchanged; one that is empty reads back from the server as an
        // empty header.
        EXPECT_EQ(server.lastRequestHeader("If-None-Match"), c.held.etag);
        EXPECT_EQ(server.lastRequestHeader("If-Modified-Since"), c.held.lastModified);
        EXPECT_EQ(done.response.notModified, c.current);
        // An unchanged document is neither a success nor an error: succeeded is false, the body
        // and the error are empty, and only notModified tells. A caller has to look at that flag
        // before it takes the request for failed.
        EXPECT_EQ(done.response.succeeded, !c.current);
        EXPECT_EQ(done.response.statusCode, c.current ? 304 : 200);
        EXPECT_EQ(text(done.response), c.current ? "" : R"({"v":1})");
        EXPECT_TRUE(done.response.error.empty()) << done.response.error;
    }
}

// A 304 answers a conditional request. This one held nothing it could fall back on, so the status
// is passed on but notModified stays false.
TEST_F(HttpClientTest, NotModifiedWithoutValidatorsIsAFailure) {
    server.serve("/odd.json", "", 304);
    const Completion done = fetch(get(server.url("/odd.json")));
    EXPECT_FALSE(done.response.succeeded);
    EXPECT_FALSE(done.response.notModified);
    EXPECT_EQ(done.response.statusCode, 304);
}

TEST_F(HttpClientTest, ValidatorsThatWouldBreakTheRequestAreNotSent) {
    server.serve("/doc.json", "{}");
    HttpRequest request = get(server.url("/doc.json"));
    // The ETag holds a full line break and the date a bare newline; written out as they are, each
    // would start a new header line. Such values are left out altogether and the request goes
    // ahead unconditional.
    request.validators = {"\"a\"\r\nX-Injected: 1", "Tue, 22 Dec 2026\n10:00:00 GMT"};
    const Completion done = fetch(std::move(request));
    EXPECT_TRUE(done.response.succeeded);
    EXPECT_EQ(server.lastRequestHeader("X-Injected"), "");
    EXPECT_EQ(server.lastRequestHeader("If-None-Match"), "");
    EXPECT_EQ(server.lastRequestHeader("If-Modified-Since"), "");
}

// A server that stops sending fails within the low-speed window plus a margin, long before
// the total timeout; one that keeps sending, however slowly, is waited for. One server per
// case, so a stalled handler never overlaps the next case.
struct SlowServerCase {
    const char* name;
    std::function<void(LoopbackServer&)> serve;
    bool succeeds;
    // Keeps the "moving" case honest: it has to last at least as long as the low-speed window, or
    // its success would prove nothing. The failing cases have no lower bound.
    double minSeconds;
    double maxSeconds;
};

// Four times the low-speed limit, for longer than its window.
constexpr size_t kMovingChunk = static_cast<size_t>(engine::kStallBytesPerSecond);
// One chunk every 250 ms makes four a second, kept up for two seconds longer than the window. With
// a limit of 1000 bytes a second and a window of 10 seconds, say, that would be 1000 * 4 * 12 =
// 48,000 bytes.
constexpr size_t kMovingBytes = kMovingChunk * 4 * static_cast<size_t>(engine::kStallSeconds + 2);
// The margin of 2.5 seconds leaves room for connecting, for noticing the stall and for the frame
// that delivers the result.
constexpr double kStallBound = static_cast<double>(engine::kStallSeconds) + 2.5;

class SlowServerTest : public HttpClientTest, public ::testing::WithParamInterface<SlowServerCase> {};

TEST_P(SlowServerTest, StalledTransfersFailWithinSecondsWhileSlowOnesComplete) {
    const SlowServerCase& c = GetParam();
    c.serve(server);
    const auto start = std::chrono::steady_clock::now();
    // Forty seconds outlast the 20 allowed to the "moving" case, but end before the 60 for which
    // the "silent" server holds back. If the stall went unnoticed, the checks would fail rather
    // than wait for the server.
    const Completion done = fetch(get(server.url("/doc")), 40s);
    const double seconds = secondsSince(start);
    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(done.response.succeeded, c.succeeds) << done.response.error;
    EXPECT_EQ(done.response.body.size(), c.succeeds ? kMovingBytes : 0u);
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LT(seconds, c.maxSeconds);
}

// "silent" sends nothing for a minute, "drip" one byte a second, and "moving" stays above the
// limit until its body is complete. The last argument makes the case names part of the test names,
// which therefore may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Transfers, SlowServerTest,
    ::testing::Values(
        SlowServerCase{"silent", [](LoopbackServer& s) { s.serveSlow("/doc", 60s); }, false, 0.0, kStallBound},
        SlowServerCase{"drip", [](LoopbackServer& s) { s.serveDrip("/doc", 1, 1000ms, 60); }, false, 0.0, kStallBound},
        SlowServerCase{"moving",
                       [](LoopbackServer& s) { s.serveDrip("/doc", kMovingChunk, 250ms, kMovingBytes); }, true,
                       static_cast<double>(engine::kStallSeconds), 20.0}),
    [](const ::testing::TestParamInfo<SlowServerCase>& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, EndlessBodyAndRedirectLoopFail) {
    server.serveEndless("/endless");
    // The target is given as a path without a host, so the client has to resolve it against the
    // address it asked for.
    server.serveRedirect("/loop", "/loop");
    HttpRequest endless = get(server.url("/endless"));
    // This body has no end of its own; the cap is what stops it, and the 2,000,000 bytes already
    // read are not handed on.
    endless.maxBodyBytes = 2'000'000;
    const Completion cut = fetch(std::move(endless));
    EXPECT_FALSE(cut.response.succeeded);
    EXPECT_TRUE(cut.response.body.empty());
    const Completion looped = fetch(get(server.url("/loop")));
    EXPECT_FALSE(looped.response.succeeded);
    EXPECT_LE(server.requestCount("/loop"), 6) << "the first request and at most five redirects";
}

TEST_F(HttpClientTest, FileUrlsAreReadOnlyWhenAllowed) {
    vornik::test::TempDirectory dir;
    std::ofstream(dir / "demo.json") << R"({"data":[]})";
    // The folder's path starts with a slash, so the address has three slashes in a row and names
    // no host.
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
    // No server is involved, yet a file that was read reports 200, so callers can treat both kinds
    // of address alike.
    EXPECT_EQ(read.response.statusCode, 200);
    EXPECT_EQ(text(read.response), R"({"data":[]})");

    HttpRequest missing = get("file://" + (dir / "missing.json"));
    missing.allowFileScheme = true;
    EXPECT_FALSE(fetch(std::move(missing)).response.succeeded);
}

// A file:// address is read from the disk as the address names it: on this machine only,
// escapes decoded, within the body limit.
TEST_F(HttpClientTest, FileUrlsNameAFileOnThisMachine) {
    vornik::test::TempDirectory dir;
    // The name holds a space and a percent sign, which an address has to write as %20 and %25; a
    // reader that did not decode them would find no such file.
    std::ofstream(dir / "a demo%.json") << "twelve bytes";
    const std::string folder = dir.path();
    // The host may be absent or "localhost" in either case, and what follows "?" or "#" is not
    // part of the file's name. The file holds 12 bytes, so a limit of 12 reads it and one of 11
    // does not. "%00" would put a zero byte into the name and is refused.
    const struct {
        std::string url;
        size_t maxBodyBytes;
        bool read;
    } cases[] = {
        {"file://" + folder + "/a%20demo%25.json", 64, true},
        {"file://LocalHost" + folder + "/a%20demo%25.json?v=2#top", 64, true},
        {"file://" + folder + "/a%20demo%25.json", 12, true},
        {"file://" + folder + "/a%20demo%25.json", 11, false},  // over the body limit
        {"file://example.com" + folder + "/a%20demo%25.json", 64, false},
        {"file://" + folder + "/a%20demo%2", 64, false},  // an escape cut short
        {"file://" + folder + "/a%00.json", 64, false},
        {"file://" + folder, 64, false},  // a folder
        {"file://" + folder + "/missing.json", 64, false},
    };
    for (const auto& c : cases) {
        HttpRequest request = get(c.url);
        request.allowFileScheme = true;
        request.maxBodyBytes = c.maxBodyBytes;
        const Completion done = fetch(std::move(request));
        EXPECT_EQ(done.calls, 1) << c.url;
        EXPECT_EQ(done.response.succeeded, c.read) << c.url;
        EXPECT_EQ(text(done.response), c.read ? "twelve bytes" : "") << c.url;
        // Each refusal comes with an error text, and a successful read with none.
        EXPECT_EQ(done.response.error.empty(), c.read) << c.url;
    }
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
    // The permission covers the address the request starts with, not one that a server sends back.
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
    // Every worker busy with a slow transfer, and one request waiting for a worker.
    server.serveSlow("/slow", 10s);
    server.serve("/queued", "never fetched");
    constexpr size_t kRequests = HttpClient::kWorkers + 1;
    std::vector<int> calls(kRequests, 0);
    // Starts out true so that the false expected at the end can only have come from a completion.
    std::vector<bool> succeeded(kRequests, true);
    for (size_t i = 0; i < kRequests; ++i) {
        HttpRequest request = get(server.url(i < HttpClient::kWorkers ? "/slow" : "/queued"));
        request.callback = [&calls, &succeeded, i](const HttpResponse& response) {
            ++calls[i];
            succeeded[i] = response.succeeded;
        };
        HttpClient::getInstance()->send(std::move(request));
    }
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Waits until each worker's request has reached the server. Shutting down earlier could find
    // transfers that had not begun, and the test would not show that running ones are cut off.
    while (server.requestCount("/slow") < static_cast<int>(HttpClient::kWorkers) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    const auto start = std::chrono::steady_clock::now();
    // The server would take ten seconds to answer, so returning within three means the transfers
    // were broken off.
    HttpClient::destroyInstance();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s) << "the running transfers are aborted";
    // Shutting down does not run the callbacks by itself here: they come with the next frames,
    // when the client is already gone. The vectors they refer to are still alive at this point.
    runFrames(3);
    EXPECT_EQ(calls, std::vector<int>(kRequests, 1));
    EXPECT_EQ(succeeded, std::vector<bool>(kRequests, false));
    // The waiting request is failed without ever being started.
    EXPECT_EQ(server.requestCount("/queued"), 0);
}

TEST_F(HttpClientTest, ADrippingDownloadDoesNotHoldUpTheNextOne) {
    // 64 bytes every quarter second: 256 bytes a second, for far longer than the test runs.
    server.serveDrip("/dripping.png", 64, 250ms, 64 * 4 * 60);
    server.serve("/next.png", "next picture");
    // Shared: the dripping one completes when the client is shut down, after the test.
    auto finished = std::make_shared<std::vector<std::string>>();
    // The callback holds its own share of the list and a copy of the path pointer, which stays
    // valid because the paths are literals.
    const auto send = [&](const char* path) {
        HttpRequest request = get(server.url(path));
        request.callback = [finished, path](const HttpResponse&) { finished->emplace_back(path); };
        HttpClient::getInstance()->send(std::move(request));
    };
    // One deadline for both waits below. The dripping body needs about a minute, 15,360 bytes at
    // 256 a second, so it cannot finish within these 20 seconds.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // The second picture is asked for once the first is dripping, so that it meets a busy worker.
    send("/dripping.png");
    while (server.requestCount("/dripping.png") == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    send("/next.png");
    // Ends with the first completion, whichever it is. If the second download had to queue behind
    // the first, the list would still be empty at the deadline.
    while (finished->empty() && std::chrono::steady_clock::now() < deadline) {
        runFrames(1);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(*finished, std::vector<std::string>{"/next.png"}) << "the second picture waited for the first";
    EXPECT_EQ(server.requestCount("/dripping.png"), 1);
}

}  // namespace
