/*
 * Drives the content checker through run() and holds it to what a caller sees: the exit status,
 * both output streams, and the pictures and index it writes. A test usually edits a few characters
 * of the demo document, writes the result to a file and passes its path on the command line.
 * Because the edit is made at a known place, the line a problem must be reported on is worked out,
 * not written down. Machine formats and PNG files are decoded before they are compared.
 */
#include "CheckerTestSupport.h"
#include "ContentCheckerCli.h"
#include "ContentDrawing.h"

#include <SDL_image.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace vornik::tools;
using namespace vornik::tools::testing;
namespace fs = std::filesystem;

TEST(ContentCheckerCliTest, TheDemoAndItsAssetsPassWithOneSummaryLine) {
    const CheckRun result = run({"--assets", kAssets, "--art", VORNIK_DEMO_DIR "/art.json", kDemo});
    EXPECT_EQ(result.status, kExitClean) << result.out << result.err;
    // Exactly one newline means the summary stands alone: a warning printed beside it would fail
    // here even if the status stayed clean.
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1) << result.out;
    EXPECT_NE(result.out.find("30 stages: 12 picture riddles (30 sections), 6 word puzzles, 4 dates (14 questions), 8 story stages"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("pictures checked"), std::string::npos) << result.out;
}

TEST(ContentCheckerCliTest, EachMistakeIsReportedAtItsPointerAndLine) {
    const fs::path dir = folder();
    for (const Mistake& m : demoMistakes()) {
        // withMistake returns the edited text with the line of the edit. Empty text means the demo
        // does not hold the words to replace, so there is nothing to check.
        const auto [text, line] = withMistake(m);
        ASSERT_FALSE(text.empty()) << m.name << ": the demo has no " << m.from;
        const fs::path file = dir / "document.json";
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before run() reads it.
        std::ofstream(file, std::ios::binary) << text;
        std::vector<std::string> args = {file.string()};
        if (m.assets) args = {"--assets", kAssets, file.string()};
        const CheckRun result = run(args);
        EXPECT_EQ(result.status, kExitProblems) << m.name << "\n" << result.out << result.err;
        const auto found = lineNaming(result.out, m.severity, m.pointer, m.says);
        ASSERT_TRUE(found.has_value()) << m.name << ": no " << m.severity << " at " << m.pointer << " saying " << m.says << "\n"
                                       << result.out;
        const int expected = m.lineOf != nullptr ? lineAt(text, text.find(m.lineOf)) : line + m.lineShift;
        EXPECT_EQ(found->rfind(file.string() + ":" + std::to_string(expected) + ":", 0), 0u) << m.name << ": " << *found;
    }
}

TEST(ContentCheckerCliTest, ProblemsComeInDocumentOrderAndAsJson) {
    Mistake first{"", "\"answer_y\": 109", "\"answer_y\": -300", 0, false, "", "", ""};
    auto [text, firstLine] = withMistake(first);
    // A second mistake earlier in the document, made after the first.
    const std::size_t early = text.find("\"stageId\": 2,");
    // 13 is the length of the text being replaced; its comma keeps stage 20 and the like from
    // matching. The replacement holds no line break, so firstLine, worked out before this edit,
    // still fits.
    text.replace(early, 13, "\"stageId\": \"2\",");
    const fs::path file = folder() / "two.json";
    std::ofstream(file, std::ios::binary) << text;

    const CheckRun plain = run({file.string()});
    EXPECT_EQ(plain.status, kExitProblems);
    std::vector<int> lines;
    std::istringstream out(plain.out);
    // The line number follows the path and its colon, and stoi stops at the colon behind it: from
    // two.json:57:9: error it takes 57.
    for (std::string line; std::getline(out, line);) lines.push_back(std::stoi(line.substr(file.string().size() + 1)));
    ASSERT_GE(lines.size(), 2u) << plain.out;
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end())) << plain.out;
    EXPECT_NE(std::find(lines.begin(), lines.end(), lineAt(text, early)), lines.end()) << plain.out;

    const CheckRun json = run({"--format", "json", file.string()});
    EXPECT_EQ(json.status, kExitProblems);
    rapidjson::Document parsed;
    parsed.Parse(json.out.c_str());
    ASSERT_TRUE(parsed.IsArray()) << json.out;
    ASSERT_EQ(parsed.Size(), lines.size()) << json.out;
    bool sawRectangle = false;
    for (const auto& entry : parsed.GetArray()) {
        EXPECT_STREQ(entry["file"].GetString(), file.c_str());
        if (std::string(entry["pointer"].GetString()) == "/data_quilo/0/section/1/answer_y") {
            sawRectangle = true;
            EXPECT_EQ(entry["line"].GetInt(), firstLine);
            EXPECT_STREQ(entry["severity"].GetString(), "error");
        }
    }
    EXPECT_TRUE(sawRectangle) << json.out;
}

