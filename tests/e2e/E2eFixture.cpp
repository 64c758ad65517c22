#include "e2e/E2eFixture.h"

#include <fstream>
#include <random>
#include <sstream>

namespace e2e {

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The string arguments of a host log line {"frame":N,"kind":"call","name":"sendScreen","args":["..."]}.
std::string firstStringArgument(const std::string& line) {
    const std::string marker = "\"args\":[\"";
    const auto start = line.find(marker);
    if (start == std::string::npos) return {};
    std::string value;
    for (size_t i = start + marker.size(); i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        value += line[i];
    }
    return value;
}

}  // namespace

void E2eTest::SetUp() {
    std::random_device random;
    dir_ = std::filesystem::temp_directory_path() / ("vornik-e2e-" + std::to_string(random()));
    std::filesystem::create_directories(dir_ / "data");
    server_ = std::make_unique<vornik::test::LoopbackServer>();
    server_->serve("/quilo/vornik_demo.json", demoDocument());
}

void E2eTest::TearDown() {
    if (vornik_) vornik_->finish();
    vornik_.reset();
    server_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

VornikProcess& E2eTest::launch(const std::vector<std::string>& extraArgs) {
    std::vector<std::string> args{"--headless",
                                  "--assets", assetsDir(),
                                  "--data-dir", (dir_ / "data").string(),
                                  "--config-url", server_->baseUrl() + "/",
                                  "--host-log", (dir_ / "host-log.jsonl").string(),
                                  "--lang", "jp"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    vornik_ = std::make_unique<VornikProcess>(args);
    return *vornik_;
}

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

}  // namespace e2e
