/*
 * Checks that the pictures a content document names exist and decode for each configured language,
 * that riddle answer rectangles fit inside their pictures, and that the strings files hold the
 * expected keys and printf conversions. The walk over the document goes kind by kind and ends with
 * the strings files, which do not depend on the document. Findings are appended to the caller's
 * list, so one bad record does not stop the rest. Picture sizes are cached in the object and
 * shared by the readability and rectangle checks.
 */
#include "AssetCheck.h"

#include "ContentChecker.h"
#include "JsonReads.h"
#include "game/text/LanguageFiles.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

using namespace game;

namespace vornik::tools {
namespace {

namespace fs = std::filesystem;
using rapidjson::Value;
using json::member;
using json::arrayOrEmpty;
using json::stringOr;

using language_files::kBaseLanguage;
constexpr int kEndingToSelection = 29;
constexpr int kEndingFrames = 6;

// Every key the game looks up, with the printf conversions it fills the value with.
const std::vector<std::pair<std::string, std::string>>& gameKeys() {
    // The second text must be spelled as conversions() returns it, such as "%d" or "%s%s", because
    // checkStrings compares the two as plain strings.
    static const std::vector<std::pair<std::string, std::string>> keys = {
        {"app_key", ""}, {"font", ""}, {"app_name", ""}, {"five_app_id_android", ""}, {"five_rectangle_id_android", ""},
        {"hint", ""}, {"hint_confirm", ""}, {"line_url", ""}, {"movie_answer", ""}, {"movie_hint", ""}, {"qa_hint", ""},
        {"share_hint", ""}, {"yes", ""}, {"no", ""}, {"review_fivestar_normal", ""}, {"section_file", "%d"},
        {"stage_file", "%d"}, {"setting", ""}, {"share_text_clear", "%s%s"}, {"share_text_config", "%s"},
        {"share_text_miss", "%s%s"}, {"keyword_placeholder", ""}, {"keyword_wrong", ""}, {"quit_confirm", ""},
    };
    return keys;
}

// The conversions of a printf format, in order ("%5.2f %%" gives "%f"); "%i" counts as "%d".
std::string conversions(const std::string& format) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        // Skips flags, width, precision and length modifiers to reach the conversion letter: in
        // "%5.2f" j passes "5.2" and stops at 'f'.
        std::size_t j = i + 1;
        while (j < format.size() && std::string_view("-+ #0123456789.*hlLqjzt'").find(format[j]) != std::string_view::npos) ++j;
        // A '%' followed by nothing but modifiers up to the end of the text has no conversion
        // letter and adds nothing.
        if (j >= format.size()) break;
        if (format[j] != '%') out += std::string("%") + (format[j] == 'i' ? 'd' : format[j]);
        // Resuming after the letter keeps the second '%' of "%%" from being taken as the start of
        // another conversion.
        i = j;
    }
    return out;
}

// A file that cannot be opened reads as empty text, which checkStrings reports together with a
// file that really is empty.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One "key" = "value"; entry of a strings file, cut as the game cuts it.
struct StringsEntry {
    std::string value;
    std::size_t offset = 0;  // where the key starts
};

// Stripped from both ends of a key or value, so blanks and surrounding quotes go in one step while
// quotes inside the text stay.
constexpr std::string_view kTrimmed = " \t\v\r\n\"'";

// An entry whose ';' is missing: it runs on into the next one, whose key the game never sees.
struct SwallowedEntry {
    std::string key;       // the entry whose ';' is missing
    std::string next;      // the key read as part of its value
    std::size_t end = 0;   // where the ';' belongs: the end of the entry's value line
};