// Two failures are kept apart: a document that parses but is wrong gives kExitProblems, while one
// that cannot be parsed, or a command line that cannot be followed, gives kExitCannotCheck.
// Nesting that is too deep belongs to the first group, since its brackets do match.
TEST(ContentCheckerCliTest, ExitStatusesTellProblemsFromARunThatCannotCheck) {
    const fs::path dir = folder();
    std::ofstream(dir / "empty.json") << "{}";
    std::ofstream(dir / "broken.json") << "{\n  \"data\": [\n    {\"stageId\": 1 \"illust\": \"a.png\"}\n  ]\n}\n";

    const CheckRun empty = run({(dir / "empty.json").string()});
    EXPECT_EQ(empty.status, kExitProblems);
    EXPECT_TRUE(lineNaming(empty.out, "error", "(document)", "missing the key \"data\"").has_value()) << empty.out;

    const CheckRun broken = run({(dir / "broken.json").string()});
    EXPECT_EQ(broken.status, kExitCannotCheck);
    EXPECT_EQ(broken.out.rfind((dir / "broken.json").string() + ":3:19: error: ", 0), 0u) << broken.out;
    EXPECT_NE(broken.out.find("syntax error"), std::string::npos) << broken.out;

    // Nesting the game refuses is one problem, found without building the tree it would not build.
    std::ofstream(dir / "deep.json") << "{\"data\": " << std::string(200000, '[') << std::string(200000, ']') << "}";
    const CheckRun deep = run({(dir / "deep.json").string()});
    EXPECT_EQ(deep.status, kExitProblems);
    EXPECT_NE(deep.out.find("nest more than 512 levels deep, over the game's limit of 64"), std::string::npos) << deep.out;

    std::ofstream(dir / "deep65.json") << "{\"data\": " << std::string(64, '[') << std::string(64, ']') << "}";
    // The 64 lists sit inside the top-level object, which counts as a level: 64 + 1 = 65, the
    // first depth over the limit.
    EXPECT_NE(run({(dir / "deep65.json").string()}).out.find("nest 65 levels deep"), std::string::npos);

    EXPECT_EQ(run({(dir / "missing.json").string()}).status, kExitCannotCheck);
    EXPECT_EQ(run({"--format", "xml", kDemo}).status, kExitCannotCheck);
    EXPECT_EQ(run({"--assets", (dir / "nowhere").string(), kDemo}).status, kExitCannotCheck);
    EXPECT_EQ(run({}).status, kExitCannotCheck);
    const CheckRun help = run({"--help"});
    EXPECT_EQ(help.status, kExitClean);
    EXPECT_NE(help.out.find("--assets"), std::string::npos) << help.out;
}

TEST(ContentCheckerCliTest, ABadColourInTheArtIsReportedInTheArtFile) {
    std::string art = readFile(VORNIK_DEMO_DIR "/art.json");
    const std::size_t at = art.find("\"#66bb6a\"");
    // Old and new colour are both 9 characters with their quotes, so the offset still points at
    // the value when lineAt uses it below.
    art.replace(at, 9, "\"#zzzzzz\"");
    const fs::path file = folder() / "art.json";
    std::ofstream(file, std::ios::binary) << art;
    const CheckRun result = run({"--art", file.string(), kDemo});
    EXPECT_EQ(result.status, kExitProblems);
    const auto found = lineNaming(result.out, "error", "/riddles/stage_02.png/objects/0/color", "\"#zzzzzz\" is not a colour");
    ASSERT_TRUE(found.has_value()) << result.out;
    EXPECT_EQ(found->rfind(file.string() + ":" + std::to_string(lineAt(art, at)) + ":", 0), 0u) << *found;
}

