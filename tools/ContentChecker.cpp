/*
 * Checks a content document against the rules the game relies on and collects what it finds as
 * problems, each tied to a JSON pointer. ContentChecker::check runs Rules over the document and
 * then, when an art description is given, ArtRules over both. Rules first gathers the stage ids
 * into two lists that the id checks share; the remaining checks read the document directly. The
 * public helpers hold the tests for picture names and for spelling a word from letter tiles.
 * Checks skip values of the wrong type and continue, so one run can report many problems.
 */
#include "ContentChecker.h"
#include "JsonReads.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <string_view>

namespace vornik::tools {
namespace {

using rapidjson::Value;
using json::member;
using json::arrayOrEmpty;
using json::intOr;
using json::hasInt;
using json::stringOr;

// The story stages after which the game leaves the stage sequence, and the date that
// branches into them instead of opening its next id.
constexpr int kEndingToSelection = 29;
constexpr int kEndingToTitle = 30;
constexpr int kBranchingDate = 28;
// Fixes the tile keys as W0 to W13.
constexpr int kLetterKeys = 14;
// The choices of a date question are scored by the keys score1 to score4.
constexpr int kDateChoices = 4;

// Builds the JSON pointer of a record. The index counts from 0, so the third record of a list ends
// in "/2".
std::string at(const char* kind, rapidjson::SizeType index) { return fmt::format("/{}/{}", kind, index); }

// A playable or story record, by where it stands in the document.
struct Record {
    int id = 0;
    std::string pointer;
};

// Checks the content document alone. It keeps a reference, so the document must outlive it, and an
// instance serves for one run because run moves the collected problems out.
class Rules {
public:
    explicit Rules(const Value& document) : document_(document) {}

    Problems run() {
        // Must come first: the id checks read playable_ and stories_, and with both lists empty
        // they would find nothing to report.
        collectIds();
        checkPlayableIds();
        checkStoryRecords();
        checkNextIds();
        checkRiddleSections();
        checkWords();
        checkDates();
        checkPictureNames();
        checkLinks();
        checkTrapOrder();
        return std::move(problems_);
    }

private:
    void collectIds() {
        // The kinds go into one list because they share a single range of ids. The order of this
        // list also decides which record counts as the first user of an id.
        for (const char* kind : {ContentChecker::kRiddles, ContentChecker::kWords, ContentChecker::kDates}) {
            const auto& stages = arrayOrEmpty(document_, kind);
            for (rapidjson::SizeType i = 0; i < stages.Size(); ++i) {
                // The type is tested before GetInt, which RapidJSON allows on integers only. A
                // record without an integer stageId is left out and takes no part in the id
                // checks.
                if (hasInt(stages[i], "stageId")) playable_.push_back({stages[i]["stageId"].GetInt(), at(kind, i)});
            }
        }
        const auto& stories = arrayOrEmpty(document_, ContentChecker::kStories);
        for (rapidjson::SizeType i = 0; i < stories.Size(); ++i) {
            if (hasInt(stories[i], "stageId")) stories_.push_back({stories[i]["stageId"].GetInt(), at(ContentChecker::kStories, i)});
        }
    }

    // The game plays the last record of an id; the others can never be reached.
    void checkPlayableIds() {
        // Keeps the first place of each id. try_emplace leaves an existing entry alone, so an id
        // used three times gives two errors, both naming the first place.
        std::map<int, std::string> first;
        for (const auto& stage : playable_) {
            const auto [found, fresh] = first.try_emplace(stage.id, stage.pointer);
            if (!fresh) {
                problems_.push_back(error(stage.pointer + "/stageId",
                                          fmt::format("stage id {} is also used by {}: ids are shared by every kind and "
                                                      "the game plays only the last record of an id",
                                                      stage.id, found->second)));
            }
        }
    }

