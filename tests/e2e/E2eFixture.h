#pragma once
// Shared set-up of end-to-end tests: a loopback server with the demo document, a fresh
// data directory, and a headless vornik talking to both.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/VornikProcess.h"
#include "support/LoopbackServer.h"

namespace e2e {

class E2eTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Starts vornik headless with the served document, the fresh data directory and the host log.
    VornikProcess& launch(const std::vector<std::string>& extraArgs = {});
    /// Sends a command that must succeed; returns its output.
    std::string run(const std::string& command, double timeoutSeconds = 60.0);
    /// The host log's lines so far.
    std::vector<std::string> hostLog() const;
    /// The names of the sendScreen calls in the host log, in order.
    std::vector<std::string> screens() const;
    /// settings output as key=value lines.
    std::string settings();

    /// The demo document's text (served as quilo/vornik_demo.json).
    static std::string demoDocument();

    std::filesystem::path dir_;
    std::unique_ptr<vornik::test::LoopbackServer> server_;
    std::unique_ptr<VornikProcess> vornik_;
};

}  // namespace e2e
