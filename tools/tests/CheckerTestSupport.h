// What the content checker's tests share: running the command in the process, the demo
// document, and the table of mistakes made in it.
#pragma once

#include "ContentCheckerCli.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vornik::tools::testing {

namespace fs = std::filesystem;

// What one call of the command left behind. The status stays -1 until run() fills it in.
struct CheckRun {
    int status = -1;
    std::string out;
    std::string err;
};

/// Runs content_checker with the arguments, and with `input` on its standard input.
inline CheckRun run(std::vector<std::string> args, const std::string& input = "") {
    // The command expects the program name in front, as main() receives it. It is inserted before
    // the pointers are collected, since an insertion can move the strings that they point into.
    args.insert(args.begin(), "content_checker");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::istringstream in(input);
    std::ostringstream out, err;
    // String streams stand in for the standard ones, so a test can feed input and compare both
    // outputs without starting a process.
    const int status = runContentChecker(static_cast<int>(argv.size()), argv.data(), in, out, err);
    return {status, out.str(), err.str()};
}

// Binary mode keeps every byte as it is on disk, so offsets and line counts hold on any platform.
// A file that cannot be opened gives an empty string, not an error.
inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A folder of this test's own, empty at the start.
inline fs::path folder() {
    // Null when no test is running, so call this only from within a test. Suite and test name
    // together make the path unique within one process.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps runs of other checkouts on the same machine apart.
    const fs::path dir = fs::path(::testing::TempDir()) / ("content_checker-" + std::to_string(getpid())) /
                         info->test_suite_name() / info->name();
    // Clears what an earlier run with the same process id may have left. A second call in the same
    // test returns the same path and empties it again, so keep the result instead of calling
    // twice.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The path is joined by the compiler from two adjacent literals, so the macro must expand to a
// string literal.
inline const std::string kDemo = VORNIK_DEMO_DIR "/document.json";
inline const std::string kAssets = VORNIK_ASSETS_DIR;

inline int lineAt(const std::string& text, std::size_t offset) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + std::ptrdiff_t(offset), '\n'));
}

// One mistake made in the demo document: the n-th (from 0) occurrence of `from` becomes `to`.
struct Mistake {
    // The rows of demoMistakes() fill these fields by position, so a new field belongs at the end
    // with a default value.
    const char* name;
    const char* from;
    const char* to;
    int occurrence;
    // Set in the rows whose expected text speaks of the pictures under image/ and image_en/.
    bool assets;
    const char* severity;
    const char* pointer;
    // A part of the message is enough, as lineNaming() searches for it within the line.
    const char* says;
    int lineShift = 0;  // the problem's line relative to the changed text's
    const char* lineOf = nullptr;  // or the line of this text, when the problem lies elsewhere
};

// The document with the mistake made, and the line the mistake starts on.
inline std::pair<std::string, int> withMistake(const Mistake& m) {
    // Read afresh on each call, so mistakes never add up.
    std::string text = readFile(kDemo);
    std::size_t at = text.find(m.from);
    // Stops as soon as nothing is found: npos + 1 wraps to 0 and would start the search again from
    // the top. Occurrence 1 of "stageId": 3, thus means the second hit.
    for (int i = 0; i < m.occurrence && at != std::string::npos; ++i) at = text.find(m.from, at + 1);
    if (at == std::string::npos) return {"", 0};
    text.replace(at, std::string(m.from).size(), m.to);
    // The text before the change is untouched, so the line is the same as in the original
    // document.
    return {text, lineAt(text, at)};
}

// The output line that names the pointer with the expected severity and text.
inline std::optional<std::string> lineNaming(const std::string& out, const std::string& severity, const std::string& pointer,
                                      const std::string& says) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // The colon and space after the pointer make it match as a whole: /data_quilo/0 does not
        // match a line about /data_quilo/0/section/0.
        if (line.find(": " + severity + ": " + pointer + ": ") != std::string::npos && line.find(says) != std::string::npos) return line;
    }
    return std::nullopt;
}