    // The title counts stages by the story list and stage selection lists its ids, so the
    // story ids run 1..N and every playable stage has its record (its opening pages).
    void checkStoryRecords() {
        std::map<int, std::string> first;
        for (const auto& story : stories_) {
            const auto [found, fresh] = first.try_emplace(story.id, story.pointer);
            if (!fresh) {
                problems_.push_back(error(story.pointer + "/stageId",
                                          fmt::format("the story record of stage {} is listed twice (first at {})", story.id,
                                                      found->second)));
            }
        }
        // Counts distinct ids, so duplicates do not stretch the expected range. If N distinct ids
        // include all of 1..N there can be no others, which is why looking for missing ones is
        // enough. With ids 1, 2 and 4 the count is 3 and the error names 3.
        const int count = static_cast<int>(first.size());
        for (int id = 1; id <= count; ++id) {
            if (!first.contains(id)) {
                problems_.push_back(error("/data", fmt::format("story ids are not 1..{}: {} is missing (the title counts "
                                                               "stages by the story list)",
                                                               count, id)));
            }
        }
        // The other direction is not an error: a story record may stand without a playable stage,
        // as the endings do.
        for (const auto& stage : playable_) {
            if (!first.contains(stage.id)) {
                problems_.push_back(error(stage.pointer + "/stageId", fmt::format("stage {} has no story record in \"data\"", stage.id)));
            }
        }
    }

    // True when the id can be opened at all, as a playable stage or as story pages.
    bool known(int id) const {
        auto same = [id](const Record& r) { return r.id == id; };
        return std::any_of(playable_.begin(), playable_.end(), same) || std::any_of(stories_.begin(), stories_.end(), same);
    }
    bool isPlayable(int id) const {
        return std::any_of(playable_.begin(), playable_.end(), [id](const Record& r) { return r.id == id; });
    }
    // Records without a usable stageId read as -1, which cannot match the branching date's id, the
    // one value this is called with.
    bool isDate(int id) const {
        const auto& dates = arrayOrEmpty(document_, ContentChecker::kDates);
        return std::any_of(dates.Begin(), dates.End(), [id](const Value& d) { return intOr(d, "stageId", -1) == id; });
    }

    // Finishing a stage opens the next id; an id the document lacks shows an empty story page.
    void checkNextIds() {
        // An id usually has both a playable and a story record, and this set keeps it from being
        // reported twice.
        std::set<int> reported;
        auto check = [&](const Record& record) {
            const int id = record.id;
            if (!reported.insert(id).second) return;
            // The endings need no successor, but only while they are pure story stages. If a
            // playable stage takes one of these ids, it falls under the ordinary rule below.
            if (!isPlayable(id) && (id == kEndingToSelection || id == kEndingToTitle)) return;
            // The special case needs a date record under this id. If id 28 belongs to another kind
            // of stage, it simply needs a stage 29 like its neighbours.
            if (id == kBranchingDate && isDate(id)) {
                for (int ending : {kEndingToSelection, kEndingToTitle}) {
                    if (known(ending)) continue;
                    problems_.push_back(error(record.pointer + "/stageId",
                                              fmt::format("the branching date {} leads to the story stages {} and {}, but "
                                                          "the document has no stage {}",
                                                          id, kEndingToSelection, kEndingToTitle, ending)));
                }
                return;
            }
            // The limit is tested first because id + 1 would overflow at the largest int.
            // Otherwise the next id may be of either sort: stage 12 is fine when 13 exists just as
            // a story record.
            if (id == std::numeric_limits<int>::max() || known(id + 1)) return;
            problems_.push_back(warning(record.pointer + "/stageId",
                                        fmt::format("stage {} has no next id: finishing it opens stage {}, which the document "
                                                    "lacks, so the player sees an empty story page (the game's own ending is "
                                                    "story stage {})",
                                                    id, id + 1, kEndingToTitle)));
        };
        // Playable records go first so that a problem points at the stage itself rather than at
        // its story record.
        for (const auto& record : playable_) check(record);
        for (const auto& record : stories_) check(record);
    }

