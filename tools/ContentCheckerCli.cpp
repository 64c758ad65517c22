/*
 * Runs the command-line checker: parses the options, checks documents one after another and turns
 * the findings into text, JSON or SARIF plus an exit status. For each document, load reads and
 * parses it, the separate checks append to one Problems list, and place gives each entry a line
 * and column and sorts the list. Report gathers the results and keeps the highest status.
 * Positions are looked up in the same text the tree was parsed from, so JsonFile keeps both
 * together. checkText runs the checks that need no other files on text already in memory.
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

// Filled by the option parser in runContentChecker. An empty string means the option was not
// given, and the code below tests for that instead of keeping separate flags.
struct Options {
    std::vector<std::string> documents;
    /// The document being checked (one of documents).
    std::string document;
    std::string assets;
    std::string lang;
    std::string art;
    std::string draw;
    std::string format = "text";
};

// A JSON file read whole: its text as the game reads it, its tree and where each value stands.
struct JsonFile {
    // The name shown in problems. For standard input it is "<stdin>", so it can't be used to open
    // the file; load takes the real source as a separate argument.
    std::string path;
    // Set by parse from JsonDocument::readableText, not the raw bytes. Offsets found by
    // DocumentLocations count in this text, so the text and the tree must come from the same
    // parse.
    std::string text;
    rapidjson::Document tree;
};

constexpr const char* kStandardInput = "-";
constexpr const char* kStandardInputName = "<stdin>";
// Bytes that are not UTF-8 are reported one run at a time, up to this many runs.
constexpr std::size_t kInvalidRunsShown = 10;

TextPosition toPosition(JsonText::Position position) { return {position.line, position.column}; }

// Fixes the position of a problem that has no pointer to find it by. place uses `at` when it is
// set and looks up the pointer only otherwise.
Problem placedAt(Problem problem, TextPosition position) {
    problem.at = position;
    return problem;
}

// Gives "0xE3 0x81" for the bytes E3 81. The cast to unsigned char matters where char is signed:
// without it a byte above 0x7F would be formatted as a negative number.
std::string hexBytes(std::string_view bytes) {
    std::string out;
    for (const char byte : bytes) out += fmt::format("{}0x{:02X}", out.empty() ? "" : " ", static_cast<unsigned char>(byte));
    return out;
}

// What the game does with the file's bytes before it parses them, said where it happens: it
// passes over a byte-order mark, stops at a zero byte and shows U+FFFD for bytes that are not UTF-8.
Problems readingProblems(std::string_view raw) {
    // Every problem added here must go through placedAt: load and checkText dereference `at`
    // without testing it when parsing stops early.
    Problems problems;
    const std::size_t mark = JsonText::byteOrderMarkLength(raw);
    if (mark > 0) {
        problems.push_back(placedAt(warning("", "the file starts with a UTF-8 byte-order mark: the game passes over it, but "
                                                "other readers may not; save the file as UTF-8 without a byte-order mark"),
                                    {1, 1}));
    }
    std::string_view text = raw.substr(mark);
    if (const std::size_t zero = text.find('\0'); zero != std::string_view::npos) {
        problems.push_back(placedAt(warning("", "a zero byte: the game reads the document only up to here and ignores the rest"),
                                    toPosition(JsonText::positionOf(text, zero))));
        // Cut before the UTF-8 scan, so bytes behind the zero, which the game does not read, are
        // not reported as well.
        text = text.substr(0, zero);
    }
    const std::vector<std::size_t> invalid = JsonText::invalidUtf8(text);
    std::size_t runs = 0;
    // Joins neighbouring offsets into one run: invalid bytes at 4, 5 and 9 make two runs, 4 to 5
    // and 9. Here `end` is one past the last index of the run in `invalid`, and since the offsets
    // in a run are consecutive, end - i is also its length in bytes.
    for (std::size_t i = 0; i < invalid.size();) {
        std::size_t end = i + 1;
        while (end < invalid.size() && invalid[end] == invalid[end - 1] + 1) ++end;
        if (++runs <= kInvalidRunsShown) {
            // Shows at most eight bytes of a run; a longer one gets " ..." after them in the
            // message.
            const std::string_view bytes = text.substr(invalid[i], std::min<std::size_t>(end - i, 8));
            problems.push_back(placedAt(error("", fmt::format("bytes that are not UTF-8 ({}{}): save the file as UTF-8; the game "
                                                              "shows U+FFFD (\xEF\xBF\xBD) in their place",
                                                              hexBytes(bytes), end - i > 8 ? " ..." : "")),
                                        toPosition(JsonText::positionOf(text, invalid[i]))));
        }
        i = end;
    }
    if (runs > kInvalidRunsShown) {
        // Runs past the limit are counted but add no problem, so back() is the last one shown.
        // With 13 runs, the tenth problem ends with "(3 more places like this one follow)".
        problems.back().message += fmt::format(" ({} more places like this one follow)", runs - kInvalidRunsShown);
    }
    return problems;
}

// A key given twice in one object: the game reads the first one.
Problems repeatedKeys(const JsonFile& file) {
    Problems problems;
    const DocumentLocations places(file.text);
    for (const DocumentLocations::Repeat& repeat : places.repeats()) {
        // Takes the last segment of the pointer: "/data/0/stageId" gives "stageId".
        const std::string name = repeat.pointer.substr(repeat.pointer.rfind('/') + 1);
        // The message names the place of the first value, while the problem itself is placed at
        // the repeat, which is the one to remove.
        const TextPosition first = places.lines().position(repeat.first);
        problems.push_back(placedAt(warning(repeat.pointer, fmt::format("the key \"{}\" is given twice in this object (first at line "
                                                                         "{}, column {}): the game uses the first value and "
                                                                         "ignores this one",
                                                                         name, first.line, first.column)),
                                    places.lines().position(repeat.again)));
    }
    return problems;
}

// An empty file counts as read: copying nothing sets the fail bit of `whole`, not of `in`. The
// parser then reports the empty text as a syntax error.
bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream whole;
    whole << in.rdbuf();
    text = whole.str();
    return !in.bad();
}

// An empty JSON pointer means the whole document, which would leave a blank between the colons of
// a text line.
std::string shownPointer(const std::string& pointer) { return pointer.empty() ? "(document)" : pointer; }

// Call this only for a document without problems. It reads "stageId" as an integer and indexes the
// document by kind without checking types, relying on the earlier checks.
std::string summaryOf(const Value& document, const std::string& path, const Options& options, int pictures) {
    // A kind that is absent or not an array counts as 0 records.
    auto records = [&](const char* kind) {
        const auto it = document.FindMember(kind);
        return it != document.MemberEnd() && it->value.IsArray() ? it->value.Size() : 0u;
    };
    // Indexes the document directly, so the kind must be present. The callers below make sure of
    // it by testing records(kind) first.
    auto sections = [&](const char* kind) {
        rapidjson::SizeType count = 0;
        for (const auto& stage : document[kind].GetArray()) {
            const auto it = stage.FindMember("section");
            if (it != stage.MemberEnd() && it->value.IsArray()) count += it->value.Size();
        }
        return count;
    };
    // Sets, because one stage id may occur under several kinds. Story stages are the ids found
    // under no other kind: riddles 1 and 2, word puzzle 3 and stories 2 and 4 give 4 stages, 3 of
    // them playable, so 1 story stage.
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
                       path, ids.size(), records(ContentChecker::kRiddles),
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

// These words serve the JSON output and also the "level" of a SARIF result, which accepts only a
// fixed set of words including these two. Changing them would break the SARIF output.
const char* severityName(Severity severity) { return severity == Severity::Error ? "error" : "warning"; }

// Writes one array for the whole run, so it must be called once after the last document. A run
// without problems gives an empty array, which is still valid JSON.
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
        writer.String(severityName(problem.severity));
        writer.Key("pointer");
        writer.String(problem.pointer.c_str());
        writer.Key("message");
        writer.String(problem.message.c_str());
        writer.EndObject();
    }
    writer.EndArray();
    out << buffer.GetString() << "\n";
}

// SARIF 2.1.0, which CI systems read to show each problem on its line of the change.
void printSarif(const std::vector<PlacedProblem>& problems, std::ostream& out) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("$schema");
    writer.String("https://json.schemastore.org/sarif-2.1.0.json");
    writer.Key("version");
    writer.String("2.1.0");
    writer.Key("runs");
    writer.StartArray();
    writer.StartObject();
    writer.Key("tool");
    writer.StartObject();
    writer.Key("driver");
    writer.StartObject();
    writer.Key("name");
    writer.String("content_checker");
    writer.Key("version");
    writer.String(VORNIK_VERSION);
    writer.Key("informationUri");
    writer.String("https://vornik.invalid/docs/CONTENT.md");
    writer.EndObject();
    writer.EndObject();
    writer.Key("results");
    writer.StartArray();
    // All documents share the one run opened above; each result names its own file. With no
    // problems, "results" stays as an empty array.
    for (const auto& [problem, file, position] : problems) {
        writer.StartObject();
        writer.Key("level");
        writer.String(severityName(problem.severity));
        writer.Key("message");
        writer.StartObject();
        writer.Key("text");
        // The pointer is put in the message too, so it is visible in viewers that show only the
        // text. The temporary string lives until the end of this statement, long enough for the
        // writer to copy it into the buffer.
        writer.String(fmt::format("{}: {}", shownPointer(problem.pointer), problem.message).c_str());
        writer.EndObject();
        writer.Key("locations");
        writer.StartArray();
        writer.StartObject();
        writer.Key("physicalLocation");
        writer.StartObject();
        writer.Key("artifactLocation");
        writer.StartObject();
        writer.Key("uri");
        writer.String(file.c_str());
        writer.EndObject();
        writer.Key("region");
        writer.StartObject();
        writer.Key("startLine");
        writer.Int(position.line);
        writer.Key("startColumn");
        writer.Int(position.column);
        writer.EndObject();
        writer.EndObject();
        // A problem of the whole document has no pointer to name, so the logical location is left
        // out and only the physical one remains.
        if (!problem.pointer.empty()) {
            writer.Key("logicalLocations");
            writer.StartArray();
            writer.StartObject();
            writer.Key("fullyQualifiedName");
            writer.String(problem.pointer.c_str());
            writer.EndObject();
            writer.EndArray();
        }
        writer.EndObject();
        writer.EndArray();
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    writer.EndArray();
    writer.EndObject();
    out << buffer.GetString() << "\n";
}

// What a run found over all its documents; text is printed as each document is checked, the
// other formats once at the end.
struct Report {
    std::vector<PlacedProblem> problems;
    int status = kExitClean;

    // Takes its own copy of the list so that it can move the entries out. Printing has to come
    // first, because the entries are empty shells after the move.
    void add(std::vector<PlacedProblem> placed, const Options& options, std::ostream& out) {
        if (options.format == "text") printText(placed, out);
        problems.insert(problems.end(), std::make_move_iterator(placed.begin()), std::make_move_iterator(placed.end()));
    }
    // The highest status wins, so a clean document checked later can't hide the problems of an
    // earlier one.
    void finish(int documentStatus) { status = std::max(status, documentStatus); }
};

// The document's problems in document order, then those of the other files by place.
std::vector<PlacedProblem> place(const Problems& problems, const JsonFile& document, const JsonFile* art) {
    // Indexes the text once for all lookups of this call. The art index is built only when an art
    // description was given.
    const DocumentLocations documentPlaces(document.text);
    std::optional<DocumentLocations> artPlaces;
    if (art != nullptr) artPlaces.emplace(art->text);
    // The group decides the order between files: 0 is the document, 1 the art description, 2
    // everything else.
    struct Sorted {
        PlacedProblem placed;
        int group;
    };
    std::vector<Sorted> sorted;
    for (const Problem& problem : problems) {
        // An empty file name means the checked document. A position fixed by placedAt goes before
        // the pointer lookup, since problems found while reading have an empty pointer.
        if (problem.file.empty()) {
            const TextPosition position =
                problem.at ? *problem.at : documentPlaces.lines().position(documentPlaces.offset(problem.pointer, problem.atKey));
            sorted.push_back({{problem, document.path, position}, 0});
        } else if (art != nullptr && problem.file == art->path) {
            // Reached only when `art` is set, which is also when artPlaces holds a value. The
            // names match because checkDocument passes art.path to ContentChecker::check as the
            // art file's name.
            const std::size_t offset = artPlaces->offset(problem.pointer, problem.atKey);
            sorted.push_back({{problem, art->path, artPlaces->lines().position(offset)}, 1});
        } else {
            // The texts of other files are not at hand here, so the check that found the problem
            // must have set its position itself.
            sorted.push_back({{problem, problem.file, problem.position}, 2});
        }
    }
    // Stable, so problems at the same place keep the order in which the checks added them:
    // reading, repeated keys, schema, rules, then assets.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
        if (a.group != b.group) return a.group < b.group;
        if (a.placed.file != b.placed.file) return a.placed.file < b.placed.file;
        return std::pair(a.placed.position.line, a.placed.position.column) < std::pair(b.placed.position.line, b.placed.position.column);
    });
    std::vector<PlacedProblem> placed;
    for (auto& entry : sorted) placed.push_back(std::move(entry.placed));
    return placed;
}

std::string drawingFont(const Options& options) {
    std::error_code ignored;
    const fs::path staged = fs::path(options.assets) / "fonts" / "ipag.ttf";
    // The test for an empty asset root is needed because the path would then be "fonts/ipag.ttf"
    // relative to the working directory, and a font lying there by chance would be used.
    if (!options.assets.empty() && fs::exists(staged, ignored)) return staged.string();
    return VORNIK_DEFAULT_FONT;
}

// Reads a document or the art description: "-" is standard input. Says why not on err.
bool readInput(const std::string& path, std::string& text, std::istream& in, std::ostream& err) {
    // Standard input is not refused when it is empty; the parse that follows reports that.
    if (path == kStandardInput) {
        std::stringstream whole;
        whole << in.rdbuf();
        text = whole.str();
        return true;
    }
    std::error_code ignored;
    // Tested before reading, so that a folder gets a hint about the document inside it instead of
    // the plain "cannot read".
    if (fs::is_directory(path, ignored)) {
        err << "content_checker: " << path << " is a folder: give the document inside it (for example " << (fs::path(path) / "document.json").string()
            << ")\n";
        return false;
    }
    if (!readFile(path, text)) {
        err << "content_checker: cannot read " << path << "\n";
        return false;
    }
    return true;
}

// Reads the file the way the game would take it. A document the game refuses whole (too large,
// nested too deep) is one problem; a syntax error stops reading. Both end the check.
std::optional<int> parse(JsonFile& file, const std::string& raw, std::vector<PlacedProblem>& stopped) {
    // Records the one problem that ends the check and hands back the status, so each refusal below
    // is a single return.
    auto stop = [&](TextPosition position, std::string message, int status) {
        stopped.push_back({error("", std::move(message)), file.path, position});
        return status;
    };
    // Measured on the raw bytes, before any text is prepared. A file of exactly kMaxBytes passes.
    // On this return the text and tree stay empty, so the caller must not go on to the other
    // checks.
    if (raw.size() > JsonDocument::kMaxBytes) {
        return stop({}, fmt::format("the file is {} bytes, over the game's limit of {}: the game ignores it whole", raw.size(),
                                    JsonDocument::kMaxBytes),
                    kExitProblems);
    }
    file.text = JsonDocument::readableText(raw);
    // Measured before the tree is built. When the depth exceeds what DocumentLocations tells
    // apart, the message says "more than" kDeepest rather than giving a number.
    if (const int depth = DocumentLocations(file.text).depth(); depth > JsonDocument::kMaxDepth) {
        return stop({}, fmt::format("arrays and objects nest {}{} levels deep, over the game's limit of {}: the game ignores it whole",
                                    depth > DocumentLocations::kDeepest ? "more than " : "", std::min(depth, DocumentLocations::kDeepest),
                                    JsonDocument::kMaxDepth),
                    kExitProblems);
    }
    // The iterative parser keeps its state on the heap instead of recursing, so deep nesting does
    // not use up the call stack.
    file.tree.Parse<rapidjson::kParseIterativeFlag>(file.text.c_str(), file.text.size());
    if (!file.tree.HasParseError()) return std::nullopt;
    // The game's own reason, at the character that is wrong.
    const auto refusal = JsonDocument::refusalOf(raw);
    // If the game's own parser names no reason, RapidJSON's error and offset are used instead.
    // That offset counts in file.text, so the line index is built over it.
    const TextPosition position = refusal ? toPosition(refusal->position) : LineIndex(file.text).position(file.tree.GetErrorOffset());
    const std::string reason = refusal ? refusal->reason : rapidjson::GetParseError_En(file.tree.GetParseError());
    // A syntax error means the rest could not be checked, unlike the two refusals above, which are
    // complete findings and give kExitProblems.
    return stop(position, fmt::format("syntax error: {}", reason), kExitCannotCheck);
}

// Reads and parses one JSON file, reporting what reading it found; the status to stop with,
// or nothing when it parsed.
std::optional<int> load(JsonFile& file, const std::string& source, const Options& options, Problems& reading, Report& report,
                        std::istream& in, std::ostream& out, std::ostream& err) {
    std::string raw;
    if (!readInput(source, raw, in, err)) return kExitCannotCheck;
    // On success the caller gets these to merge with its other findings. They are reported here
    // only when parsing stops, so they don't appear twice.
    reading = readingProblems(raw);
    std::vector<PlacedProblem> stopped;
    const auto status = parse(file, raw, stopped);
    if (!status) return std::nullopt;
    // What reading found comes with the reason it stopped.
    std::vector<PlacedProblem> placed;
    for (const Problem& problem : reading) placed.push_back({problem, file.path, *problem.at});
    placed.insert(placed.end(), stopped.begin(), stopped.end());
    report.add(std::move(placed), options, out);
    return status;
}

// Returns nothing, with the reason on err, when there are no strings files or the wanted language
// has none. Without --lang every language found is checked.
std::optional<std::vector<std::string>> languagesToCheck(const Options& options, std::ostream& err) {
    const std::vector<std::string> available = AssetCheck::languagesIn(options.assets);
    if (available.empty()) {
        err << "content_checker: " << options.assets << "/localizable holds no strings files\n";
        return std::nullopt;
    }
    if (options.lang.empty()) return available;
    if (std::find(available.begin(), available.end(), options.lang) == available.end()) {
        err << "content_checker: --lang " << options.lang << ": no strings file for it in " << options.assets
            << "/localizable; the languages there are " << fmt::format("{}", fmt::join(available, ", ")) << "\n";
        return std::nullopt;
    }
    return std::vector<std::string>{options.lang};
}

// Checks one document and returns its status. An unreadable input, a missing asset folder or a
// failed drawing gives kExitCannotCheck.
int checkDocument(const Options& options, Report& report, std::istream& in, std::ostream& out, std::ostream& err) {
    JsonFile document{options.document == kStandardInput ? kStandardInputName : options.document, {}, {}};
    Problems reading;
    // load has already reported why it stopped, so only the status is passed on.
    if (const auto stopped = load(document, options.document, options, reading, report, in, out, err)) return *stopped;

    JsonFile art{options.art, {}, {}};
    if (!options.art.empty()) {
        Problems artReading;
        if (const auto stopped = load(art, options.art, options, artReading, report, in, out, err)) return *stopped;
    }

    // Outlives the check because the drawing below is given the same object, along with the
    // picture sizes it has stored.
    std::optional<AssetCheck> assets;
    if (!options.assets.empty()) {
        std::error_code ignored;
        if (!fs::is_directory(options.assets, ignored)) {
            err << "content_checker: --assets " << options.assets << " is not a folder\n";
            return kExitCannotCheck;
        }
        auto languages = languagesToCheck(options, err);
        if (!languages) return kExitCannotCheck;
        assets.emplace(options.assets, std::move(*languages));
    }

    // The order in which the lists are joined is kept by place for problems at the same position,
    // so moving a check changes the output.
    Problems problems = reading;
    const Problems repeats = repeatedKeys(document);
    problems.insert(problems.end(), repeats.begin(), repeats.end());
    SchemaCheck schema;
    schema.check(document.tree, problems);
    const Problems rules = ContentChecker::check(document.tree, options.art.empty() ? nullptr : &art.tree, art.path);
    problems.insert(problems.end(), rules.begin(), rules.end());
    // A document whose root is not an object is left to the schema and the rules; the asset check
    // looks up members in it.
    if (assets && document.tree.IsObject()) assets->check(document.tree, problems);

    std::vector<PlacedProblem> placed = place(problems, document, options.art.empty() ? nullptr : &art);
    // summaryOf is called only when no check objected, because it reads the document without
    // testing types. The picture count is right only after assets->check has run.
    const std::string summary =
        problems.empty() ? summaryOf(document.tree, document.path, options, assets ? assets->picturesChecked() : 0)
                         : fmt::format("{}: {} problems", document.path, problems.size());
    // Passed as a copy, since the drawing below still needs the placed problems.
    report.add(placed, options, out);
    // In the JSON and SARIF formats the summary goes to err, so that out holds nothing but one
    // parseable document.
    if (problems.empty()) (options.format == "text" ? out : err) << summary << "\n";

    if (!options.draw.empty() && document.tree.IsObject()) {
        // TTF_WasInit avoids a second start when several checks run in one process. A failed start
        // is only a message: the drawing goes on without text.
        if (TTF_WasInit() == 0 && TTF_Init() != 0) err << "content_checker: no text in the drawings: " << TTF_GetError() << "\n";
        ContentDrawing drawing(options.draw, assets ? &*assets : nullptr, drawingFont(options));
        if (!drawing.draw(document.tree, document.path, placed, summary, err)) return kExitCannotCheck;
    }
    // Warnings count here too: a document with a single warning and no error still gives
    // kExitProblems.
    return problems.empty() ? kExitClean : kExitProblems;
}

// Takes the options by value because `document` is overwritten for each document in turn.
int check(Options options, std::istream& in, std::ostream& out, std::ostream& err) {
    if (!options.draw.empty() && options.documents.size() > 1) {
        err << "content_checker: --draw draws one document; give one\n";
        return kExitCannotCheck;
    }
    // The first read uses up the stream, so a second "-" would see an empty document.
    if (std::count(options.documents.begin(), options.documents.end(), kStandardInput) > 1) {
        err << "content_checker: standard input (-) can be read only once\n";
        return kExitCannotCheck;
    }
    Report report;
    // A document that can't be checked doesn't end the loop; the ones after it are still checked
    // and reported.
    for (const std::string& document : options.documents) {
        options.document = document;
        report.finish(checkDocument(options, report, in, out, err));
    }
    // Text has no step here, because Report::add printed it as each document was checked.
    if (options.format == "json") printJson(report.problems, out);
    if (options.format == "sarif") printSarif(report.problems, out);
    return report.status;
}

}  // namespace

// Does what checkDocument does without art, assets, drawing or a summary. The result holds the
// printed lines and whether any of them is an error, so warnings alone leave the flag false.
TextCheck checkText(const std::string& name, std::string_view text) {
    const std::string raw(text);
    JsonFile document{name, {}, {}};
    Problems problems = readingProblems(raw);
    std::vector<PlacedProblem> placed;
    // A value from parse means it stopped. The status itself is not needed, since the caller gets
    // only the lines and the flag.
    if (std::vector<PlacedProblem> stopped; parse(document, raw, stopped)) {
        for (const Problem& problem : problems) placed.push_back({problem, name, *problem.at});
        placed.insert(placed.end(), stopped.begin(), stopped.end());
    } else {
        const Problems repeats = repeatedKeys(document);
        problems.insert(problems.end(), repeats.begin(), repeats.end());
        SchemaCheck().check(document.tree, problems);
        const Problems rules = ContentChecker::check(document.tree, nullptr);
        problems.insert(problems.end(), rules.begin(), rules.end());
        placed = place(problems, document, nullptr);
    }
    std::ostringstream lines;
    printText(placed, lines);
    const bool errors = std::any_of(placed.begin(), placed.end(),
                                    [](const PlacedProblem& placed) { return placed.problem.severity == Severity::Error; });
    return {lines.str(), errors};
}

int runContentChecker(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err) {
    Options options;
    CLI::App app{"Checks Vornik content documents before they are published: every problem on its own line as "
                 "DOCUMENT:LINE:COLUMN: error|warning: JSON-POINTER: message.",
                 "content_checker"};
    app.set_version_flag("--version", std::string("content_checker ") + VORNIK_VERSION);
    app.add_option("--assets", options.assets, "Staged asset root (as vornik --assets takes): check pictures and strings files");
    app.add_option("--lang", options.lang, "Check only this language's pictures and strings file (jp, en, ...)");
    app.add_option("--art", options.art, "The demo generator's art description: answer rectangles must be its drawn objects");
    app.add_option("--draw", options.draw, "Write a picture of every riddle section and word puzzle, and OUT/index.html");
    app.add_option("--format", options.format, "Problems as text lines, one JSON array, or SARIF 2.1.0 for CI systems")
        ->check(CLI::IsMember({"text", "json", "sarif"}));
    app.add_option("DOCUMENT", options.documents, "Content documents (JSON); - reads standard input")->required();
    try {
        // CLI11 throws for --help and --version as well. app.exit prints the text and returns 0
        // for those, which becomes kExitClean; a real usage error becomes kExitCannotCheck.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e, out, err) == 0 ? kExitClean : kExitCannotCheck;
    }
    return check(std::move(options), in, out, err);
}

int runContentChecker(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    // Callers without an input stream get an empty one, so the document "-" reads as empty text
    // and ends as a syntax error instead of waiting for input.
    std::istringstream none;
    return runContentChecker(argc, argv, none, out, err);
}

}  // namespace vornik::tools
