// The vornik command line and script contract that tools and tests rely on.

#include <gtest/gtest.h>

#include <fstream>

#include "e2e/E2eFixture.h"

namespace e2e {
namespace {

/// Width and height from a PNG file's header (0, 0 when it is not a PNG).
std::pair<uint32_t, uint32_t> pngSize(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!in || !std::equal(signature, signature + 8, header)) return {0, 0};
    auto be32 = [&](int at) {
        return (uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) | (uint32_t(header[at + 2]) << 8) |
               uint32_t(header[at + 3]);
    };
    return {be32(16), be32(20)};
}

using ContractTest = E2eTest;

TEST_F(ContractTest, BadCommandLineExitsWithTwo) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--no-such-option"}, {"--video-ready", "maybe"}, {"--headless", "--lang"}}) {
        VornikProcess vornik(args, false);
        ASSERT_TRUE(vornik.started());
        EXPECT_EQ(vornik.finish(), 2) << args.front();
    }
    VornikProcess help({"--help"}, false);
    EXPECT_EQ(help.finish(), 0);
}

TEST_F(ContractTest, FailingCommandExitsWithThreeAndNamesItsLine) {
    VornikProcess& vornik = launch();
    run("wait 0.1");
    bool ok = true;
    vornik.send("until scene NoSuchScene 0.5", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(vornik.finish(), 3);
    EXPECT_NE(vornik.errors().find("script line 2"), std::string::npos) << vornik.errors();
}

TEST_F(ContractTest, ReachesTheTitleAndAnswersDumpShotAndSettings) {
    launch();
    run("until scene Top 20");

    const std::string dump = run("dump");
    EXPECT_EQ(dump.rfind("Scene box=0,0,640,1136 visible=1\n", 0), 0u) << dump;
    EXPECT_NE(dump.find("\n  Top box=0,0,640,1136 visible=1 name=\"main_layer\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("image=\"image/top/btn_start.png\""), std::string::npos) << dump;
    EXPECT_EQ(dump.substr(dump.size() - 4), "end\n");

    const auto shot = dir_ / "shots" / "title.png";
    run("shot " + shot.string());
    EXPECT_EQ(pngSize(shot), (std::pair<uint32_t, uint32_t>{640, 1136}));

    const std::string settings = run("settings");
    EXPECT_NE(settings.find("FirstBoot=false\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("StageStatus1-1=1\n"), std::string::npos) << settings;

    run("quit");
    EXPECT_EQ(vornik_->finish(), 0);
    // The document was fetched from the loopback server and saved as the content file.
    EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "data.json"));
    EXPECT_EQ(screens().front(), "トップ");
}

}  // namespace
}  // namespace e2e
