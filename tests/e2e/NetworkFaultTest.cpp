// A content server that fails in every way a real one does: the game reaches the title
// within seconds and plays the document it saved before, byte for byte as it was.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "e2e/E2eFixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kDocumentPath = "/quilo/vornik_demo.json";

struct Fault {
    const char* name;
    std::function<void(vornik::test::LoopbackServer&)> serve;
    /// Seconds from launch to the title, at most.
    double boundSeconds;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class NetworkFaultTest : public E2eTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(NetworkFaultTest, TitleComesWithinItsBoundAndTheEarlierDocumentStays) {
    const Fault& fault = GetParam();
    const std::string earlier = demoDocument();
    std::ofstream(dir_ / "data" / "data.json", std::ios::binary) << earlier;
    if (fault.serve) {
        fault.serve(*server_);
    } else {
        const std::string closed = server_->baseUrl();
        server_.reset();  // nothing listens on the port any more
        configUrl_ = closed + "/";
    }

    const auto start = std::chrono::steady_clock::now();
    launch();
    run("until scene Top 120");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << fault.name << ": title after " << seconds << " s\n";
    RecordProperty("seconds_to_title", std::to_string(seconds));
    EXPECT_LT(seconds, fault.boundSeconds);

    run("wait 0.6");
    run("tap 320 315");
    run("until scene TextScene 5");  // the earlier document's opening story
    run("quit");
    EXPECT_EQ(vornik_->finish(), 0);
    EXPECT_EQ(readFile(dir_ / "data" / "data.json"), earlier);
    for (const auto& entry : fs::directory_iterator(dir_ / "data")) {
        EXPECT_EQ(entry.path().filename().string().rfind("data.json.", 0), std::string::npos) << entry.path();
    }
}

// The stalls end at the client's low-speed abort (4 s without 256 bytes a second), a document
// that keeps dripping above that at the document's 10 s limit; the others fail as soon as the
// answer is in.
INSTANTIATE_TEST_SUITE_P(
    Faults, NetworkFaultTest,
    ::testing::Values(
        Fault{"never answers", [](auto& s) { s.serveSlow(kDocumentPath, 120s); }, 8.0},
        Fault{"drips a byte a second", [](auto& s) { s.serveDrip(kDocumentPath, 1, 1000ms, 1000); }, 8.0},
        Fault{"drips 512 bytes a second", [](auto& s) { s.serveDrip(kDocumentPath, 128, 250ms, 512 * 60); }, 13.0},
        Fault{"endless body", [](auto& s) { s.serveEndless(kDocumentPath); }, 8.0},
        Fault{"redirect loop", [](auto& s) { s.serveRedirect(kDocumentPath, kDocumentPath); }, 5.0},
        Fault{"server error", [](auto& s) { s.serve(kDocumentPath, "trouble", 500); }, 5.0},
        Fault{"closed port", nullptr, 5.0}),
    [](const ::testing::TestParamInfo<Fault>& info) {
        std::string name;
        for (const char* c = info.param.name; *c != '\0'; ++c) {
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        }
        return name;
    });

}  // namespace
}  // namespace e2e
