/*
 * Turns the command line into one run over a content document: options fill an Options, the
 * document and the optional art description are read and parsed, and the schema, rule and asset
 * checks append to one Problems list. place() then turns JSON pointers into lines and columns, for
 * which it needs the text kept beside each tree. The sorted list is printed as text or JSON and,
 * on request, handed to the drawing. Whatever stops the run early returns its exit status at once;
 * otherwise the status depends on whether the list is empty.
 */
#include "ContentCheckerCli.h"

#include "AssetCheck.h"
#include "ContentChecker.h"
#include "ContentDrawing.h"
#include "SchemaCheck.h"
#include "game/content/JsonDocument.h"

#include <CLI/CLI.hpp>
#include <SDL_ttf.h>
#include <fmt/format.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>

using namespace game;

namespace vornik::tools {
namespace {

namespace fs = std::filesystem;
using rapidjson::Value;

// An empty string means the option was not given; the code below tests for that instead of keeping
// separate flags.
struct Options {
    std::string document;
    std::string assets;
    std::string lang;
    std::string art;
    std::string draw;
    std::string format = "text";
};

// A JSON file read whole: its text, its tree and where each value stands.
struct JsonFile {
    std::string path;
    // Must stay as read: the tree is parsed from a copy, and the places of problems are byte
    // offsets into this text.
    std::string text;
    rapidjson::Document tree;
};

// Binary mode keeps the bytes as they stand on disk, so offsets match the file. An empty file
// counts as read and is left for the parser to refuse.
bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream whole;
    whole << in.rdbuf();
    text = whole.str();
    return !in.bad();
}

// The root's JSON pointer is the empty string, which would leave a blank field in a text line. The
// JSON output keeps it empty.
std::string shownPointer(const std::string& pointer) { return pointer.empty() ? "(document)" : pointer; }

// Call this just for a document without problems: the stage ids and section arrays are read
// without testing that they exist or have the right type.
std::string summaryOf(const Value& document, const Options& options, int pictures) {
    // Gives 0 for a kind that is missing or not an array, which makes it the test to run before
    // indexing the document by that kind.
    auto records = [&](const char* kind) {
        const auto it = document.FindMember(kind);
        return it != document.MemberEnd() && it->value.IsArray() ? it->value.Size() : 0u;
    };
    // Indexes the document directly, so callers ask records() first and use 0 when there are none.
    auto sections = [&](const char* kind) {
        rapidjson::SizeType count = 0;
        for (const auto& stage : document[kind].GetArray()) {
            const auto it = stage.FindMember("section");
            if (it != stage.MemberEnd() && it->value.IsArray()) count += it->value.Size();
        }
        return count;
    };
    // Sets, because one stage may have records of several kinds and should count once. Story
    // stages are the ids without a puzzle or date: ids {1, 2, 3} with playable {1, 2} give one
    // story stage, even if stage 1 has a story record too.
    std::set<int> playable, ids;
    for (const char* kind : {ContentChecker::kRiddles, ContentChecker::kWords, ContentChecker::kDates, ContentChecker::kStories}) {
        if (records(kind) == 0) continue;
        for (const auto& record : document[kind].GetArray()) {
            const int id = record["stageId"].GetInt();
            ids.insert(id);
            if (std::string(kind) != ContentChecker::kStories) playable.insert(id);
        }
    }
    const std::string pictureText = options.assets.empty() ? "pictures not checked (no --assets)"
                                                           : fmt::format("{} pictures checked", pictures);
    return fmt::format("{}: {} stages: {} picture riddles ({} sections), {} word puzzles, {} dates ({} questions), {} story "
                       "stages; {}",
                       options.document, ids.size(), records(ContentChecker::kRiddles),
                       records(ContentChecker::kRiddles) ? sections(ContentChecker::kRiddles) : 0, records(ContentChecker::kWords),
                       records(ContentChecker::kDates), records(ContentChecker::kDates) ? sections(ContentChecker::kDates) : 0,
                       ids.size() - playable.size(), pictureText);
}

void printText(const std::vector<PlacedProblem>& problems, std::ostream& out) {
    for (const auto& [problem, file, position] : problems) {
        out << fmt::format("{}:{}:{}: {}: {}: {}\n", file, position.line, position.column,
                           problem.severity == Severity::Error ? "error" : "warning", shownPointer(problem.pointer), problem.message);
    }
}

// An empty list still prints an empty array, so a reader of the output gets valid JSON from a
// clean document as well.
void printJson(const std::vector<PlacedProblem>& problems, std::ostream& out) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const auto& [problem, file, position] : problems) {
        writer.StartObject();
        writer.Key("file");
        writer.String(file.c_str());
        writer.Key("line");
        writer.Int(position.line);
        writer.Key("column");
        writer.Int(position.column);
        writer.Key("severity");
        writer.String(problem.severity == Severity::Error ? "error" : "warning");
        writer.Key("pointer");
        writer.String(problem.pointer.c_str());
        writer.Key("message");
        writer.String(problem.message.c_str());
        writer.EndObject();
    }
    writer.EndArray();
    out << buffer.GetString() << "\n";
}