    // Questions are numbered 1, 2, 3 ... : the next question after n is looked up as n + 1.
    void checkSectionIds(const Value& sections, const std::string& pointer) {
        std::map<int, rapidjson::SizeType> ids;  // id -> index of its first section
        for (rapidjson::SizeType i = 0; i < sections.Size(); ++i) {
            if (!hasInt(sections[i], "sectionId")) continue;
            const int id = sections[i]["sectionId"].GetInt();
            // A repeated id keeps its first index and is reported at the later one, so the gap
            // check below sees each id once.
            if (!ids.try_emplace(id, i).second) {
                problems_.push_back(error(fmt::format("{}/{}/sectionId", pointer, i),
                                          fmt::format("section id {} is used twice in this stage", id)));
            }
        }
        // The map yields the ids in ascending order, whatever their order in the document. For 1,
        // 2 and 5, expected is 3 when 5 arrives, so the message says that 5 comes after 2 and 3 is
        // missing.
        int expected = 1;
        for (const auto& [id, index] : ids) {
            if (id > expected) {
                problems_.push_back(error(fmt::format("{}/{}/sectionId", pointer, index),
                                          fmt::format("section ids have a gap: {} comes after {}, so {} is missing (ids run 1, 2, 3 ...)",
                                                      id, expected - 1, expected)));
            }
            // Continues from the id just seen, so one gap gives one error, however wide it is, and
            // later ids are not blamed for it.
            expected = id + 1;
        }
    }

    void checkRiddleSections() {
        const auto& stages = arrayOrEmpty(document_, ContentChecker::kRiddles);
        for (rapidjson::SizeType i = 0; i < stages.Size(); ++i) {
            checkSectionIds(arrayOrEmpty(stages[i], "section"), at(ContentChecker::kRiddles, i) + "/section");
        }
    }

    void checkWords() {
        const auto& stages = arrayOrEmpty(document_, ContentChecker::kWords);
        for (rapidjson::SizeType i = 0; i < stages.Size(); ++i) {
            const std::string word = stringOr(stages[i], "word");
            // A stage without a word is passed over here, as there is nothing to spell.
            if (!word.empty() && !ContentChecker::spells(word, ContentChecker::tiles(stages[i]))) {
                problems_.push_back(error(at(ContentChecker::kWords, i) + "/word",
                                          fmt::format("the tiles W0..W13 cannot spell \"{}\"", word)));
            }
        }
    }

    void checkDates() {
        const auto& stages = arrayOrEmpty(document_, ContentChecker::kDates);
        // Collected once before the loop, so each stage needs just a set lookup.
        std::set<int> characters;
        for (const auto& chara : arrayOrEmpty(document_, "chara").GetArray()) characters.insert(intOr(chara, "charaId", -1));
        for (rapidjson::SizeType i = 0; i < stages.Size(); ++i) {
            const Value& stage = stages[i];
            const std::string pointer = at(ContentChecker::kDates, i);
            const auto& questions = arrayOrEmpty(stage, "section");
            checkSectionIds(questions, pointer + "/section");
            // The highest total a player can reach: the best choice of each question, added up.
            // With scores 10, 30, 20, 0 and 5, 15, 0, 0 the total is 45, so a clear_score of 45
            // passes and 50 is an error.
            int best = 0;
            for (const auto& question : questions.GetArray()) {
                int top = 0;
                // A missing score counts as 0, so a question with fewer choices needs no special
                // handling.
                for (int c = 1; c <= kDateChoices; ++c) top = std::max(top, intOr(question, fmt::format("score{}", c).c_str(), 0));
                best += top;
            }
            if (hasInt(stage, "clear_score") && stage["clear_score"].GetInt() > best) {
                problems_.push_back(error(pointer + "/clear_score",
                                          fmt::format("clear score {} cannot be reached: the best choices give {}",
                                                      stage["clear_score"].GetInt(), best)));
            }
            // A warning and not an error, since what is lost is the profile text.
            if (hasInt(stage, "charaId") && !characters.contains(stage["charaId"].GetInt())) {
                problems_.push_back(warning(pointer + "/charaId",
                                            fmt::format("no \"chara\" record has charaId {}: the profile shows no text",
                                                        stage["charaId"].GetInt())));
            }
        }
    }