TEST(ContentCheckerCliTest, DrawingOutlinesTheAnswerAtItsPixels) {
    const fs::path out = folder() / "drawn";
    const CheckRun result = run({"--assets", kAssets, "--draw", out.string(), kDemo});
    ASSERT_EQ(result.status, kExitClean) << result.out << result.err;

    // Stage 2, section 1: centre (227, 921), 90 x 100 pixels.
    SDL_Surface* loaded = IMG_Load((out / "stage_02_section_1.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 fixes the byte order in memory as red, green, blue, alpha, which the pixel reader
    // below relies on. The conversion makes a new surface, so the loaded one can be freed at once.
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    auto pixel = [&](int x, int y) {
        const auto* p = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch + x * 4;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> outline = {ContentDrawing::kAnswerOutline.r, ContentDrawing::kAnswerOutline.g, ContentDrawing::kAnswerOutline.b};
    // The answer spans 90 columns, 182 to 271, and 100 rows, 871 to 970. The - 1 makes the far
    // edges the last pixels inside the box, not the first ones beyond it.
    const int left = 227 - 45, right = 227 + 45 - 1, top = 921 - 50, bottom = 921 + 50 - 1;
    EXPECT_EQ(picture->w, 720);
    // The illustration's top rows are its own: the caption band lies below it.
    SDL_Surface* loadedIllustration = IMG_Load((fs::path(kAssets) / "image/illust/stage_02.png").c_str());
    ASSERT_NE(loadedIllustration, nullptr);
    SDL_Surface* illustration = SDL_ConvertSurfaceFormat(loadedIllustration, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loadedIllustration);
    // The caption adds 64 rows. With the equal pixel near the top, this shows that the band did
    // not push the answer's coordinates down.
    EXPECT_EQ(picture->h, illustration->h + 64);
    const auto* sky = static_cast<const Uint8*>(illustration->pixels) + 5 * illustration->pitch + 5 * 4;
    EXPECT_EQ(pixel(5, 5), (std::vector<int>{sky[0], sky[1], sky[2]}));
    SDL_FreeSurface(illustration);
    EXPECT_EQ(pixel(left, 921), outline);
    EXPECT_EQ(pixel(right, 921), outline);
    EXPECT_EQ(pixel(227, top), outline);
    EXPECT_EQ(pixel(227, bottom), outline);
    EXPECT_NE(pixel(left - 1, 921), outline);  // the outline starts on the answer's own edge
    EXPECT_NE(pixel(227, 921), outline);       // and leaves the answer itself to be seen
    SDL_FreeSurface(picture);

    EXPECT_TRUE(fs::exists(out / "stage_03_word.png"));
    // Dates and stories have their previews: each question, and each page.
    EXPECT_TRUE(fs::exists(out / "stage_09_date_1.png"));
    EXPECT_TRUE(fs::exists(out / "stage_01_story_3.png"));
    EXPECT_FALSE(fs::exists(out / "stage_01_story_4.png"));
    const std::string index = readFile(out / "index.html");
    EXPECT_NE(index.find("src=\"stage_02_section_1.png\""), std::string::npos);
    EXPECT_NE(index.find("src=\"stage_03_word.png\""), std::string::npos);
    EXPECT_EQ(ContentDrawing::tapSlack(720), 24);
}

TEST(ContentCheckerCliTest, TheIndexListsEachStagesProblemsBesideIt) {
    Mistake m{"", "\"answer_y\": 109", "\"answer_y\": -300", 0, false, "", "", ""};
    const fs::path dir = folder();
    std::ofstream(dir / "document.json", std::ios::binary) << withMistake(m).first;
    const CheckRun result = run({"--draw", (dir / "drawn").string(), (dir / "document.json").string()});
    EXPECT_EQ(result.status, kExitProblems);
    const std::string index = readFile(dir / "drawn" / "index.html");
    const std::size_t stage2 = index.find("<section id=\"stage-2\" class=\"problem-stage\">");
    const std::size_t stage3 = index.find("<section id=\"stage-3\" class=\"clean-stage\">");
    // The summary links the stages with problems; the stages without can be hidden.
    EXPECT_NE(index.find("Stages with problems: <a href=\"#stage-2\">2</a> </p>"), std::string::npos);
    EXPECT_NE(index.find("body:has(#only:checked) .clean-stage{display:none}"), std::string::npos);
    const std::size_t problem = index.find("/data_quilo/0/section/1/answer_y");
    ASSERT_NE(stage2, std::string::npos);
    // The pointer's first mention must fall after the opening tag of stage 2 and before that of
    // stage 3, which places it inside stage 2's section.
    EXPECT_GT(problem, stage2);
    EXPECT_LT(problem, stage3);
}

TEST(ContentCheckerCliTest, SeveralDocumentsStandardInputAndTheFormatsCIReads) {
    const fs::path dir = folder();
    const std::string demo = readFile(kDemo);
    std::ofstream(dir / "broken.json", std::ios::binary) << "{\"data\": [],}";

    // The worst status of the documents, each document's lines under its own name.
    const CheckRun both = run({kDemo, (dir / "broken.json").string()});
    // The demo alone is clean, yet the broken file decides the status, without keeping the demo's
    // summary from being printed.
    EXPECT_EQ(both.status, kExitCannotCheck);
    EXPECT_NE(both.out.find(kDemo + ": 30 stages"), std::string::npos) << both.out;
    EXPECT_NE(both.out.find((dir / "broken.json").string() + ":1:12: error: (document): syntax error: trailing comma"),
              std::string::npos)
        << both.out;

    // The second argument of run() is the text fed to standard input, which - stands for on the
    // command line.
    const CheckRun piped = run({"-"}, demo);
    EXPECT_EQ(piped.status, kExitClean) << piped.out << piped.err;
    EXPECT_EQ(piped.out.rfind("<stdin>: 30 stages", 0), 0u) << piped.out;

    // Cutting the demo just before data_quilo leaves the outer object open, so one syntax error is
    // all there is to report.
    const CheckRun sarif = run({"--format", "sarif", "-"}, demo.substr(0, demo.find("\"data_quilo\"")));
    rapidjson::Document log;
    log.Parse(sarif.out.c_str());
    ASSERT_TRUE(log.IsObject()) << sarif.out;
    EXPECT_STREQ(log["version"].GetString(), "2.1.0");
    const auto& results = log["runs"][0]["results"];
    ASSERT_EQ(results.Size(), 1u) << sarif.out;
    EXPECT_STREQ(results[0]["level"].GetString(), "error");
    const auto& region = results[0]["locations"][0]["physicalLocation"]["region"];
    // Cut off inside the top-level object: the '{' that is never closed, at 1:1.
    EXPECT_EQ(region["startLine"].GetInt(), 1);
    EXPECT_EQ(region["startColumn"].GetInt(), 1);
    EXPECT_NE(std::string(results[0]["message"]["text"].GetString()).find("this '{' is never closed"), std::string::npos);
    EXPECT_STREQ(results[0]["locations"][0]["physicalLocation"]["artifactLocation"]["uri"].GetString(), "<stdin>");

    // Arguments that cannot be checked say why in one line.
    const CheckRun folderGiven = run({dir.string()});
    EXPECT_EQ(folderGiven.status, kExitCannotCheck);
    EXPECT_NE(folderGiven.err.find(dir.string() + " is a folder: give the document inside it"), std::string::npos) << folderGiven.err;
    const CheckRun unknownLanguage = run({"--assets", kAssets, "--lang", "fr", kDemo});
    EXPECT_EQ(unknownLanguage.status, kExitCannotCheck);
    EXPECT_EQ(std::count(unknownLanguage.err.begin(), unknownLanguage.err.end(), '\n'), 1) << unknownLanguage.err;
    EXPECT_NE(unknownLanguage.err.find("the languages there are jp, en"), std::string::npos) << unknownLanguage.err;
    EXPECT_EQ(unknownLanguage.out, "");
    const CheckRun version = run({"--version"});
    EXPECT_EQ(version.status, kExitClean);
    EXPECT_EQ(version.out.rfind("content_checker ", 0), 0u) << version.out;
}

TEST(ContentCheckerCliTest, AStringsEntryWithoutItsSemicolonIsReportedWhereItEnds) {
    // The staged assets with strings files of this test's own.
    const fs::path root = folder() / "assets";
    fs::create_directories(root / "localizable");
    // Everything but the strings folder is linked. The strings files are copied because one is
    // rewritten below, and writing through a link would change the assets the other tests share.
    for (const auto& entry : fs::directory_iterator(kAssets)) {
        if (entry.path().filename() != "localizable") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(fs::path(kAssets) / "localizable")) {
        fs::copy_file(entry.path(), root / "localizable" / entry.path().filename());
    }
    const fs::path strings = root / "localizable" / "Localizable_en.strings";
    std::string text = readFile(strings);
    // The entry up to its closing quote is 21 characters long, so adding 21 to its start gives the
    // offset of the semicolon. After the erase the same offset marks where the entry ends, which
    // is column 22 counted from 1.
    const std::size_t semicolon = text.find("\"app_name\" = \"Vornik\";") + 21;
    text.erase(semicolon, 1);
    std::ofstream(strings, std::ios::binary | std::ios::trunc) << text;

    const CheckRun result = run({"--assets", root.string(), "--lang", "en", kDemo});
    EXPECT_EQ(result.status, kExitProblems);
    const std::string expected = fmt::format("{}:{}:22: error: app_name: missing ';' at the end of \"app_name\": the entry "
                                             "\"five_app_id_android\" after it is read as part of its value\n",
                                             strings.string(), lineAt(text, semicolon));
    // The whole output is compared, so the entry swallowed by the missing semicolon must not cause
    // a second report.
    EXPECT_EQ(result.out, expected);
}