// Reads the file the way the game would take it. A document the game refuses whole (too large,
// nested too deep) is one problem; a syntax error stops reading. Both end the check.
std::optional<int> parse(JsonFile& file, const Options& options, std::ostream& out) {
    // Reports a problem that ends the check: a list of one, printed in the chosen format under
    // this file's own path, with the line and column worked out from the byte offset. It serves
    // the document and the art description alike.
    auto stop = [&](std::size_t offset, std::string message, int status) {
        const std::vector<PlacedProblem> placed{{error("", std::move(message)), file.path, LineIndex(file.text).position(offset)}};
        options.format == "json" ? printJson(placed, out) : printText(placed, out);
        return status;
    };
    // The size comes first, before the text is scanned for depth or built into a tree.
    if (file.text.size() > JsonDocument::kMaxBytes) {
        return stop(0, fmt::format("the file is {} bytes, over the game's limit of {}: the game ignores it whole", file.text.size(),
                                   JsonDocument::kMaxBytes),
                    kExitProblems);
    }
    // Depth is counted on the raw text, before any tree exists. A count beyond kDeepest is shown
    // as "more than" kDeepest, as the exact figure is not claimed there.
    if (const int depth = DocumentLocations(file.text).depth(); depth > JsonDocument::kMaxDepth) {
        return stop(0, fmt::format("arrays and objects nest {}{} levels deep, over the game's limit of {}: the game ignores it whole",
                                   depth > DocumentLocations::kDeepest ? "more than " : "", std::min(depth, DocumentLocations::kDeepest),
                                   JsonDocument::kMaxDepth),
                    kExitProblems);
    }
    // The iterative parser keeps its state on a heap stack instead of recursing, so nesting does
    // not use up the call stack.
    file.tree.Parse<rapidjson::kParseIterativeFlag>(file.text.c_str(), file.text.size());
    if (!file.tree.HasParseError()) return std::nullopt;
    // Without a tree no check can run, hence the "cannot check" status, where the two limits above
    // count as problems of the document.
    return stop(file.tree.GetErrorOffset(),
                fmt::format("syntax error: {}", rapidjson::GetParseError_En(file.tree.GetParseError())), kExitCannotCheck);
}

// The document's problems in document order, then those of the other files by place.
std::vector<PlacedProblem> place(const Problems& problems, const JsonFile& document, const JsonFile* art) {
    const DocumentLocations documentPlaces(document.text);
    std::optional<DocumentLocations> artPlaces;
    if (art != nullptr) artPlaces.emplace(art->text);
    // Group 0 is the document, 1 the art description, 2 any other file. The offset orders groups 0
    // and 1; group 2 leaves it at 0 and is ordered by line and column.
    struct Sorted {
        PlacedProblem placed;
        int group;
        std::size_t offset;
    };
    std::vector<Sorted> sorted;
    for (const Problem& problem : problems) {
        // An empty file name stands for the document itself.
        if (problem.file.empty()) {
            const std::size_t offset = documentPlaces.offset(problem.pointer, problem.atKey);
            sorted.push_back({{problem, document.path, documentPlaces.lines().position(offset)}, 0, offset});
        } else if (art != nullptr && problem.file == art->path) {
            // The names match because check() passes this same art path to ContentChecker as the
            // file to put on its problems.
            const std::size_t offset = artPlaces->offset(problem.pointer, problem.atKey);
            sorted.push_back({{problem, art->path, artPlaces->lines().position(offset)}, 1, offset});
        } else {
            // No text is at hand for these files, so the position the problem brought along is
            // used.
            sorted.push_back({{problem, problem.file, problem.position}, 2, 0});
        }
    }
    // Stable, so problems at the same offset keep the order in which the checks found them. In
    // group 2 the pair compares line before column: 3:9 comes before 10:1.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
        if (a.group != b.group) return a.group < b.group;
        if (a.placed.file != b.placed.file) return a.placed.file < b.placed.file;
        if (a.group < 2) return a.offset < b.offset;
        return std::pair(a.placed.position.line, a.placed.position.column) < std::pair(b.placed.position.line, b.placed.position.column);
    });
    std::vector<PlacedProblem> placed;
    for (auto& entry : sorted) placed.push_back(std::move(entry.placed));
    return placed;
}

// Prefers the font of the asset root. The test for an empty option keeps a "fonts" folder in the
// working directory from being picked up, and the error_code overload makes an unreadable path
// count as absent instead of throwing.
std::string drawingFont(const Options& options) {
    std::error_code ignored;
    const fs::path staged = fs::path(options.assets) / "fonts" / "ipag.ttf";
    if (!options.assets.empty() && fs::exists(staged, ignored)) return staged.string();
    return VORNIK_DEFAULT_FONT;
}

