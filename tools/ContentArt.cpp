/*
 * Draws the pictures a content document names, taking shapes and colours from a second JSON
 * document, the art description. The paint methods share one pattern: walk the records, find the
 * art under a picture name or character id, draw on a fresh Canvas and save it into each folder of
 * folders_. The helpers at the top read JSON leniently, so a missing or mistyped value becomes
 * null, empty text, 0 or an empty array. Missing art is reported and skipped, and the false result
 * reaches paintAll while the remaining pictures are still painted.
 */
#include "ContentArt.h"

#include "ShapePainter.h"

#include <cstdio>
#include <map>

namespace vornik::tools {
namespace {

using rapidjson::Value;

const Color kInk = Color::fromHex("#3e2723");
const Color kWhite{255, 255, 255, 255};

// Returns a reference into the document, or to one shared null value when the object or the key is
// absent. Because a null is accepted as the object, lookups can be chained, as in
// field(field(art_, "riddles"), name), with a single check at the end.
const Value& field(const Value& object, const char* key) {
    static const Value null;
    if (!object.IsObject()) return null;
    const auto it = object.FindMember(key);
    return it == object.MemberEnd() ? null : it->value;
}

std::string text(const Value& object, const char* key) {
    const Value& v = field(object, key);
    return v.IsString() ? std::string(v.GetString(), v.GetStringLength()) : std::string();
}

// RapidJSON's IsInt is false for fractions, for numbers written like 12.0 and for values beyond 32
// bits, so those read as 0 too.
int number(const Value& object, const char* key) {
    const Value& v = field(object, key);
    return v.IsInt() ? v.GetInt() : 0;
}

Color colour(const Value& object, const char* key) { return Color::fromHex(text(object, key)); }

// Callers use GetArray and loop straight away, which RapidJSON permits on array values only; the
// shared empty array makes such a loop run zero times.
const Value& array(const Value& object, const char* key) {
    static const Value empty(rapidjson::kArrayType);
    const Value& v = field(object, key);
    return v.IsArray() ? v : empty;
}

// Returns false so that a caller can report and record the failure in one assignment to ok.
bool missing(const char* what, const std::string& name) {
    std::fprintf(stderr, "asset_generator: no art for %s '%s'\n", what, name.c_str());
    return false;
}

// Sky colours are optional: with one the sky is flat, with none it is white. The ground is painted
// over the sky from the horizon down, so a scene without a "horizon" but with a "ground" is all
// ground.
void skyAndGround(Canvas& c, const Value& scene) {
    const Value& sky = array(scene, "sky");
    const Color top = sky.Size() > 0 && sky[0].IsString() ? Color::fromHex(sky[0].GetString()) : kWhite;
    const Color bottom = sky.Size() > 1 && sky[1].IsString() ? Color::fromHex(sky[1].GetString()) : top;
    const float horizon = float(number(scene, "horizon"));
    c.verticalGradient(c.bounds(), top, bottom);
    if (!text(scene, "ground").empty()) {
        c.fillRect({0, horizon, float(c.width()), float(c.height()) - horizon}, colour(scene, "ground"));
        // Drawn after the ground, as a slightly darker strip 6 pixels high that marks its upper
        // edge.
        c.fillRect({0, horizon, float(c.width()), 6}, colour(scene, "ground").shade(0.85f));
    }
}

// A friendly figure filling the box: hair, face, body. Long hair for the value 1 of the gender code.
void person(Canvas& c, Rect b, Color hair, Color cloth, bool longHair) {
    // All sizes are fractions of the box, so one routine serves the full figure and the small one
    // on the phone. Later shapes cover earlier ones, so the order below matters.
    const Color skin = Color::fromHex("#ffe0bd");
    const float cx = b.cx();
    const float headR = b.w * 0.28f;
    const float headY = b.y + b.h * 0.3f;
    // Long hair goes first so that body and face lie in front of it. In a 300 x 420 box headR is
    // 84 and headY 126, so the hair runs from y 42 to 243.6, exactly where the body starts.
    if (longHair) c.fillRoundRect({cx - headR * 1.15f, headY - headR, headR * 2.3f, headR * 2.4f}, headR, hair);
    c.fillRoundRect({cx - b.w * 0.42f, b.y + b.h * 0.58f, b.w * 0.84f, b.h * 0.42f}, b.w * 0.2f, cloth);
    c.fillRect({cx - b.w * 0.06f, headY + headR * 0.8f, b.w * 0.12f, b.h * 0.1f}, skin);
    c.fillEllipse(cx, headY, headR, headR * 1.08f, skin);
    // The fringe comes after the face to cover the forehead, and before the eyes, which it would
    // otherwise partly hide.
    c.fillEllipse(cx, headY - headR * 0.55f, headR * 1.05f, headR * 0.6f, hair);
    c.fillEllipse(cx - headR * 0.38f, headY + headR * 0.1f, headR * 0.1f, headR * 0.14f, kInk);
    c.fillEllipse(cx + headR * 0.38f, headY + headR * 0.1f, headR * 0.1f, headR * 0.14f, kInk);
    c.fillEllipse(cx - headR * 0.6f, headY + headR * 0.4f, headR * 0.14f, headR * 0.08f, Color::fromHex("#f8bbd0"));
    c.fillEllipse(cx + headR * 0.6f, headY + headR * 0.4f, headR * 0.14f, headR * 0.08f, Color::fromHex("#f8bbd0"));
    c.fillEllipse(cx, headY + headR * 0.58f, headR * 0.32f, headR * 0.09f, Color::fromHex("#e57373"));
}

}  // namespace

// Names such as "answer/x.png" contain a subfolder, so the parent folders are created before
// writing; folders that already exist are left as they are.
bool ContentArt::saveAt(const Canvas& canvas, const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    return canvas.savePng(path.string());
}

bool ContentArt::save(const Canvas& canvas, const std::string& name) {
    bool ok = true;
    // The &= does not short-circuit, so a failure in one folder does not keep the picture from the
    // others.
    for (const auto& folder : folders_) ok &= saveAt(canvas, folder / name);
    return ok;
}

// The picture box is centred on (200, 99), the centre of the ring: 130 + 140 / 2 and 24 + 150 / 2.
// With an outer radius of 98 the ring ends at y 197, just above the caption box at 200.
bool ContentArt::answerPicture(const std::string& name, const std::string& kind, Color color, const std::string& caption) {
    Canvas c(400, 280, fonts_);
    c.panel(c.bounds(), 24, Color::fromHex("#fffde7"), Color::fromHex("#ffb300"), 5);
    (void)ShapePainter::draw(c, kind, {130, 24, 140, 150}, color);
    c.ring(200, 99, 98, 90, Color::fromHex("#e53935"));
    c.text(caption, {16, 200, 368, 60}, 34, kInk);
    return save(c, "answer/" + name);
}

bool ContentArt::paintRiddles() {
    bool ok = true;
    for (const auto& stage : array(document_, "data_quilo").GetArray()) {
        const std::string illust = text(stage, "illust");
        const Value& scene = field(field(art_, "riddles"), illust.c_str());
        if (!scene.IsObject()) {
            // Only this picture and its answer pictures are skipped; the loop goes on so that one
            // run reports all missing art.
            ok = missing("illustration", illust);
            continue;
        }
        Canvas c(number(scene, "width"), number(scene, "height"), fonts_);
        skyAndGround(c, scene);
        for (const auto& object : array(scene, "objects").GetArray()) {
            const Rect box{float(number(object, "x")), float(number(object, "y")), float(number(object, "w")),
                           float(number(object, "h"))};
            // An unknown kind makes the result false, but the rest of the scene is still drawn and
            // saved.
            if (!ShapePainter::draw(c, text(object, "kind"), box, colour(object, "color"))) ok = missing("object kind", text(object, "kind"));
        }
        ok &= save(c, "illust/" + illust);

        for (const auto& section : array(stage, "section").GetArray()) {
            // Sections give the centre of the answer rectangle while objects give their top-left
            // corner, so the centre is converted first. With answer_x 200 and answer_w 100, left
            // is 150. The halving is integer division, as in ArtRules::checkSection, and both must
            // round alike for the match to hold.
            const int left = number(section, "answer_x") - number(section, "answer_w") / 2;
            const int top = number(section, "answer_y") - number(section, "answer_h") / 2;
            for (const auto& object : array(scene, "objects").GetArray()) {
                // The match is exact, and the first object at that corner supplies the kind and
                // colour of the answer picture.
                if (number(object, "x") != left || number(object, "y") != top) continue;
                ok &= answerPicture(text(section, "answer_image"), text(object, "kind"), colour(object, "color"),
                                    text(section, "sectionName"));
                break;
            }
        }
    }
    return ok;
}

bool ContentArt::paintWords() {
    bool ok = true;
    for (const auto& stage : array(document_, "data_moji").GetArray()) {
        const std::string illust = text(stage, "illust");
        const Value& picture = field(field(art_, "words"), illust.c_str());
        if (!picture.IsObject()) {
            ok = missing("word picture", illust);
            continue;
        }
        Canvas c(560, 560, fonts_);
        c.panel(c.bounds(), 40, colour(picture, "background"), Color::fromHex("#8d6e63"), 6);
        (void)ShapePainter::draw(c, text(picture, "kind"), {130, 90, 300, 300}, colour(picture, "color"));
        c.text("？", {380, 380, 150, 150}, 120, Color::fromHex("#ff7043"));
        ok &= save(c, "illust/" + illust);
        // The answer picture repeats the same shape and colour, now with the solved word as its
        // caption.
        ok &= answerPicture(text(stage, "answerImg"), text(picture, "kind"), colour(picture, "color"), text(stage, "word"));
    }
    return ok;
}

bool ContentArt::paintDates() {
    bool ok = true;
    for (const auto& stage : array(document_, "data_date").GetArray()) {
        const std::string bg = text(stage, "bg");
        const Value& scene = field(field(art_, "dates"), bg.c_str());
        if (!scene.IsObject()) {
            ok = missing("date background", bg);
            continue;
        }
        Canvas c(640, 900, fonts_);
        skyAndGround(c, scene);
        const std::string kind = text(scene, "kind");
        const Color color = colour(scene, "color");
        // Two places near the top and two near the bottom, which leaves the middle of the 640 x
        // 900 picture free.
        const Rect places[] = {{40, 60, 120, 120}, {480, 90, 110, 110}, {60, 700, 100, 100}, {500, 720, 90, 90}};
        for (const Rect& place : places) (void)ShapePainter::draw(c, kind, place, color.withAlpha(200));
        ok &= save(c, "date/" + bg);
    }
    return ok;
}

bool ContentArt::paintCharacters() {
    bool ok = true;
    std::map<int, bool> longHair;  // by character id, from the date stages that feature them
    for (const auto& stage : array(document_, "data_date").GetArray()) {
        const Value& gender = field(stage, "gender");
        // A character may appear in several date stages; it is painted once, and the last stage
        // decides the hair. A gender that is absent or not an integer counts as long hair.
        longHair[number(stage, "charaId")] = !gender.IsInt() || gender.GetInt() == 1;
    }
    for (const auto& [id, hasLongHair] : longHair) {
        const Value& look = field(field(art_, "characters"), std::to_string(id).c_str());
        if (!look.IsObject()) {
            ok = missing("character", std::to_string(id));
            continue;
        }
        const Color hair = colour(look, "hair");
        const Color cloth = colour(look, "cloth");
        Canvas figure(300, 420, fonts_);
        person(figure, figure.bounds(), hair, cloth, hasLongHair);
        ok &= save(figure, "date/" + std::to_string(id) + ".png");

        const std::string folder = "Common/images/chara/" + std::to_string(id) + "/";
        Canvas phone(300, 420, fonts_);
        // The phone body leaves a 16 pixel border on either side of the screen. The figure ends at
        // y 300, where the name box begins.
        phone.panel({40, 10, 220, 400}, 36, Color::fromHex("#263238"), Color::fromHex("#101820"), 6);
        phone.fillRoundRect({56, 50, 188, 310}, 12, Color::fromHex("#e3f2fd"));
        person(phone, {70, 70, 160, 230}, hair, cloth, hasLongHair);
        phone.text(text(look, "name"), {56, 300, 188, 50}, 30, kInk);
        // The same two pictures go below root_ and, under the same relative path, into each image
        // folder.
        ok &= saveAt(phone, root_ / folder / "phone.png");
        ok &= saveAt(figure, root_ / folder / "chara.png");
        ok &= save(phone, folder + "phone.png");
        ok &= save(figure, folder + "chara.png");
    }
    return ok;
}

bool ContentArt::paintStories() {
    bool ok = true;
    for (const auto& story : array(document_, "data").GetArray()) {
        const std::string illust = text(story, "illust");
        const Value& look = field(field(art_, "stories"), illust.c_str());
        if (!look.IsObject()) {
            ok = missing("story picture", illust);
            continue;
        }
        // Full-screen and dark: the pages are written in white over the upper half.
        Canvas c(640, 1136, fonts_);
        c.verticalGradient(c.bounds(), colour(look, "top"), colour(look, "bottom"));
        c.fillRoundRect({30, 260, 580, 440}, 30, Color{0, 0, 0, 70});
        // A faint oval centred at y 1010, the lower edge of the shape's box, so the shape appears
        // to stand on it.
        c.fillEllipse(320, 1010, 150, 40, Color{255, 255, 255, 30});
        (void)ShapePainter::draw(c, text(look, "kind"), {240, 860, 160, 150}, colour(look, "color"));
        c.text(text(story, "stageName"), {40, 150, 560, 90}, 48, kWhite);
        ok &= save(c, "text/" + illust);
    }
    return ok;
}

bool ContentArt::paintAll() {
    // Each painter runs even after an earlier one failed, because the right side of &= is
    // evaluated regardless of ok.
    bool ok = paintRiddles();
    ok &= paintWords();
    ok &= paintDates();
    ok &= paintCharacters();
    ok &= paintStories();
    return ok;
}

}  // namespace vornik::tools