// Cuts the text at each ';' into entries and each entry at '=' into parts, the first being the key
// and the second the value. The first definition of a key is kept; later ones go to repeated with
// their own offsets. Further parts are not stored, but serve to detect a missing ';'.
std::map<std::string, StringsEntry> parseStrings(const std::string& text, std::vector<std::pair<std::string, std::size_t>>& repeated,
                                                 std::vector<SwallowedEntry>& swallowed) {
    std::map<std::string, StringsEntry> entries;
    // Gives the trimmed text between the two offsets and where it starts. A stretch of nothing but
    // trimmed characters gives an empty text at its own start.
    auto piece = [&](std::size_t from, std::size_t to) {
        const std::size_t first = text.find_first_not_of(kTrimmed, from);
        if (first == std::string::npos || first >= to) return std::pair<std::string, std::size_t>{"", from};
        const std::size_t last = text.find_last_not_of(kTrimmed, to - 1);
        return std::pair<std::string, std::size_t>{text.substr(first, last - first + 1), first};
    };
    for (std::size_t start = 0; start < text.size();) {
        // Without a further ';' the search gives npos, which the minimum turns into the end of the
        // text, so an unterminated last entry is still read.
        const std::size_t end = std::min(text.find(';', start), text.size());
        std::vector<std::pair<std::size_t, std::size_t>> parts;
        for (std::size_t p = start; p < end;) {
            const std::size_t cut = std::min(text.find('=', p), end);
            // Empty stretches are dropped, so a doubled '=' as in a==b still gives two parts.
            if (cut > p) parts.emplace_back(p, cut);
            p = cut + 1;
        }
        if (parts.size() > 2) {
            // "a" = "x" <line break> "b" = "y"; : the value runs to the second '=', over the next key.
            const std::size_t lineEnd = text.rfind('\n', parts[1].second - 1);
            // The line break has to lie inside the value part. A value that merely contains
            // another '=' on its own line is not taken for a swallowed entry.
            if (lineEnd != std::string::npos && lineEnd >= parts[1].first) {
                // Steps back over blanks and a carriage return, so that the reported place is
                // right behind the value's last character and not at the end of the line.
                const std::size_t valueEnd = text.find_last_not_of(" \t\r", lineEnd - 1);
                swallowed.push_back({piece(parts[0].first, parts[0].second).first, piece(lineEnd, parts[1].second).first,
                                     valueEnd == std::string::npos ? lineEnd : valueEnd + 1});
            }
        }
        // The blank rest after the last ';' has only one part and is passed over here.
        if (parts.size() >= 2) {
            const auto [key, offset] = piece(parts[0].first, parts[0].second);
            if (!entries.try_emplace(key, StringsEntry{piece(parts[1].first, parts[1].second).first, offset}).second) {
                repeated.emplace_back(key, offset);
            }
        }
        start = end + 1;
    }
    return entries;
}

}  // namespace

AssetCheck::AssetCheck(fs::path root, std::vector<std::string> languages)
    : root_(std::move(root)), languages_(std::move(languages)) {}

// Derives the languages from the file names in the strings folder, the base language first and the
// others in string order. A folder that cannot be opened gives an empty list instead of an
// exception.
std::vector<std::string> AssetCheck::languagesIn(const fs::path& root) {
    std::vector<std::string> codes;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(root / language_files::kStringsFolder, error)) {
        if (auto code = language_files::languageOfStringsFile(entry.path().filename().string())) {
            codes.push_back(*code);
        }
    }
    std::sort(codes.begin(), codes.end(), [](const std::string& a, const std::string& b) {
        // When exactly one of the two is the base language, it goes first; otherwise the codes are
        // compared as strings. Comparing the base language with itself falls to a < a, which is
        // false, as std::sort requires.
        return (a == kBaseLanguage) != (b == kBaseLanguage) ? a == kBaseLanguage : a < b;
    });
    return codes;
}

std::string AssetCheck::imageFolder(const std::string& language) {
    return language_files::imageFolderName(language);
}

std::string AssetCheck::stringsFile(const std::string& language) {
    return language_files::stringsFileName(language);
}

// Uses the first configured language, or the base language when there is none, and does not look
// whether the file exists.
fs::path AssetCheck::picturePath(const std::string& name) const {
    return root_ / imageFolder(languages_.empty() ? kBaseLanguage : languages_.front()) / name;
}

std::optional<PixelSize> AssetCheck::pictureSize(const fs::path& file) {
    if (const auto known = sizes_.find(file); known != sizes_.end()) return known->second;
    std::optional<PixelSize> size;
    if (SDL_Surface* picture = IMG_Load(file.c_str())) {
        size = PixelSize{picture->w, picture->h};
        SDL_FreeSurface(picture);
    }
    // A failed load is cached as well, as an empty size, so a bad file is tried only once. A file
    // that changes later keeps its first answer for the life of this object.
    sizes_.emplace(file, size);
    return size;
}

// One problem for each way the picture is wrong, naming every image folder it is wrong in.
void AssetCheck::checkPicture(const std::string& resource, const std::string& pointer, Problems& out) {
    std::vector<std::string> missing;
    std::vector<std::string> unreadable;
    for (const auto& language : languages_) {
        const fs::path file = root_ / imageFolder(language) / resource;
        std::error_code ignored;
        // Existence is tested first because pictureSize gives an empty result for a missing file
        // and for a damaged one alike, and the two get different messages.
        if (!fs::exists(file, ignored)) {
            missing.push_back(imageFolder(language) + "/" + resource);
        } else if (!pictureSize(file)) {
            unreadable.push_back(imageFolder(language) + "/" + resource);
        }
    }
    auto named = [](const std::vector<std::string>& files) {
        return files.size() == 1 ? "the picture " + files.front() : fmt::format("the pictures {}", fmt::join(files, ", "));
    };
    if (!missing.empty()) {
        out.push_back(error(pointer, fmt::format("{} {}", named(missing), missing.size() == 1 ? "does not exist" : "do not exist")));
    }
    if (!unreadable.empty()) {
        out.push_back(error(pointer, fmt::format("{} cannot be read as an image", named(unreadable))));
    }
}

