/*
 * Gives a test its own scratch folder, loopback server and game process, and drives the game
 * through text commands. SetUp makes the folder and the server; a test may then change the served
 * document or configUrl_ before launch() starts the process. From there run() carries the
 * commands, and the finders, taps and settings lookups work on the text that comes back. TearDown
 * ends the process before it reads the host log, so the ad check sees the log as the game left it.
 */
#include "e2e/E2eFixture.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "support/HostLogAdCheck.h"

namespace e2e {

namespace {

// A file that cannot be opened reads as empty, so hostLog() is simply empty before the game has
// written anything.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The string arguments of a host log line {"frame":N,"kind":"call","name":"sendScreen","args":["..."]}.
std::string firstStringArgument(const std::string& line) {
    const std::string marker = "\"args\":[\"";
    // The marker takes in the opening quote, so a call with no arguments, or with a number first,
    // does not match and gives an empty string.
    const auto start = line.find(marker);
    if (start == std::string::npos) return {};
    std::string value;
    for (size_t i = start + marker.size(); i < line.size() && line[i] != '"'; ++i) {
        // Steps over the backslash and keeps the character behind it, so that a\"b is read as a"b
        // and does not end at the inner quote.
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        value += line[i];
    }
    return value;
}

/// The member's value, nullptr when the object has none (or is no object).
rapidjson::Value* findMember(rapidjson::Value& object, const char* name) {
    // The order matters: RapidJSON asserts when HasMember is asked of a non-object or [] is given
    // a name that is absent.
    return object.IsObject() && object.HasMember(name) ? &object[name] : nullptr;
}

/// Sets a member of the remote switches object to a number.
void setSwitch(rapidjson::Document& document, const char* name, int value) {
    rapidjson::Value* switches = findMember(document, "status_android");
    if (switches == nullptr || !switches->IsObject()) return;
    // Changes a switch the document already has; a missing one is not added.
    if (rapidjson::Value* member = findMember(*switches, name)) member->SetInt(value);
}

}  // namespace

void E2eTest::SetUp() {
    std::random_device random;
    // The random number keeps tests that run at the same time out of each other's folders.
    dir_ = std::filesystem::temp_directory_path() / ("vornik-e2e-" + std::to_string(random()));
    std::filesystem::create_directories(dir_ / "data");
    server_ = std::make_unique<vornik::test::LoopbackServer>();
    server_->serve("/quilo/vornik_demo.json", demoDocument());
    configUrl_ = server_->baseUrl() + "/";
}

void E2eTest::TearDown() {
    if (vornik_) vornik_->finish();
    if (vornik_) {
        const std::string broken = vornik::test::checkHostLogAds(hostLog());
        // EXPECT rather than ASSERT, because ASSERT would return here and skip the clean-up below.
        EXPECT_TRUE(broken.empty()) << "host log: " << broken;
    }
    vornik_.reset();
    server_.reset();
    std::error_code ignored;
    // The overload with an error code does not throw when a file cannot be removed, so a leftover
    // folder does not fail the test.
    std::filesystem::remove_all(dir_, ignored);
}

VornikProcess& E2eTest::launch(const std::vector<std::string>& extraArgs) {
    std::vector<std::string> args{"--assets", assetsDir(),
                                  "--data-dir", (dir_ / "data").string(),
                                  "--config-url", configUrl_,
                                  "--host-log", (dir_ / "host-log.jsonl").string(),
                                  "--lang", "jp"};
    if (headless_) args.insert(args.begin(), "--headless");
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    vornik_ = std::make_unique<VornikProcess>(args);
    // The reference is good until the next launch() or TearDown, which destroy the process object.
    return *vornik_;
}

// Needs launch() first. A failed command is recorded without ending the test, so the caller goes
// on with whatever output came back.
std::string E2eTest::run(const std::string& command, double timeoutSeconds) {
    bool ok = false;
    std::string output = vornik_->send(command, &ok, timeoutSeconds);
    if (!ok) {
        vornik_->finish(5);
        ADD_FAILURE() << "command failed: " << command << "\n" << vornik_->errors();
    }
    return output;
}

std::vector<std::string> E2eTest::hostLog() const {
    std::istringstream in(readFile(dir_ / "host-log.jsonl"));
    std::vector<std::string> lines;
    // The file is read afresh on each call, so a running game's newer lines show up in the next
    // one.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> E2eTest::screens() const {
    std::vector<std::string> names;
    for (const std::string& line : hostLog()) {
        if (line.find("\"name\":\"sendScreen\"") != std::string::npos) names.push_back(firstStringArgument(line));
    }
    return names;
}

std::string E2eTest::settings() { return run("settings"); }

std::string E2eTest::demoDocument() {
    return readFile(std::filesystem::path(assetsDir()) / "remote" / "quilo" / "vornik_demo.json");
}


std::string E2eTest::tailoredDocument(const std::function<void(rapidjson::Document&)>& edit) {
    rapidjson::Document document;
    const std::string demo = demoDocument();
    if (document.Parse(demo.c_str(), demo.size()).HasParseError() || !document.IsObject()) return {};
    for (const char* name : {"review_count", "trap_count", "interstitial_count", "qa_trap_count"}) {
        // These count results between prompts: at 3 a trap ad comes with every third result, so
        // 1000 lies beyond what a test plays.
        setSwitch(document, name, 1000);
    }
    // Runs after the switches are raised, so a test can lower one again.
    edit(document);
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    document.Accept(writer);
    return std::string(text.GetString(), text.GetSize());
}

rapidjson::Value E2eTest::stageRecord(rapidjson::Document& document, const char* list, int id, int newId) {
    rapidjson::Value copy;
    const rapidjson::Value* records = findMember(document, list);
    if (records == nullptr || !records->IsArray()) return copy;
    for (const rapidjson::Value& record : records->GetArray()) {
        if (!record.IsObject()) continue;
        const auto stageId = record.FindMember("stageId");
        if (stageId != record.MemberEnd() && stageId->value.IsInt() && stageId->value.GetInt() == id) {
            // The copy lives in the document's own allocator: it can be pushed back into that
            // document but must not outlive it.
            copy.CopyFrom(record, document.GetAllocator());
            copy["stageId"].SetInt(newId);
            break;
        }
    }
    return copy;
}

// With "data_moji" and 7, story 7 becomes stage 1 in "data", story 5 becomes stage 2, and
// "data_moji" holds just record 7, renumbered to 1.
std::string E2eTest::oneStageDocument(const char* list, int stageId) {
    return tailoredDocument([list, stageId](rapidjson::Document& document) {
        auto& allocator = document.GetAllocator();
        rapidjson::Value stories(rapidjson::kArrayType);
        // The copies are all taken before the assignments below, which throw away the arrays they
        // come from.
        stories.PushBack(stageRecord(document, "data", stageId, 1), allocator);
        stories.PushBack(stageRecord(document, "data", 5, 2), allocator);
        rapidjson::Value stages(rapidjson::kArrayType);
        stages.PushBack(stageRecord(document, list, stageId, 1), allocator);
        document["data"] = stories;
        for (const char* playList : {"data_quilo", "data_moji", "data_date"}) document[playList].SetArray();
        // Comes after the loop, which has emptied this list along with the other two.
        document[list] = stages;
    });
}

void E2eTest::serveDocument(const std::string& document) {
    server_->serve("/quilo/vornik_demo.json", document);
}

// mainClass(), findVisible() and countVisible() all come through here, so each lookup checks the
// ads as well.
std::string E2eTest::dump() {
    const std::string tree = run("dump");
    const std::string broken = vornik::test::checkDumpAds(tree);
    EXPECT_TRUE(broken.empty()) << broken << "\n" << tree;
    return tree;
}

std::string E2eTest::mainClass() {
    const std::string dump = this->dump();
    const auto lineStart = dump.find("\n  ");
    if (dump.rfind("Scene ", 0) != 0 || lineStart == std::string::npos) return {};
    // Skips the line break and the two spaces of indent: "Scene box=...\n  Top ..." gives "Top".
    const auto nameStart = lineStart + 3;
    return dump.substr(nameStart, dump.find(' ', nameStart) - nameStart);
}

bool E2eTest::findVisible(const std::string& marker, NodeBox& box) {
    const std::vector<NodeBox> boxes = visibleBoxes(dump(), marker);
    if (boxes.empty()) return false;
    // Later boxes lie in front of earlier ones, so the last match is the one a tap would reach.
    // With no match, box keeps its old value.
    box = boxes.back();
    return true;
}

int E2eTest::countVisible(const std::string& marker) {
    return static_cast<int>(visibleBoxes(dump(), marker).size());
}

bool E2eTest::tapMarker(const std::string& marker) {
    NodeBox box;
    if (!findVisible(marker, box)) return false;
    // Aims at the middle: x 100 and width 50 give 125.
    run("tap " + std::to_string(box.x + box.w / 2) + " " + std::to_string(box.y + box.h / 2));
    run("wait 0.2");
    return true;
}

// The leading space and closing quote make the whole attribute match, so a longer file name that
// merely begins the same is not tapped.
bool E2eTest::tapImage(const std::string& image) { return tapMarker(" image=\"image/" + image + "\""); }

bool E2eTest::tapText(const std::string& text) { return tapMarker(" text=\"" + text + "\""); }

void E2eTest::readOverlay() {
    // Each page takes 0.6 s of game time, 0.2 in the tap and 0.4 here. The limit of 60 pages, 36
    // s, stops an overlay that never goes away from hanging the test.
    for (int i = 0; i < 60 && tapImage("play/alpha_bg.png"); ++i) run("wait 0.4");
}

void E2eTest::waitForScene(const std::string& name) {
    run("until scene " + name);
    run("wait 1");
}

std::string E2eTest::setting(const std::string& key) {
    // The added line break lets the first key match like the others, and keeps "count" from
    // matching inside "trap_count=". For "a=1\nb=12" and key b, the match is at 4 and the value
    // starts at 7, giving "12".
    const std::string lines = "\n" + settings();
    const std::string start = "\n" + key + "=";
    const size_t at = lines.find(start);
    if (at == std::string::npos) return {};
    const size_t value = at + start.size();
    return lines.substr(value, lines.find('\n', value) - value);
}

std::vector<std::string> E2eTest::screensStartingWith(const std::vector<std::string>& prefixes) const {
    std::vector<std::string> picked;
    for (const std::string& name : screens()) {
        for (const std::string& prefix : prefixes) {
            if (name.rfind(prefix, 0) == 0) {
                picked.push_back(name);
                // A name that fits two prefixes is listed once; a screen sent twice still appears
                // twice.
                break;
            }
        }
    }
    return picked;
}

}  // namespace e2e
