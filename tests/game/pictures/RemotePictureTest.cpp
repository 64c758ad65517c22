/*
 * Downloads a picture from a loopback server at an address that carries line breaks and an escape
 * byte, and reads what the failure writes to stderr. The test waits for the request to settle,
 * splits the captured log into lines and looks for the address in its escaped spelling.
 */
#include "game/pictures/RemotePicture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/platform/HttpClient.h"
#include "engine/scene/Node.h"
#include "support/GameFixture.h"
#include "support/LoopbackServer.h"

namespace game {
namespace {

using vornik::test::LoopbackServer;

class RemotePictureTest : public vornik::test::GameTest {};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The content names the picture, so its address is outside text: a line break in it must not
// end the log line and start one that reads like the game's own.
TEST_F(RemotePictureTest, LineBreaksInAPictureAddressCannotForgeLogLines) {
    LoopbackServer server;
    const std::string url = server.url("/a.png") + "\r\nHttpClient: forged\n\x1b[2Jforged too";
    // Each control character is spelled out here: the carriage return becomes a backslash and an
    // r, the escape byte the four characters \x1b. The printable [2J after it stays as it is.
    const std::string escaped = server.url("/a.png") + "\\r\\nHttpClient: forged\\n\\x1b[2Jforged too";
    engine::RefPtr<engine::Node> owner(engine::Node::create());
    bool shown = false;
    ::testing::internal::CaptureStderr();
    RemotePicture::fetch(owner.get(), url, "", [&shown](engine::Sprite*) { shown = true; });
    const bool settled = runUntil([] { return engine::HttpClient::getInstance()->pendingRequests() == 0; });
    advanceFrames(2);
    // The capture ends before the first ASSERT, which would return from the test with stderr still
    // redirected.
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(settled);
    EXPECT_FALSE(shown);
    const std::vector<std::string> lines = linesOf(log);
    ASSERT_FALSE(lines.empty()) << "the failed download is logged";
    for (const std::string& line : lines) {
        EXPECT_FALSE(line.starts_with("HttpClient: forged")) << log;
        EXPECT_FALSE(line.starts_with("forged")) << log;
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << log;
    }
    EXPECT_NE(log.find("picture download failed: " + escaped), std::string::npos) << log;
}

}  // namespace
}  // namespace game