// The answer check compares the tapped point with the rectangle in the picture's own pixels.
void AssetCheck::checkRiddle(const Value& stage, const std::string& pointer, Problems& out) {
    const std::string illust = stringOr(stage, "illust");
    if (illust.empty() || ContentChecker::namesAddress(illust) || !ContentChecker::staysInside(illust)) return;
    const auto& sections = arrayOrEmpty(stage, "section");
    // The languages' pictures of one size share their problems: each is said once, naming them all.
    std::vector<std::pair<PixelSize, std::vector<std::string>>> sizes;
    for (const auto& language : languages_) {
        const std::string file = imageFolder(language) + "/illust/" + illust;
        const auto size = pictureSize(root_ / file);
        // A picture without a size was already reported when check() ran checkPicture on the same
        // illust, just before this method.
        if (!size) continue;
        const auto same = std::find_if(sizes.begin(), sizes.end(), [&](const auto& entry) {
            return entry.first.width == size->width && entry.first.height == size->height;
        });
        if (same != sizes.end()) {
            same->second.push_back(file);
        } else {
            sizes.push_back({*size, {file}});
        }
    }
    for (const auto& entry : sizes) {
        const PixelSize* size = &entry.first;
        const std::vector<std::string>& files = entry.second;
        const std::string name = files.size() == 1 ? files.front() : fmt::format("{}", fmt::join(files, ", "));
        for (rapidjson::SizeType s = 0; s < sections.Size(); ++s) {
            const Value& section = sections[s];
            // The 0 only gives the lambda a value to return; the given() test below skips the
            // section before it could enter the geometry.
            auto number = [&](const char* key) {
                const Value* v = member(section, key);
                return v != nullptr && v->IsInt() ? v->GetInt() : 0;
            };
            auto given = [&](const char* key) {
                const Value* v = member(section, key);
                return v != nullptr && v->IsInt();
            };
            // A missing or mistyped number is the schema's to report.
            if (!given("answer_x") || !given("answer_y") || !given("answer_w") || !given("answer_h")) continue;
            const int x = number("answer_x"), y = number("answer_y"), w = number("answer_w"), h = number("answer_h");
            const std::string at = fmt::format("{}/section/{}", pointer, s);
            auto leaves = [&](const char* key, const std::string& why) {
                out.push_back(error(at + "/" + key, fmt::format("answer rectangle leaves the picture{} {} ({})",
                                                                files.size() == 1 ? "" : "s", name, why)));
            };
            // x is the middle of the rectangle, with w / 2 on either side, and only the first
            // failing test is reported. With x 90, w 40 and a width of 100, x itself fits but the
            // right edge 110 is reported. An edge exactly on the border passes, and an odd w
            // rounds down: 41 reaches 20 to each side.
            if (x > size->width) {
                leaves("answer_x", fmt::format("x {} > width {}", x, size->width));
            } else if (x + w / 2 > size->width) {
                leaves("answer_x", fmt::format("right edge {} > width {}", x + w / 2, size->width));
            } else if (x - w / 2 < 0) {
                leaves("answer_x", fmt::format("left edge {} < 0", x - w / 2));
            }
            // Height is judged apart from width, so one rectangle can yield two problems. With y
            // 10, h 30 and a height of 100, the bottom edge 25 fits and the top edge -5 is
            // reported.
            if (y > size->height) {
                leaves("answer_y", fmt::format("y {} > height {}", y, size->height));
            } else if (y + h / 2 > size->height) {
                leaves("answer_y", fmt::format("bottom edge {} > height {}", y + h / 2, size->height));
            } else if (y - h / 2 < 0) {
                leaves("answer_y", fmt::format("top edge {} < 0", y - h / 2));
            }
        }
    }
}