    // A name with "http" anywhere is downloaded; any other becomes a path below the image folder.
    void checkPictureName(const Value& object, const char* key, const std::string& pointer) {
        const Value* v = member(object, key);
        // An absent or non-string name is not judged here.
        if (v == nullptr || !v->IsString()) return;
        const std::string name = v->GetString();
        const std::string path = pointer + "/" + key;
        // Tested before the path rules because "http" anywhere makes the name an address. A
        // picture called "http_icon.png" is therefore an error, even though it would be a fine
        // file name.
        if (ContentChecker::namesAddress(name)) {
            if (name.rfind("http://", 0) != 0 && name.rfind("https://", 0) != 0) {
                problems_.push_back(error(path, fmt::format("\"{}\" is taken as an address (it contains \"http\"), but "
                                                            "only http:// and https:// addresses are downloaded",
                                                            name)));
            }
            // An address is not a path, so the folder rules below do not apply to it.
            return;
        }
        if (!ContentChecker::staysInside(name)) {
            problems_.push_back(error(path, fmt::format("\"{}\" leaves the image folder (absolute or with \"..\"): the "
                                                        "game treats it as missing",
                                                        name)));
        } else if (name.find("://") != std::string::npos) {
            problems_.push_back(error(path, fmt::format("\"{}\" is neither a picture name nor an http or https address", name)));
        }
    }

    void checkPictureNames() {
        // Checks the given keys of each record in one list. Riddles also name a picture in each
        // section, so their sections are visited as well.
        auto each = [&](const char* kind, std::initializer_list<const char*> keys) {
            const auto& records = arrayOrEmpty(document_, kind);
            for (rapidjson::SizeType i = 0; i < records.Size(); ++i) {
                for (const char* key : keys) checkPictureName(records[i], key, at(kind, i));
                // The conversion to std::string makes this a comparison of the text instead of the
                // pointers.
                if (std::string(kind) != ContentChecker::kRiddles) continue;
                const auto& sections = arrayOrEmpty(records[i], "section");
                for (rapidjson::SizeType s = 0; s < sections.Size(); ++s) {
                    checkPictureName(sections[s], "answer_image", fmt::format("{}/section/{}", at(kind, i), s));
                }
            }
        };
        each(ContentChecker::kStories, {"illust"});
        each(ContentChecker::kRiddles, {"illust"});
        each(ContentChecker::kWords, {"illust", "answerImg"});
        each(ContentChecker::kDates, {"bg"});
    }

    void checkLinks() {
        const Value* status = member(document_, "status_android");
        // The whole status record is optional here; without it there are no links to check.
        if (status == nullptr) return;
        // The schema checks the form; an address with no host is still no page to open.
        for (const char* key : {"privacy_url", "share_link"}) {
            const std::string link = stringOr(*status, key);
            const std::size_t scheme = link.find("://");
            if (scheme != std::string::npos && link.size() == scheme + 3) {
                problems_.push_back(error(fmt::format("/status_android/{}", key), fmt::format("\"{}\" names no host", link)));
            }
        }
    }

    // The game shows the trap ad after the "appear" of the first entry whose "avarage" is not
    // above the players' average: an entry whose "avarage" is not below the one before it is never chosen.
    void checkTrapOrder() {
        const auto& timings = arrayOrEmpty(document_, "trap_android");
        // Starts at 1 because each entry is compared with the one before it.
        for (rapidjson::SizeType i = 1; i < timings.Size(); ++i) {
            const Value* previous = member(timings[i - 1], "avarage");
            const Value* current = member(timings[i], "avarage");
            // A pair with a missing or non-numeric value cannot be compared and is skipped.
            if (previous == nullptr || current == nullptr || !previous->IsNumber() || !current->IsNumber()) continue;
            // Equal values count as wrong too: in 80, 60, 60 the last entry is reported, because
            // the one before it already matches whatever it would.
            if (current->GetDouble() >= previous->GetDouble()) {
                problems_.push_back(error(fmt::format("/trap_android/{}/avarage", i),
                                          fmt::format("avarage {} is not below the entry before it ({}): entries must run "
                                                      "from the highest avarage down, or this one is never used",
                                                      current->GetDouble(), previous->GetDouble())));
            }
        }
    }

    // Not owned.
    const Value& document_;
    // Riddles, words and dates in the order they were collected; duplicate ids stay in the list so
    // that they can be reported.
    std::vector<Record> playable_;
    std::vector<Record> stories_;
    Problems problems_;
};

// The art description: riddle pictures with their objects, and colours everywhere.
class ArtRules {
public:
    // Both documents are kept by reference and must outlive the object. The file name is stored to
    // label problems that lie in the art description.
    ArtRules(const Value& document, const Value& art, std::string file) : document_(document), art_(art), file_(std::move(file)) {}

