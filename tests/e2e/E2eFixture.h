#pragma once
// Shared set-up of end-to-end tests: a loopback server with the demo document, a fresh
// data directory, and a headless vornik talking to both.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "e2e/Screenshot.h"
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
    /// The demo document with no review prompt, trap ad or interstitial coming due during a
    /// test, after `edit` has changed it; an empty string when the demo cannot be parsed.
    static std::string tailoredDocument(const std::function<void(rapidjson::Document&)>& edit);
    /// A copy of the record with stageId `id` in the document's array `list`, renumbered to
    /// `newId`; a null value when there is none.
    static rapidjson::Value stageRecord(rapidjson::Document& document, const char* list, int id, int newId);
    /// The demo reduced to one playable stage: the record `stageId` of the play list `list`
    /// ("data_quilo", "data_moji" or "data_date") becomes stage 1, with its story, and the
    /// demo's story 5 follows as stage 2; the other play lists are empty.
    static std::string oneStageDocument(const char* list, int stageId);
    /// Serves the document as the remote content the game asks for.
    void serveDocument(const std::string& document);

    /// The running scene's `dump`, checked against its host overlay's rectangles
    /// (checkDumpAds); the host log is checked frame by frame when the test ends.
    std::string dump();
    /// The class of the running scene's main node ("" during a transition).
    std::string mainClass();
    /// The box of the front-most visible node whose dump line holds `marker`; false when none.
    bool findVisible(const std::string& marker, NodeBox& box);
    /// How many visible nodes have a dump line holding `marker`.
    int countVisible(const std::string& marker);
    /// Taps the centre of the front-most visible node holding `marker`, then lets 0.2 s pass.
    bool tapMarker(const std::string& marker);
    /// tapMarker for a node made from the image, named below the image folder ("moji/btn_ok.png").
    bool tapImage(const std::string& image);
    /// tapMarker for a label or button title showing exactly this text.
    bool tapText(const std::string& text);
    /// Pages through the story overlay a fresh stage lays over itself, until it is gone.
    void readOverlay();
    /// Runs frames until the running scene is of the class, then lets its entrance settle.
    void waitForScene(const std::string& name);
    /// One settings value ("" when the key was never written).
    std::string setting(const std::string& key);
    /// The sendScreen names that start with one of the prefixes, in the order they were sent.
    std::vector<std::string> screensStartingWith(const std::vector<std::string>& prefixes) const;

    /// False to launch vornik in a window (on the display the environment names).
    bool headless_ = true;
    std::filesystem::path dir_;
    std::unique_ptr<vornik::test::LoopbackServer> server_;
    /// The base address launch() hands to vornik: the loopback server unless a test serves
    /// the document from elsewhere.
    std::string configUrl_;
    std::unique_ptr<VornikProcess> vornik_;
};

}  // namespace e2e