int check(const Options& options, std::ostream& out, std::ostream& err) {
    JsonFile document{options.document, {}, {}};
    if (!readFile(document.path, document.text)) {
        err << "content_checker: cannot read " << document.path << "\n";
        return kExitCannotCheck;
    }
    if (const auto stopped = parse(document, options, out)) return *stopped;

    // Without --art the tree stays null and is not used: the calls below pass a null pointer
    // instead.
    JsonFile art{options.art, {}, {}};
    if (!options.art.empty()) {
        if (!readFile(art.path, art.text)) {
            err << "content_checker: cannot read " << art.path << "\n";
            return kExitCannotCheck;
        }
        if (const auto stopped = parse(art, options, out)) return *stopped;
    }

    std::optional<AssetCheck> assets;
    if (!options.assets.empty()) {
        std::error_code ignored;
        if (!fs::is_directory(options.assets, ignored)) {
            err << "content_checker: --assets " << options.assets << " is not a folder\n";
            return kExitCannotCheck;
        }
        // A language given by --lang is taken as it is, so the list can be empty only when the
        // folder was searched.
        std::vector<std::string> languages = options.lang.empty() ? AssetCheck::languagesIn(options.assets)
                                                                  : std::vector<std::string>{options.lang};
        if (languages.empty()) {
            err << "content_checker: " << options.assets << "/localizable holds no strings files\n";
            return kExitCannotCheck;
        }
        assets.emplace(options.assets, std::move(languages));
    }

    // The order of the three checks is the order of problems that share a place in the output.
    Problems problems;
    SchemaCheck schema;
    schema.check(document.tree, problems);
    const Problems rules = ContentChecker::check(document.tree, options.art.empty() ? nullptr : &art.tree, art.path);
    problems.insert(problems.end(), rules.begin(), rules.end());
    // Skipped when the root is not an object, as members are looked up in it; the drawing below
    // has the same condition.
    if (assets && document.tree.IsObject()) assets->check(document.tree, problems);

    const std::vector<PlacedProblem> placed = place(problems, document, options.art.empty() ? nullptr : &art);
    // Has to follow the asset check, which is what sets the number of pictures checked.
    const std::string summary =
        problems.empty() ? summaryOf(document.tree, options, assets ? assets->picturesChecked() : 0)
                         : fmt::format("{}: {} problems", options.document, problems.size());
    // In JSON mode standard output holds nothing but the array, so the summary of a clean document
    // moves to `err`. With problems it is not printed, but the drawn page still shows it.
    if (options.format == "json") {
        printJson(placed, out);
        if (problems.empty()) err << summary << "\n";
    } else {
        printText(placed, out);
        if (problems.empty()) out << summary << "\n";
    }

    // Problems do not prevent the drawing; the page lists them beside the pictures. If the font
    // library fails to start, that is reported and drawing goes on.
    if (!options.draw.empty() && document.tree.IsObject()) {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) err << "content_checker: no text in the drawings: " << TTF_GetError() << "\n";
        ContentDrawing drawing(options.draw, assets ? &*assets : nullptr, drawingFont(options));
        // A failed drawing overrides the result of the checks, even though the problems are
        // already printed.
        if (!drawing.draw(document.tree, document.path, placed, summary, err)) return kExitCannotCheck;
    }
    // Severity plays no part: a single warning is enough for kExitProblems.
    return problems.empty() ? kExitClean : kExitProblems;
}

}  // namespace

// The parser also throws for --help, with an exit code of 0, which becomes kExitClean. Its various
// error codes are folded into kExitCannotCheck, so callers see just the three documented statuses.
int runContentChecker(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    Options options;
    CLI::App app{"Checks a Vornik content document before it is published: every problem on its own line as "
                 "DOCUMENT:LINE:COLUMN: error|warning: JSON-POINTER: message.",
                 "content_checker"};
    app.add_option("--assets", options.assets, "Staged asset root (as vornik --assets takes): check pictures and strings files");
    app.add_option("--lang", options.lang, "Check only this language's pictures and strings file (jp, en, ...)");
    app.add_option("--art", options.art, "The demo generator's art description: answer rectangles must be its drawn objects");
    app.add_option("--draw", options.draw, "Write a picture of every riddle section and word puzzle, and OUT/index.html");
    app.add_option("--format", options.format, "Problems as text lines or as one JSON array")->check(CLI::IsMember({"text", "json"}));
    app.add_option("DOCUMENT", options.document, "The content document (JSON)")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e, out, err) == 0 ? kExitClean : kExitCannotCheck;
    }
    return check(options, out, err);
}

}  // namespace vornik::tools
