/*
 * Draws a content document as PNG pictures and writes an index.html that sets them beside the
 * checker's problems, stage by stage. The draw method groups the document's records by stage id
 * and passes each to the drawer for its kind, which saves its pictures in the output folder and
 * appends a Figure for each. It then builds the stage's section from those figures and the
 * problems whose pointers fall inside its records, and lists the leftover problems at the top.
 * Assets are optional, and a drawer without a picture still draws the rest. A picture that cannot
 * be saved is reported and makes the result false, but drawing goes on.
 */
#include "ContentDrawing.h"

#include "ContentChecker.h"
#include "JsonReads.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <ostream>

namespace vornik::tools {
namespace {

namespace fs = std::filesystem;
using rapidjson::Value;
using json::arrayOrEmpty;
using json::intOr;
using json::stringOr;

constexpr Color kSlackOutline{255, 214, 0, 255};
constexpr Color kHalo{0, 0, 0, 255};
// The alpha of 170 lets the picture show through under a section's label.
constexpr Color kLabelGround{0, 0, 0, 170};
constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kPlainGround{224, 224, 224, 255};
constexpr int kOutline = 3;
// Height of the caption band, in pixels. It is added to the riddle picture's height, so answer
// coordinates stay plain picture coordinates.
constexpr int kLabelHeight = 64;

// Escapes text for element content and for double-quoted attributes. It reads each input byte once
// and never rereads its output, so an ampersand it has written is not escaped again. Bytes of
// multi-byte UTF-8 characters match no case and pass through unchanged.
std::string html(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

/// An outline `width` pixels wide just inside the rectangle, and a one-pixel halo outside it.
void outline(Canvas& canvas, Rect r, float width, Color color) {
    const Rect halo{r.x - 1, r.y - 1, r.w + 2, r.h + 2};
    // The halo is four strips one pixel thick rather than a filled rectangle, which would hide the
    // picture inside.
    for (const Rect& edge : {Rect{halo.x, halo.y, halo.w, 1}, Rect{halo.x, halo.y + halo.h - 1, halo.w, 1},
                             Rect{halo.x, halo.y, 1, halo.h}, Rect{halo.x + halo.w - 1, halo.y, 1, halo.h}}) {
        canvas.fillRect(edge, kHalo);
    }
    // These four bars lie inside the rectangle, so its outer edge is the exact border of the area.
    // They overlap at the corners.
    canvas.fillRect({r.x, r.y, r.w, width}, color);
    canvas.fillRect({r.x, r.y + r.h - width, r.w, width}, color);
    canvas.fillRect({r.x, r.y, width, r.h}, color);
    canvas.fillRect({r.x + r.w - width, r.y, width, r.h}, color);
}

/// A dashed outline: how far a touch may wander from the rectangle and still count as a tap.
void dashed(Canvas& canvas, Rect r, Color color) {
    constexpr float kDash = 10, kWidth = 2;
    // Each step is a dash of 10 and a gap of 10, and the last dash is cut at the edge. A width of
    // 45 gives dashes at 0, 20 and 40, the last one 5 wide.
    for (float x = r.x; x < r.x + r.w; x += 2 * kDash) {
        const float w = std::min(kDash, r.x + r.w - x);
        canvas.fillRect({x, r.y, w, kWidth}, color);
        canvas.fillRect({x, r.y + r.h - kWidth, w, kWidth}, color);
    }
    for (float y = r.y; y < r.y + r.h; y += 2 * kDash) {
        const float h = std::min(kDash, r.y + r.h - y);
        canvas.fillRect({r.x, y, kWidth, h}, color);
        canvas.fillRect({r.x + r.w - kWidth, y, kWidth, h}, color);
    }
}

// The characters of a word as the answer slots take them (one slot per UTF-8 character).
std::vector<std::string> characters(const std::string& word) {
    // Splits by the lead byte alone: below 0xC0 is one byte, below 0xE0 two, below 0xF0 three,
    // otherwise four. A lead byte of 0xC3 therefore takes itself and the next byte. The text is
    // not validated: a stray continuation byte becomes an entry of its own, and a character cut
    // off at the end yields the bytes that are left, since substr stops at the end.
    std::vector<std::string> out;
    for (std::size_t i = 0; i < word.size();) {
        const auto lead = static_cast<unsigned char>(word[i]);
        const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.push_back(word.substr(i, length));
        i += length;
    }
    return out;
}

// One record of a stage: its kind, its JSON pointer such as the kind's name followed by /0, and
// the record itself. The record is borrowed from the document, which must stay alive and unchanged
// while the stages are drawn.
struct StageRecord {
    std::string kind;
    std::string pointer;
    const Value* record = nullptr;
};

}  // namespace

// The assets pointer is stored as given and may be null; the drawers then do without pictures.
ContentDrawing::ContentDrawing(fs::path out, AssetCheck* assets, const std::string& fontPath)
    : out_(std::move(out)), assets_(assets), fonts_(fontPath) {}

// Scales the slack from view points to picture pixels, because the picture is shown at the view's
// width. A picture twice as wide as the view gets twice the number of pixels, rounded to the
// nearest one.
int ContentDrawing::tapSlack(int pictureWidth) {
    return static_cast<int>(std::lround(double(kTapSlackPoints) * pictureWidth / kViewWidth));
}

// Draws one picture for each section of a riddle: the illustration with that section's answer area
// marked, and a caption band below. The illustration is loaded once, drawn afresh on a new canvas
// for each section so that marks do not pile up, and freed after the loop.
bool ContentDrawing::drawRiddle(const Value& stage, int stageId, std::vector<Figure>& figures, std::ostream& err) {
    const std::string illust = stringOr(stage, "illust");
    SDL_Surface* picture = nullptr;
    // The name comes from the document, so it is loaded only if it is not an address and stays
    // inside the folder. IMG_Load returns null on failure, so a file that cannot be read is drawn
    // like a missing one.
    if (assets_ != nullptr && !illust.empty() && !ContentChecker::namesAddress(illust) && ContentChecker::staysInside(illust)) {
        picture = IMG_Load(assets_->picturePath("illust/" + illust).c_str());
    }
    const auto& sections = arrayOrEmpty(stage, "section");
    int width = kViewWidth, height = kViewHeight;
    if (picture != nullptr) {
        width = picture->w;
        height = picture->h;
    } else {
        for (const auto& section : sections.GetArray()) {
            // With no picture to give the size, the canvas grows to hold the answers. The
            // coordinates are centres, so adding the full width leaves half of it to spare, plus
            // 40: a centre of 600 and a width of 100 end at 650 and ask for 740.
            width = std::max(width, intOr(section, "answer_x", 0) + intOr(section, "answer_w", 0) + 40);
            height = std::max(height, intOr(section, "answer_y", 0) + intOr(section, "answer_h", 0) + 40);
        }
        // The cap keeps a huge coordinate in the document from asking for a huge canvas.
        width = std::min(width, 8192);
        height = std::min(height, 8192);
    }
    bool ok = true;
    // The slack is a share of the picture's width, unknown without the picture.
    const int slack = picture != nullptr ? tapSlack(width) : 0;
    for (const auto& section : sections.GetArray()) {
        const int sectionId = intOr(section, "sectionId", 0);
        // The caption band lies below the picture, which it must not hide.
        Canvas canvas(width, height + kLabelHeight, fonts_);
        if (picture != nullptr) {
            canvas.drawImage(picture, 0, 0);
        } else {
            canvas.clear(kPlainGround);
            canvas.text(illust.empty() ? "no illustration" : fmt::format("{}\n(no picture: run with --assets)", illust),
                        {0, float(height) / 2 - 60, float(width), 120}, 28, {90, 90, 90, 255});
        }
        const int w = intOr(section, "answer_w", 0), h = intOr(section, "answer_h", 0);
        // The document gives the centre of the answer, while Rect takes the top left corner. The
        // halving is in whole numbers: x 300 with width 101 starts at 300 - 50 = 250.
        const Rect answer{float(intOr(section, "answer_x", 0) - w / 2), float(intOr(section, "answer_y", 0) - h / 2), float(w), float(h)};
        // The picture opens filling the view's width: its first screen ends this far down.
        const float firstScreen = float(kViewHeight) * float(width) / kViewWidth;
        // A picture no taller than its first screen needs no line.
        if (firstScreen < float(height)) {
            // The rectangle is as high as a dash is thick, so its top and bottom edges coincide
            // and form a single dashed line.
            dashed(canvas, {0, firstScreen, float(width), 2}, kWhite);
            canvas.text("end of the first screen", {float(width) - 260, firstScreen + 4, 252, 22}, 18, kWhite, Align::Left);
        }
        // The negative inset grows the rectangle by the slack on each side. It is drawn before the
        // answer's outline, which therefore stays on top where they meet.
        if (slack > 0) dashed(canvas, answer.inset(-float(slack)), kSlackOutline);
        outline(canvas, answer, kOutline, kAnswerOutline);
        canvas.fillRect({0, float(height), float(width), kLabelHeight}, {40, 40, 40, 255});
        const std::string slackText = slack > 0 ? fmt::format("tap slack ±{} px (dashed)", slack) : "no picture, so no tap slack";
        canvas.text(fmt::format("stage {} section {}: {}\nanswer ({}, {}) {}x{} px, {}", stageId, sectionId,
                                stringOr(section, "sectionName"), intOr(section, "answer_x", 0), intOr(section, "answer_y", 0), w, h,
                                slackText),
                    {8, float(height) + 4, float(width) - 16, kLabelHeight - 8}, 22, kWhite, Align::Left);
        // The label sits 30 pixels above the slack's top edge, held within the picture. An answer
        // at y 20 with slack 10 would put it at -20, so it moves to 0; the lower limit keeps its
        // 26 pixels above the caption band.
        const float labelY = std::clamp(answer.y - slack - 30, 0.0f, float(height) - 28);
        canvas.fillRect({answer.x - slack, labelY, 150, 26}, kLabelGround);
        canvas.text(fmt::format("{}-{}", stageId, sectionId), {answer.x - slack + 4, labelY + 1, 142, 24}, 20, kAnswerOutline, Align::Left);
        const std::string file = fmt::format("stage_{:02}_section_{}.png", stageId, sectionId);
        if (!canvas.savePng((out_ / file).string())) {
            err << "content_checker: cannot write " << (out_ / file).string() << "\n";
            // The loop continues after a failed save, so the other sections are still drawn and
            // the picture is still freed below.
            ok = false;
        }
        figures.push_back({file, fmt::format("section {}: {}", sectionId, stringOr(section, "sectionName"))});
    }
    if (picture != nullptr) SDL_FreeSurface(picture);
    return ok;
}

// A picture of the assets' first language, or nullptr without assets or for an unsafe name.
SDL_Surface* ContentDrawing::loadPicture(const std::string& folder, const std::string& name) const {
    // The name is tested by itself, before the folder is put in front of it.
    if (assets_ == nullptr || name.empty() || ContentChecker::namesAddress(name) || !ContentChecker::staysInside(name)) return nullptr;
    // The caller owns the surface and must free it. Null also comes back when the file cannot be
    // loaded, so callers test for it before drawing and freeing.
    return IMG_Load(assets_->picturePath(folder + name).c_str());
}

// Each question of a date as the scene shows it: the background, the character, the question
// and the four choices with their scores.
bool ContentDrawing::drawDate(const Value& stage, int stageId, std::vector<Figure>& figures, std::ostream& err) {
    constexpr int kWidth = 640, kHeight = 760;
    SDL_Surface* background = loadPicture("date/", stringOr(stage, "bg"));
    // The character's file is named after its id, so a date without charaId looks for -1.png.
    SDL_Surface* chara = loadPicture("date/", fmt::format("{}.png", intOr(stage, "charaId", -1)));
    bool ok = true;
    const auto& questions = arrayOrEmpty(stage, "section");
    for (rapidjson::SizeType q = 0; q < questions.Size(); ++q) {
        const Value& question = questions[q];
        Canvas canvas(kWidth, kHeight, fonts_);
        canvas.clear({250, 236, 240, 255});
        // Centred across the canvas. A background 1000 wide starts at -180 and overhangs equally
        // on both sides.
        if (background != nullptr) canvas.drawImage(background, (kWidth - background->w) / 2, 0);
        // The character stands on the question panel, whose top is at 420: one 300 high starts at
        // 120. A taller one starts at 0 and runs down behind the panel, which is drawn afterwards
        // for that reason.
        if (chara != nullptr) canvas.drawImage(chara, (kWidth - chara->w) / 2, std::max(0, 420 - chara->h));
        canvas.fillRect({0, 420, float(kWidth), 340}, {40, 40, 40, 230});
        canvas.text(fmt::format("stage {} question {}: {}", stageId, intOr(question, "sectionId", 0), stringOr(question, "text_question")),
                    {12, 428, kWidth - 24, 90}, 24, kWhite, Align::Left);
        for (int choice = 1; choice <= 4; ++choice) {
            // Boxes 50 high every 58 pixels start at 520, 578, 636 and 694, so the last ends at
            // 744, inside the canvas height of 760.
            const Rect box{20, 520 + float(choice - 1) * 58, kWidth - 40, 50};
            canvas.fillRoundRect(box, 8, {255, 255, 255, 255});
            // The keys are built from the choice number, such as text_answer_1 and score1. The
            // temporary strings behind c_str live until the end of the whole statement, so the
            // pointers hold during the lookups.
            canvas.text(fmt::format("{}  (score {})", stringOr(question, fmt::format("text_answer_{}", choice).c_str()),
                                    intOr(question, fmt::format("score{}", choice).c_str(), 0)),
                        box.inset(8), 22, {40, 40, 40, 255}, Align::Left);
        }
        const std::string file = fmt::format("stage_{:02}_date_{}.png", stageId, intOr(question, "sectionId", 0));
        if (!canvas.savePng((out_ / file).string())) {
            err << "content_checker: cannot write " << (out_ / file).string() << "\n";
            ok = false;
        }
        figures.push_back({file, fmt::format("question {}", intOr(question, "sectionId", 0))});
    }
    if (background != nullptr) SDL_FreeSurface(background);
    if (chara != nullptr) SDL_FreeSurface(chara);
    return ok;
}

// Each page of a story: its picture with the page's text below, as the story scene pages it
// (pages are separated by ',').
bool ContentDrawing::drawStory(const Value& story, int stageId, std::vector<Figure>& figures, std::ostream& err) {
    constexpr int kWidth = 640, kPictureHeight = 560, kTextHeight = 160;
    SDL_Surface* picture = loadPicture("text/", stringOr(story, "illust"));
    bool ok = true;
    std::vector<std::string> pages;
    const std::string text = stringOr(story, "text");
    // The comparison includes the text's end, so an empty text still gives one blank page and a
    // trailing comma gives a blank last page. When no comma is left, find returns npos, which min
    // turns into the text's size; start then passes the end and the loop stops.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        pages.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    for (std::size_t page = 0; page < pages.size(); ++page) {
        Canvas canvas(kWidth, kPictureHeight + kTextHeight, fonts_);
        canvas.clear(kPlainGround);
        if (picture != nullptr) canvas.drawImage(picture, (kWidth - picture->w) / 2, (kPictureHeight - picture->h) / 2);
        // Drawn after the picture, so a picture taller than its area is covered here and does not
        // run under the words.
        canvas.fillRect({0, float(kPictureHeight), float(kWidth), float(kTextHeight)}, {33, 33, 48, 255});
        canvas.text(pages[page], {16, float(kPictureHeight) + 12, kWidth - 32, kTextHeight - 24}, 26, kWhite, Align::Left);
        const std::string file = fmt::format("stage_{:02}_story_{}.png", stageId, page + 1);
        if (!canvas.savePng((out_ / file).string())) {
            err << "content_checker: cannot write " << (out_ / file).string() << "\n";
            ok = false;
        }
        figures.push_back({file, fmt::format("page {} of {}", page + 1, pages.size())});
    }
    if (picture != nullptr) SDL_FreeSurface(picture);
    return ok;
}

// Draws a word puzzle on one canvas: the question, a slot for each character of the word, and the
// letter tiles, with those that spell the word in green. It needs no assets.
bool ContentDrawing::drawWord(const Value& stage, int stageId, std::vector<Figure>& figures, std::ostream& err) {
    constexpr int kWidth = 640, kHeight = 440;
    constexpr float kCentre = kWidth / 2.0f, kTile = 76;
    Canvas canvas(kWidth, kHeight, fonts_);
    canvas.clear({255, 243, 224, 255});
    const std::string word = stringOr(stage, "word");
    canvas.text(fmt::format("stage {}: {}\n{}", stageId, stringOr(stage, "stageName"), stringOr(stage, "question")),
                {12, 8, kWidth - 24, 80}, 24, {40, 40, 40, 255});
    // Slot and tile places follow the word-puzzle scene's layout, in design points.
    const auto letters = characters(word);
    const float n = float(letters.size());
    for (std::size_t j = 0; j < letters.size(); ++j) {
        // Centres the row whatever its length: the first slot lies half a step left of the middle
        // for each further slot. Three slots have centres at about 236.7, 320 and 403.3; a single
        // one is at 320.
        const float x = kCentre - 41.6665f * (n - 1) + 83.333f * float(j);
        const Rect slot{x - kTile / 2, 130, kTile, kTile};
        canvas.fillRoundRect(slot, 10, {255, 255, 255, 255});
        outline(canvas, slot, 2, {120, 120, 120, 255});
        canvas.text(letters[j], slot.inset(8), 40, {40, 40, 40, 255});
    }
    const auto tiles = ContentChecker::tiles(stage);
    // Holds the indices of the tiles that spell the word, or nothing when they cannot. In that
    // case no tile is marked as used.
    const auto spelling = ContentChecker::spelling(word, tiles);
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        // Seven tiles to a row. Tile 8 is second in the lower row, centred at 320 - 250 + 83.333,
        // about 153.3.
        const float row = k < 7 ? 0.0f : 1.0f;
        const float x = kCentre - 250 + 83.333f * float(k < 7 ? k : k - 7);
        const Rect tile{x - kTile / 2, 250 + row * 90, kTile, kTile};
        const bool used = spelling && std::find(spelling->begin(), spelling->end(), k) != spelling->end();
        // An empty tile keeps its place as a dashed box, so the W numbers below still match the
        // tile indices.
        if (tiles[k].empty()) {
            dashed(canvas, tile, {160, 160, 160, 255});
        } else {
            canvas.fillRoundRect(tile, 10, used ? Color{200, 230, 201, 255} : Color{255, 255, 255, 255});
            outline(canvas, tile, 2, used ? Color{46, 125, 50, 255} : Color{120, 120, 120, 255});
            canvas.text(tiles[k], tile.inset(8), 40, {40, 40, 40, 255});
        }
        canvas.text(fmt::format("W{}", k), {tile.x, tile.y + kTile, kTile, 14}, 12, {90, 90, 90, 255});
    }
    const std::string file = fmt::format("stage_{:02}_word.png", stageId);
    figures.push_back({file, spelling ? "tiles that spell the word in green" : "the tiles cannot spell the word"});
    if (canvas.savePng((out_ / file).string())) return true;
    err << "content_checker: cannot write " << (out_ / file).string() << "\n";
    return false;
}