void AssetCheck::check(const Value& document, Problems& out) {
    auto picture = [&](const Value& object, const char* key, const char* folder, const std::string& pointer) {
        const std::string name = stringOr(object, key);
        // Addresses are fetched at play time; names that leave the folder are reported by the rules.
        if (name.empty() || ContentChecker::namesAddress(name) || !ContentChecker::staysInside(name)) return;
        checkPicture(std::string(folder) + name, pointer + "/" + key, out);
    };
    // Hands each record to fn with its JSON pointer, the index counted from 0, so that a problem
    // can name the exact record and field.
    auto each = [&](const char* kind, auto&& fn) {
        const auto& records = arrayOrEmpty(document, kind);
        for (rapidjson::SizeType i = 0; i < records.Size(); ++i) fn(records[i], fmt::format("/{}/{}", kind, i));
    };
    each(ContentChecker::kStories, [&](const Value& story, const std::string& at) {
        picture(story, "illust", "text/", at);
        const Value* id = member(story, "stageId");
        // A story with this stageId also needs text/ending2_1.png to text/ending2_6.png. Those
        // names come from a fixed pattern and not from a field, so their problems point at
        // stageId.
        if (id == nullptr || !id->IsInt() || id->GetInt() != kEndingToSelection) return;
        for (int frame = 1; frame <= kEndingFrames; ++frame) checkPicture(fmt::format("text/ending2_{}.png", frame), at + "/stageId", out);
    });
    each(ContentChecker::kRiddles, [&](const Value& stage, const std::string& at) {
        picture(stage, "illust", "illust/", at);
        const auto& sections = arrayOrEmpty(stage, "section");
        for (rapidjson::SizeType s = 0; s < sections.Size(); ++s) picture(sections[s], "answer_image", "answer/", fmt::format("{}/section/{}", at, s));
        checkRiddle(stage, at, out);
    });
    each(ContentChecker::kWords, [&](const Value& stage, const std::string& at) {
        picture(stage, "illust", "illust/", at);
        picture(stage, "answerImg", "answer/", at);
    });
    each(ContentChecker::kDates, [&](const Value& stage, const std::string& at) {
        picture(stage, "bg", "date/", at);
        const Value* chara = member(stage, "charaId");
        // The file name is built from the number, so charaId 3 needs date/3.png; a missing or
        // non-integer id is passed over.
        if (chara != nullptr && chara->IsInt()) checkPicture(fmt::format("date/{}.png", chara->GetInt()), at + "/charaId", out);
    });
    checkStrings(out);
}

void AssetCheck::checkStrings(Problems& out) {
    // Filled by the first language that has the key and carried across the loop, so that each
    // later language is held against it.
    std::map<std::string, std::pair<std::string, std::string>> firstFormats;  // key -> (language, conversions)
    for (const auto& language : languages_) {
        const std::string file = "localizable/" + stringsFile(language);
        const std::string text = readText(root_ / file);
        const LineIndex lines(text);
        std::vector<std::pair<std::string, std::size_t>> repeated;
        std::vector<SwallowedEntry> swallowed;
        const auto entries = parseStrings(text, repeated, swallowed);
        auto report = [&](Severity severity, const std::string& key, std::size_t offset, std::string message) {
            Problem found = problem(severity, key, std::move(message));
            // These problems lie in the strings file and not in the content document, so file and
            // position are set here from the byte offset.
            found.file = (root_ / file).string();
            found.position = lines.position(offset);
            out.push_back(std::move(found));
        };
        if (text.empty()) {
            report(Severity::Error, "", 0, "the strings file is missing or empty: every text of this language reads as empty");
            // Going on would add one more error for every key the game looks up.
            continue;
        }
        for (const auto& [key, offset] : repeated) {
            report(Severity::Warning, key, offset, fmt::format("\"{}\" is defined again; the first definition wins", key));
        }
        std::set<std::string> swallowedKeys;
        for (const SwallowedEntry& entry : swallowed) {
            report(Severity::Error, entry.key, entry.end,
                   fmt::format("missing ';' at the end of \"{}\": the entry \"{}\" after it is read as part of its value", entry.key,
                               entry.next));
            swallowedKeys.insert(entry.next);
        }
        for (const auto& [key, expected] : gameKeys()) {
            const auto entry = entries.find(key);
            if (entry == entries.end()) {
                // Said already where the ';' is missing.
                if (swallowedKeys.contains(key)) continue;
                // An absent key has no place of its own, so the problem points at the end of the
                // file.
                report(Severity::Error, key, text.size(), fmt::format("the game looks up \"{}\", which this file lacks", key));
                continue;
            }
            const std::string found = conversions(entry->second.value);
            // The order counts as well as the kinds, since printf takes its arguments in sequence:
            // "%s%d" does not pass for "%d%s".
            if (found != expected) {
                report(Severity::Error, key, entry->second.offset,
                       fmt::format("\"{}\" takes the conversions \"{}\", but the value has \"{}\"", key, expected, found));
            }
            // Stores this language's conversions only if no earlier language had the key. The
            // comparison is separate from the one above: if the first file has "%d" where "%d" is
            // expected and a later one has "%s", the later value gets both errors.
            const auto [first, fresh] = firstFormats.try_emplace(key, language, found);
            if (!fresh && first->second.second != found) {
                report(Severity::Error, key, entry->second.offset,
                       fmt::format("\"{}\" has the conversions \"{}\" here but \"{}\" in {}", key, found, first->second.second,
                                   stringsFile(first->second.first)));
            }
        }
    }
}

}  // namespace vornik::tools