    Problems run() {
        checkRiddleArt();
        // Starts at the root of the art description with an empty pointer and no key, and recurses
        // from there.
        checkColours(art_, "", "");
        return std::move(problems_);
    }

private:
    void checkRiddleArt() {
        const Value* riddles = member(art_, "riddles");
        const auto& stages = arrayOrEmpty(document_, ContentChecker::kRiddles);
        for (rapidjson::SizeType i = 0; i < stages.Size(); ++i) {
            const std::string illust = stringOr(stages[i], "illust");
            // Without a "riddles" member each riddle stage is reported, since none of them can
            // have its picture.
            const Value* picture = riddles == nullptr ? nullptr : member(*riddles, illust.c_str());
            if (picture == nullptr) {
                problems_.push_back(error(at(ContentChecker::kRiddles, i) + "/illust",
                                          fmt::format("the art description has no riddle picture \"{}\"", illust)));
                // The sections are measured against the picture, so without one there is nothing
                // to compare.
                continue;
            }
            const auto& sections = arrayOrEmpty(stages[i], "section");
            for (rapidjson::SizeType s = 0; s < sections.Size(); ++s) checkSection(sections[s], *picture, fmt::format("{}/section/{}", at(ContentChecker::kRiddles, i), s));
        }
    }

    // Checks one question's answer rectangle in two ways: it must lie within the illustration, and
    // an object must be drawn exactly there. Both can fail for the same section.
    void checkSection(const Value& section, const Value& picture, const std::string& pointer) {
        const int w = intOr(section, "answer_w", 0), h = intOr(section, "answer_h", 0);
        // Turns the centre given by the section into a top-left corner, with the same integer
        // halving the painter uses. With answer_x 200 and answer_w 100, left is 150 and the right
        // edge 250.
        const int left = intOr(section, "answer_x", 0) - w / 2, top = intOr(section, "answer_y", 0) - h / 2;
        if (w <= 0 || h <= 0) return;  // the schema reports the empty rectangle
        // Touching the border is allowed: a right edge of 640 fits a picture 640 wide. A picture
        // without a width or height reads as 0, so no rectangle fits it.
        if (left < 0 || top < 0 || left + w > intOr(picture, "width", 0) || top + h > intOr(picture, "height", 0)) {
            problems_.push_back(error(pointer + "/answer_x", "answer rectangle leaves the illustration of the art description"));
        }
        // Stricter than the painter, which compares just the corner: here position and size must
        // all agree. A missing size reads as -1 and cannot match, because w and h are positive at
        // this point.
        bool drawn = false;
        for (const auto& object : arrayOrEmpty(picture, "objects").GetArray()) {
            drawn |= intOr(object, "x", -1) == left && intOr(object, "y", -1) == top && intOr(object, "w", -1) == w &&
                     intOr(object, "h", -1) == h;
        }
        if (!drawn) problems_.push_back(error(pointer + "/answer_x", "no object of the art description is drawn at the answer rectangle"));
    }

    // Decides by key name alone which strings are meant as colours, at whatever depth they stand.
    // A string under a key outside this set is not checked, so a new colour key has to be added
    // here.
    static bool isColourKey(const std::string& key) {
        static const std::set<std::string> keys = {"color", "background", "top", "bottom", "ground", "hair", "cloth", "sky"};
        return keys.contains(key);
    }

    static bool wellFormedColour(const std::string& text) {
        // Seven characters are "#" and six digits, nine add the alpha pair. The length test also
        // ensures that text[0] exists.
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
        // The cast is needed because std::isxdigit has undefined behaviour for negative values,
        // which a plain char can hold for non-ASCII bytes.
        return std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
    }