// Makes the output folder, draws the stages and then writes the page. False means that the folder,
// a picture or the page could not be written; after a failed picture the page is still written.
bool ContentDrawing::draw(const Value& document, const std::string& documentName, const std::vector<PlacedProblem>& problems,
                          const std::string& summary, std::ostream& err) {
    std::error_code error;
    fs::create_directories(out_, error);
    // The error code is tested rather than the return value, because create_directories also
    // returns false when the folder already exists.
    if (error) {
        err << "content_checker: cannot create " << out_.string() << ": " << error.message() << "\n";
        return false;
    }
    // The map orders stages by id and joins records of different kinds that share one, such as a
    // story and its riddle. Records without a stageId gather under -1.
    std::map<int, std::vector<StageRecord>> stages;
    for (const char* kind : {ContentChecker::kStories, ContentChecker::kRiddles, ContentChecker::kWords, ContentChecker::kDates}) {
        const auto& records = arrayOrEmpty(document, kind);
        for (rapidjson::SizeType i = 0; i < records.Size(); ++i) {
            stages[intOr(records[i], "stageId", -1)].push_back({kind, fmt::format("/{}/{}", kind, i), &records[i]});
        }
    }
    bool ok = true;
    std::string body;
    std::vector<bool> placed(problems.size(), false);
    // Lists the problems that satisfy the test and have not been listed yet, and marks them as
    // placed, so each appears once on the page. The result is empty when there are none, which
    // callers use to tell a stage without problems.
    auto problemList = [&](auto&& belongs) {
        std::string items;
        for (std::size_t i = 0; i < problems.size(); ++i) {
            if (placed[i] || !belongs(problems[i])) continue;
            placed[i] = true;
            const auto& [problem, file, position] = problems[i];
            const bool isError = problem.severity == Severity::Error;
            items += fmt::format("<li class=\"{}\"><code>{}:{}:{}</code> {}: <code>{}</code> {}</li>\n", isError ? "error" : "warning",
                                 html(file), position.line, position.column, isError ? "error" : "warning", html(problem.pointer),
                                 html(problem.message));
        }
        return items.empty() ? std::string() : "<ul class=\"problems\">\n" + items + "</ul>\n";
    };
    std::string withProblems;
    for (const auto& [id, records] : stages) {
        std::vector<Figure> figures;
        std::string kinds, name;
        for (const auto& record : records) {
            // The compound assignment always calls the drawer. Writing ok && in front of the call
            // would skip the drawings that follow a failure.
            if (record.kind == ContentChecker::kRiddles) ok &= drawRiddle(*record.record, id, figures, err);
            if (record.kind == ContentChecker::kWords) ok &= drawWord(*record.record, id, figures, err);
            if (record.kind == ContentChecker::kDates) ok &= drawDate(*record.record, id, figures, err);
            if (record.kind == ContentChecker::kStories) ok &= drawStory(*record.record, id, figures, err);
            kinds += (kinds.empty() ? "" : ", ") + record.kind;
            // The first record with a name names the whole stage, in the order of the kinds above.
            // Dates keep theirs under a different key.
            if (name.empty()) name = stringOr(*record.record, record.kind == ContentChecker::kDates ? "name" : "stageName");
        }
        std::string pictures;
        for (const auto& figure : figures) {
            pictures += fmt::format("<figure><a href=\"{0}\"><img src=\"{0}\" alt=\"{1}\"></a><figcaption>{1}</figcaption></figure>\n",
                                    html(figure.file), html(figure.caption));
        }
        // The structured binding is captured through an initialiser, since C++17 does not let a
        // lambda capture one directly.
        const std::string list = problemList([&, &records = records](const PlacedProblem& p) {
            return p.file == documentName && std::any_of(records.begin(), records.end(), [&](const StageRecord& r) {
                       // A problem belongs to a record if it points at the record or at something
                       // within it. The added slash keeps a pointer ending in /1 from claiming the
                       // problems of /10.
                       return p.problem.pointer == r.pointer || p.problem.pointer.rfind(r.pointer + "/", 0) == 0;
                   });
        });
        if (!list.empty()) withProblems += fmt::format("<a href=\"#stage-{0}\">{0}</a> ", id);
        // The section's class is what the page's checkbox works on: the style sheet hides sections
        // of class clean-stage while it is ticked.
        body += fmt::format("<section id=\"stage-{0}\" class=\"{5}\"><h2>Stage {0}: {1} <small>({2})</small></h2>\n<div class=\"stage\">"
                            "<div class=\"pictures\">{3}</div>{4}</div></section>\n",
                            id, html(name), html(kinds), pictures, list.empty() ? "<p class=\"clean\">no problems</p>" : list,
                            list.empty() ? "clean-stage" : "problem-stage");
    }
    // Accepts whatever the stages left over, such as problems in other files or outside the stage
    // records. It must run after the loop, because it marks everything as placed and would leave
    // the stages with nothing.
    const std::string rest = problemList([](const PlacedProblem&) { return true; });
    // The page is opened only now because its summary, written ahead of the stages, needs the
    // links collected while they were built. It lies in the same folder as the pictures, so bare
    // file names serve as links.
    std::ofstream page(out_ / "index.html");
    page << "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>" << html(documentName) << "</title>\n"
         << "<style>body{font-family:sans-serif;margin:2em;background:#fafafa}section{border-top:1px solid #ccc;padding:.5em 0}"
            ".stage{display:flex;gap:2em;align-items:flex-start}.pictures{display:flex;flex-wrap:wrap;gap:1em}"
            "figure{margin:0}img{max-width:360px;border:1px solid #999}.problems{max-width:40em}"
            ".error{color:#b00020}.warning{color:#8a6d00}.clean{color:#2e7d32}"
            "#summary{position:sticky;top:0;background:#fafafa;padding:.5em 0;border-bottom:1px solid #ccc;z-index:1}"
            "body:has(#only:checked) .clean-stage{display:none}</style></head><body>\n"
         << "<h1>" << html(documentName) << "</h1>\n<div id=\"summary\"><p>" << html(summary) << "</p>\n<p>"
         << (withProblems.empty() ? std::string("No stage has problems.") : "Stages with problems: " + withProblems)
         << "</p>\n<label><input type=\"checkbox\" id=\"only\"> show only the stages with problems</label></div>\n";
    if (!rest.empty()) page << "<section><h2>The whole document</h2>\n" << rest << "</section>\n";
    page << body << "</body></html>\n";
    // A failed open puts the stream in a failed state that lasts through the writes, so this one
    // test catches it too.
    if (!page) {
        err << "content_checker: cannot write " << (out_ / "index.html").string() << "\n";
        return false;
    }
    return ok;
}

}  // namespace vornik::tools