/// Mistakes an author makes in the demo document, each with the problem the checker reports.
inline const std::vector<Mistake>& demoMistakes() {
    // Built on the first call and kept until the program ends, so references to rows stay valid.
    // One change can cause several problems, and each row expects one of them: two rows turn stage
    // 30 into 31 and look for different results. The comma in "stageId": 3, keeps the search from
    // hitting 30 and, when the key is removed, goes with it.
    static const std::vector<Mistake> mistakes = {
    {"rectangle far right", "\"answer_x\": 227", "\"answer_x\": 5000", 0, true, "error", "/data_quilo/0/section/0/answer_x",
     "answer rectangle leaves the pictures image/illust/stage_02.png, image_en/illust/stage_02.png (x 5000 > width 720)"},
    {"rectangle above the top", "\"answer_y\": 109", "\"answer_y\": -300", 0, false, "error", "/data_quilo/0/section/1/answer_y",
     "-300 is below the least allowed value 0"},
    {"missing illustration", "\"illust\": \"stage_04.png\"", "\"illust\": \"stage_99.png\"", 0, true, "error",
     "/data_quilo/1/illust",
         "the pictures image/illust/stage_99.png, image_en/illust/stage_99.png do not exist"},
    {"path out of the folder", "\"illust\": \"stage_04.png\"", "\"illust\": \"../../etc/passwd\"", 0, false, "error",
     "/data_quilo/1/illust", "leaves the image folder"},
    {"address of another scheme", "\"bg\": \"date_cafe.png\"", "\"bg\": \"ftp://example.com/http.png\"", 0, false, "error",
     "/data_date/0/bg", "only http:// and https:// addresses are downloaded"},
    {"link of another scheme", "\"share_link\": \"https:", "\"share_link\": \"ftp:", 0, false, "error",
     "/status_android/share_link", "is not an http or https address"},
    {"misspelt key", "\"answer_x\": 227", "\"anwser_x\": 227", 0, false, "warning", "/data_quilo/0/section/0/anwser_x",
     "unknown key \"anwser_x\": did you mean \"answer_x\"?"},
    {"stage id of another kind", "\"stageId\": 3,", "\"stageId\": 2,", 1, false, "error", "/data_moji/0/stageId",
     "stage id 2 is also used by /data_quilo/0"},
    {"stage id twice in one kind", "\"stageId\": 4,", "\"stageId\": 2,", 1, false, "error", "/data_quilo/1/stageId",
     "also used by /data_quilo/0"},
    {"section id twice", "\"sectionId\": 2", "\"sectionId\": 1", 0, false, "error", "/data_quilo/0/section/1/sectionId",
     "section id 1 is used twice"},
    {"gap in section ids", "\"sectionId\": 3", "\"sectionId\": 4", 0, false, "error", "/data_quilo/1/section/2/sectionId",
     "4 comes after 2, so 3 is missing"},
    {"stage without story record", "\"stageId\": 3,", "\"stageId\": 31,", 1, false, "error", "/data_moji/0/stageId",
     "stage 31 has no story record"},
    {"last story is not the ending", "\"stageId\": 30", "\"stageId\": 31", 0, false, "warning", "/data/29/stageId",
     "stage 31 has no next id"},
    {"branching date without its ending", "\"stageId\": 30", "\"stageId\": 31", 0, false, "error", "/data_date/3/stageId",
     "has no stage 30", 0, "\"stageId\": 28,\n      \"charaId\""},
    {"missing stage id", "\"stageId\": 3,", "", 1, false, "error", "/data_moji/0", "missing the key \"stageId\"", -1},
    {"stage id as a string", "\"stageId\": 3,", "\"stageId\": \"3\",", 1, false, "error", "/data_moji/0/stageId",
     "a number written as a string (\"3\")"},
    {"answer as a string", "\"answer_x\": 227", "\"answer_x\": \"227\"", 0, false, "error", "/data_quilo/0/section/0/answer_x",
     "a number written as a string (\"227\")"},
    {"clear score as a string", "\"clear_score\": 4", "\"clear_score\": \"4\"", 0, false, "error", "/data_date/0/clear_score",
     "a number written as a string (\"4\")"},
    {"trap count as a string", "\"trap_count\": 3", "\"trap_count\": \"3\"", 0, false, "error", "/status_android/trap_count",
     "a number written as a string (\"3\")"},
    {"trap timings out of order", "\"avarage\": 30", "\"avarage\": 90", 0, false, "error", "/trap_android/1/avarage",
     "avarage 90 is not below the entry before it (60)"},
    {"unreachable clear", "\"clear_score\": 4", "\"clear_score\": 9", 0, false, "error", "/data_date/0/clear_score",
     "clear score 9 cannot be reached: the best choices give 6"},
    {"score out of range", "\"score1\": 2", "\"score1\": 3", 0, false, "error", "/data_date/0/section/0/score1",
     "3 is above the largest allowed value 2"},
    {"tiles cannot spell", "\"W0\": \"り\"", "\"W0\": \"ら\"", 0, false, "error", "/data_moji/0/word", "cannot spell \"りんご\"", -1},
    {"unknown character", "\"charaId\": 1", "\"charaId\": 7", 0, false, "warning", "/data_date/0/charaId",
     "no \"chara\" record has charaId 7"},
    {"empty answer rectangle", "\"answer_w\": 90", "\"answer_w\": 0", 0, false, "error", "/data_quilo/0/section/0/answer_w",
     "0 is below the least allowed value 1"},
    {"missing choice text", "\"text_answer_4\": \"同じのにする！\",", "", 0, false, "error", "/data_date/0/section/0",
     "missing the key \"text_answer_4\"", -7},
    {"story without a picture", "\"illust\": \"story_01.png\"", "\"illust\": \"\"", 0, false, "error", "/data/0/illust",
     "must not be empty"},
    {"switch out of range", "\"trap_on\": 1", "\"trap_on\": 2", 0, false, "error", "/status_android/trap_on", "2 is not one of 0, 1"},
    };
    return mistakes;
}

}  // namespace vornik::tools::testing