    // Colours are "#rrggbb" or "#rrggbbaa"; the painter draws anything else in magenta.
    void checkColours(const Value& value, const std::string& key, const std::string& pointer) {
        // The value's own key arrives as a parameter, since a JSON value does not know the name it
        // is stored under.
        if (value.IsString() && isColourKey(key) && !wellFormedColour(value.GetString())) {
            Problem bad = error(pointer, fmt::format("\"{}\" is not a colour \"#rrggbb\" or \"#rrggbbaa\" (it would be drawn "
                                                     "magenta)",
                                                     value.GetString()));
            // The pointer leads into the art description and not into the content document, so the
            // problem has to name that file.
            bad.file = file_;
            problems_.push_back(std::move(bad));
        } else if (value.IsArray()) {
            // Elements inherit the key of their array. That is how the two colours in "sky" are
            // checked, with pointers ending in "/sky/0" and "/sky/1".
            for (rapidjson::SizeType i = 0; i < value.Size(); ++i) checkColours(value[i], key, fmt::format("{}/{}", pointer, i));
        } else if (value.IsObject()) {
            for (const auto& field : value.GetObject()) {
                const std::string name(field.name.GetString(), field.name.GetStringLength());
                // The member name is escaped because a "/" inside it would otherwise read as
                // another step of the pointer.
                checkColours(field.value, name, pointer + "/" + DocumentLocations::escape(name));
            }
        }
    }

    const Value& document_;
    const Value& art_;
    std::string file_;
    Problems problems_;
};

}  // namespace

bool ContentChecker::staysInside(const std::string& name) {
    // A leading slash of either kind makes the path absolute.
    if (!name.empty() && (name.front() == '/' || name.front() == '\\')) return false;
    // Walks the parts between slashes and compares each as a whole, so "a/../b" is refused at its
    // second part while "a..b" passes. The bound is <= so that an empty last part is handled as
    // well; an empty name makes one pass and is accepted.
    for (std::size_t start = 0; start <= name.size();) {
        // find_first_of gives npos for the last part, and min turns that into the end of the name.
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// Looks for lower-case "http" at any position; whether a proper scheme stands in front is for the
// caller to test.
bool ContentChecker::namesAddress(const std::string& name) { return name.find("http") != std::string::npos; }

std::vector<std::string> ContentChecker::tiles(const Value& stage) {
    std::vector<std::string> out;
    // Adds an entry for each key, even one the stage lacks, so that position i in the list stays
    // tile W followed by i. The indexes returned by spelling rely on this.
    for (int i = 0; i < kLetterKeys; ++i) out.push_back(stringOr(stage, fmt::format("W{}", i).c_str()));
    return out;
}

namespace {

// Spells the rest of the word from the tiles not used yet, each at most once.
bool spellFrom(std::string_view word, const std::vector<std::string>& tiles, std::vector<bool>& used,
               std::vector<std::size_t>& order) {
    // Nothing is left to spell, so the tiles in order make up the whole word.
    if (word.empty()) return true;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const std::string& tile = tiles[i];
        // An empty tile would match any word without shortening it, so it is passed over. A tile
        // may hold several characters; it fits when the rest of the word begins with it.
        if (used[i] || tile.empty() || word.substr(0, tile.size()) != tile) continue;
        used[i] = true;
        order.push_back(i);
        // On success used and order are left as they are, which is how the result gets back to the
        // caller.
        if (spellFrom(word.substr(tile.size()), tiles, used, order)) return true;
        // This tile led nowhere, so both records are undone before the next is tried. For "abc"
        // with tiles "a", "ab" and "c", taking "a" leaves "bc", which no tile begins; after the
        // undo, "ab" and "c" give the order 1, 2.
        order.pop_back();
        used[i] = false;
    }
    return false;
}

}  // namespace

// Gives the tile indexes in the order they spell the word, or nullopt when the tiles cannot make
// it. An empty word gives an empty list, which still counts as success. When several spellings
// exist, the one using the lowest index first is returned.
std::optional<std::vector<std::size_t>> ContentChecker::spelling(const std::string& word, const std::vector<std::string>& tiles) {
    std::vector<bool> used(tiles.size(), false);
    std::vector<std::size_t> order;
    if (!spellFrom(word, tiles, used, order)) return std::nullopt;
    return order;
}

Problems ContentChecker::check(const Value& document, const Value* art, const std::string& artFile) {
    // Stops here with a single error at the root, because the rules look up members and need an
    // object.
    if (!document.IsObject()) return {error("", "the document is not a JSON object")};
    Problems problems = Rules(document).run();
    // The art description is optional; a null pointer leaves out its rules and keeps the
    // document's own.
    if (art != nullptr) {
        Problems artProblems = ArtRules(document, *art, artFile).run();
        // Appended after the document's problems, so those stay first in the report.
        problems.insert(problems.end(), artProblems.begin(), artProblems.end());
    }
    return problems;
}

}  // namespace vornik::tools
