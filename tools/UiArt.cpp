/*
 * Draws interface images with fixed coordinates and writes each one as a PNG below the target
 * folder. paintAll() runs one painter per group of screens; a painter builds a fresh Canvas for
 * each image, draws back to front, and hands it to save(). Plain buttons, icon buttons and popup
 * cards go through shared helpers, so their borders and text boxes follow from the size they are
 * given. The painters share the font cache, the folder and the language flag that pick() reads,
 * and pass nothing else to each other. Each result is folded into one bool, so a failed image is
 * reported without stopping the rest.
 */
#include "UiArt.h"

#include "ShapePainter.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

namespace vornik::tools {
namespace {

// Colours used by more than one image. kPaper with kRim makes the standard card, and kInk is for
// text on light ground.
const Color kOrange = Color::fromHex("#ff7043");
const Color kBlue = Color::fromHex("#42a5f5");
const Color kGreen = Color::fromHex("#66bb6a");
const Color kLine = Color::fromHex("#06c755");
const Color kGrey = Color::fromHex("#90a4ae");
const Color kPink = Color::fromHex("#ec407a");
const Color kPaper = Color::fromHex("#fffaf0");
const Color kRim = Color::fromHex("#8d6e63");
const Color kInk = Color::fromHex("#3e2723");
const Color kWhite{255, 255, 255, 255};

// Size of the full-screen backgrounds. Many rectangles below are written as plain numbers for this
// size, for example the grass from y 700 with height 436, which ends exactly at 1136, so changing
// these constants alone would leave the drawings misplaced.
constexpr int kScreenW = 640;
constexpr int kScreenH = 1136;

// Sprinkles soft dots over a background so large areas do not look empty.
void confetti(Canvas& c, int seed) {
    // A small linear congruential generator instead of a random device: the same seed gives the
    // same dots on every run, so repainting does not change the images. Unsigned arithmetic wraps
    // by definition, and the + 1 keeps seed 0 from starting at state 0.
    unsigned state = unsigned(seed) * 2654435761u + 1;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat after very few steps, so eight of them are
        // dropped; the result lies in 0 to 65535.
        return (state >> 8) & 0xffff;
    };
    // Each dot takes three numbers in the order x, y, radius. Swapping these statements or drawing
    // another number in between changes the whole pattern. The radius runs from 4 to 13, and the
    // canvas must not have a zero side because of the remainders.
    for (int i = 0; i < 40; ++i) {
        const float x = float(next() % unsigned(c.width()));
        const float y = float(next() % unsigned(c.height()));
        const float r = 4.0f + float(next() % 10);
        c.fillEllipse(x, y, r, r, Color{255, 255, 255, 70});
    }
}

}  // namespace

// The name may contain subfolders, as in "top/bg.png", so the parent folder is made first. Folders
// that already exist are left as they are, which lets many images share one.
bool UiArt::save(const Canvas& canvas, const std::string& name) {
    const auto path = folder_ / name;
    std::filesystem::create_directories(path.parent_path());
    return canvas.savePng(path.string());
}

// Everything scales with the height: corners of a third, and a faint gloss over the upper part. A
// 300 x 100 button gets its gloss at 8, 6 with size 284 x 30. The border is a shade of the fill,
// so one colour argument sets both.
bool UiArt::button(const std::string& name, int w, int h, Color fill, const char* ja, const char* en, int size) {
    Canvas c(w, h, fonts_);
    c.panel(c.bounds(), float(h) / 3, fill, fill.shade(0.72f), 4);
    c.fillRoundRect({8, 6, float(w) - 16, float(h) * 0.3f}, float(h) / 6, Color{255, 255, 255, 50});
    // The text box runs from y 4 to h - 10, so its middle lies 3 above that of the button.
    c.text(pick(ja, en), {10, 4, float(w) - 20, float(h) - 14}, size, kWhite);
    return save(c, name);
}

// The label size follows from the icon by whole-number division: 60 gives 20, 80 gives 26 and 120
// gives 40. A label therefore has to be short enough for its icon, as there is no size argument.
bool UiArt::iconButton(const std::string& name, int size, Color fill, const char* ja, const char* en) {
    Canvas c(size, size, fonts_);
    c.panel(c.bounds(), float(size) / 4, fill, fill.shade(0.72f), 3);
    c.text(pick(ja, en), {4, 4, float(size) - 8, float(size) - 12}, size / 3, kWhite);
    return save(c, name);
}

// Without texts the card stays blank. Only the Japanese text is tested, so pass both texts or
// neither.
bool UiArt::popupPanel(const std::string& name, int w, int h, const char* ja, const char* en) {
    Canvas c(w, h, fonts_);
    c.panel(c.bounds(), 28, kPaper, kRim, 6);
    if (ja != nullptr) c.text(pick(ja, en), {20, 30, float(w) - 40, 90}, 56, kOrange);
    return save(c, name);
}

bool UiArt::paintTitle() {
    // The results are joined with &=, which always evaluates its right side. With && a failed save
    // would skip the painting of the images after it.
    bool ok = true;
    {
        Canvas c(kScreenW, kScreenH, fonts_);
        c.verticalGradient(c.bounds(), Color::fromHex("#ffcc80"), Color::fromHex("#ff8a65"));
        confetti(c, 1);
        // A pale disc behind the star. The star's box, from 230, 380 to 410, 560, lies wholly
        // inside its radius of 200, so the disc shows around the star on all sides.
        c.fillEllipse(320, 480, 200, 200, Color{255, 255, 255, 90});
        (void)ShapePainter::draw(c, "star", {230, 380, 180, 180}, Color::fromHex("#fff176"));
        c.text(pick("ヴォルニク", "Vornik"), {20, 620, 600, 110}, 88, kWhite);
        c.text(pick("ふしぎななぞとき", "Riddles, words and dates"), {20, 730, 600, 60}, 34, kInk);
        ok &= save(c, "splash.png");
    }
    {
        Canvas c(kScreenW, kScreenH, fonts_);
        c.verticalGradient(c.bounds(), Color::fromHex("#81d4fa"), Color::fromHex("#fff9c4"));
        confetti(c, 2);
        // The start button covers y 751 to 891 and the music and review buttons the lower right,
        // so the house and the tree stand between the name plate and the start button.
        c.fillRect({0, 700, 640, 436}, Color::fromHex("#aed581"));
        (void)ShapePainter::draw(c, "house", {40, 526, 170, 160}, Color::fromHex("#ef9a9a"));
        (void)ShapePainter::draw(c, "tree", {440, 476, 160, 226}, Color::fromHex("#66bb6a"));
        (void)ShapePainter::draw(c, "moon", {470, 150, 100, 140}, Color::fromHex("#fff59d"));
        // Painted after the moon on purpose: the moon's box reaches down to y 290 while this plate
        // starts at y 260, so the nearly opaque plate lies over the moon's foot and the name stays
        // readable.
        c.panel({70, 260, 500, 200}, 40, Color{255, 255, 255, 220}, kRim, 5);
        c.text(pick("ヴォルニク", "Vornik"), {80, 270, 480, 120}, 92, kOrange);
        c.text(pick("絵と言葉のなぞとき", "Picture and word riddles"), {80, 380, 480, 60}, 32, kInk);
        ok &= save(c, "top/bg.png");
    }
    // The application's icon (window, desktop menu): the title's star on its sky, no text;
    // painted at each of the desktop's standard icon sizes, 256 being the window's.
    for (const int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        // The icon is laid out on a 256 grid and scaled. At 16 the factor is 0.0625 and the star's
        // box starts at 2.375; at 512 every measure doubles.
        const float s = static_cast<float>(size) / 256.0f;
        Canvas c(size, size, fonts_);
        // The border would be thinner than a pixel at 16, 24 and 32 (6 * 0.0625 = 0.375), so it is
        // held at 1 or more.
        c.panel(c.bounds(), 48 * s, Color::fromHex("#81d4fa"), kRim, std::max(1.0f, 6 * s));
        c.fillEllipse(128 * s, 128 * s, 96 * s, 96 * s, Color{255, 255, 255, 110});
        (void)ShapePainter::draw(c, "star", {38 * s, 38 * s, 180 * s, 180 * s}, Color::fromHex("#ffb74d"));
        // Only the 256 size is called icon.png; the others carry their size in the name, such as
        // icons/icon-16.png.
        ok &= save(c, size == 256 ? std::string("icon.png") : "icons/icon-" + std::to_string(size) + ".png");
    }
    ok &= button("top/btn_start.png", 300, 100, kOrange, "スタート", "Start", 48);
    ok &= iconButton("top/btn_music_on.png", 80, kGreen, "♪ON", "♪ON");
    ok &= iconButton("top/btn_music_off.png", 80, kGrey, "♪OFF", "♪OFF");
    ok &= iconButton("top/btn_review.png", 80, kPink, "★評価", "★Rate");
    ok &= iconButton("top/btn_i.png", 60, kBlue, "i", "i");
    return ok;
}

bool UiArt::paintStageSelect() {
    bool ok = true;
    {
        Canvas c(kScreenW, kScreenH, fonts_);
        c.verticalGradient(c.bounds(), Color::fromHex("#b2ebf2"), Color::fromHex("#e1f5fe"));
        confetti(c, 3);
        // The title bar goes over the gradient and the dots, so none of them show behind the
        // heading.
        c.fillRect({0, 0, 640, 100}, Color::fromHex("#4dd0e1"));
        c.text(pick("ステージ選択", "Stages"), {100, 10, 440, 80}, 40, kWhite);
        ok &= save(c, "stage/bg.png");
    }
    ok &= iconButton("stage/btn_back.png", 80, kOrange, "戻る", "Back");
    // Both states of a stage button have the same shape and size and differ only in colour, so one
    // can replace the other without moving anything.
    for (const auto& [name, fill] : {std::pair{"stage/btn_stage.png", kBlue}, std::pair{"stage/btn_stage_close.png", kGrey}}) {
        Canvas c(600, 140, fonts_);
        c.panel(c.bounds(), 30, fill, fill.shade(0.7f), 5);
        c.fillRoundRect({24, 8, 552, 12}, 6, Color{255, 255, 255, 40});  // thin, so the white stage number stays legible
        ok &= save(c, name);
    }
    // Both locks share the body and keyhole; an open one has another colour and its shackle moved
    // 12 to the left.
    const auto lock = [this](const std::string& name, bool open) {
        Canvas c(80, 80, fonts_);
        const Color body = open ? Color::fromHex("#ffca28") : Color::fromHex("#78909c");
        // The shackle is a full ring centred on the body's top edge at y 34. It must be drawn
        // before the body, which then hides the lower half of the closed lock's ring.
        c.ring(open ? 28 : 40, 34, 20, 12, body.shade(0.75f));
        if (!open) c.fillRect({20, 34, 40, 4}, body.shade(0.75f));
        c.fillRoundRect({16, 34, 48, 38}, 8, body);
        // The keyhole is a disc with a slot below it, both centred on x 40, the middle of the
        // body.
        c.fillEllipse(40, 50, 5, 5, kInk);
        c.fillRect({38, 50, 4, 12}, kInk);
        return save(c, name);
    };
    ok &= lock("stage/lock_close.png", false);
    ok &= lock("stage/lock_open.png", true);
    {
        Canvas c(80, 80, fonts_);
        // A red disc with a smaller white one on top leaves a rim 7 wide and an opaque white
        // middle for the word.
        c.fillEllipse(40, 40, 38, 38, Color::fromHex("#e53935"));
        c.fillEllipse(40, 40, 31, 31, kWhite);
        c.text(pick("クリア", "Clear"), {6, 20, 68, 40}, 20, Color::fromHex("#e53935"));
        ok &= save(c, "stage/icon_clear.png");
    }
    return ok;
}

bool UiArt::paintPlay() {
    bool ok = true;
    {
        Canvas c(kScreenW, kScreenH, fonts_);
        c.verticalGradient(c.bounds(), Color::fromHex("#fff3e0"), Color::fromHex("#ffe0b2"));
        confetti(c, 4);
        // The panel is 12 wider and 12 higher than the view, enough for an edge of 6 on each side
        // of a centred picture; its border takes 4 of them.
        c.panel({14, 130, 612, 812}, 12, Color::fromHex("#d7ccc8"), kRim, 4);  // frame around the 600 x 800 view
        ok &= save(c, "play/bg.png");
    }
    {
        Canvas c(kScreenW, 100, fonts_);
        c.verticalGradient(c.bounds(), Color::fromHex("#ff8a65"), Color::fromHex("#f4511e"));
        // A darker strip over the last 6 of the 100 rows closes the header at its lower edge.
        c.fillRect({0, 94, 640, 6}, Color::fromHex("#bf360c"));
        ok &= save(c, "play/header_bg.png");
    }
    ok &= iconButton("play/btn_back.png", 80, kBlue, "戻る", "Back");
    ok &= iconButton("play/btn_config.png", 80, kGrey, "設定", "Menu");
    ok &= iconButton("play/btn_question.png", 80, kGreen, "問題", "Quiz");
    ok &= iconButton("play/btn_hint.png", 80, Color::fromHex("#ffb300"), "ヒント", "Hint");
    // Each entry holds the file name and the text in both languages, so another hint needs only
    // another tuple. Its text has to fit a box of 560 x 80 at size 30.
    for (const auto& [name, ja, en] : {std::tuple{"play/Description_1.png", "指2本でピンチすると絵を拡大できるよ", "Pinch with two fingers to zoom in"},
                                       std::tuple{"play/Description_2.png", "答えだと思う場所をタップしよう！", "Tap the spot you think is the answer!"}}) {
        Canvas c(600, 100, fonts_);
        c.panel(c.bounds(), 24, Color{255, 255, 255, 235}, kRim, 3);
        c.text(pick(ja, en), {20, 8, 560, 80}, 30, kInk);
        ok &= save(c, name);
    }
    {
        Canvas c(kScreenW, kScreenH, fonts_);  // transparent page-turn button the size of a story picture
        // Saved with nothing drawn, so this relies on a new Canvas starting out transparent.
        ok &= save(c, "play/alpha_bg.png");
    }
    for (int i = 1; i <= 7; ++i) {  // the tap marker: a ring that grows and fades
        Canvas c(120, 120, fonts_);
        // The outer radius grows from 20.5 in the first frame to 59.5 in the seventh, just inside
        // the 60 that half the canvas allows. An eighth frame would reach 66 and be cut off at the
        // edges.
        const float r = 14.0f + float(i) * 6.5f;
        // Falls from 255 to 87 in steps of 28. With more than ten frames the value would drop
        // below zero and wrap round in Uint8, making a late frame bright again.
        const auto alpha = Uint8(255 - (i - 1) * 28);
        c.ring(60, 60, r, r - 8, Color::fromHex("#e53935").withAlpha(alpha));
        c.fillEllipse(60, 60, 8, 8, Color::fromHex("#e53935").withAlpha(alpha));
        ok &= save(c, "play/touch_" + std::to_string(i) + ".png");
    }
    return ok;
}

bool UiArt::paintPopups() {
    // The two panels of this group pass no texts and so come out blank.
    bool ok = popupPanel("popup/popup_bg.png", 560, 420);
    ok &= popupPanel("popup/popup_big_bg.png", 600, 800);
    ok &= button("popup/btn_close.png", 240, 80, kGrey, "とじる", "Close");
    ok &= button("popup/btn_hint_see.png", 300, 90, Color::fromHex("#ffb300"), "ヒントを見る", "See hint");
    ok &= iconButton("popup/btn_share.png", 120, kBlue, "シェア", "Share");
    ok &= iconButton("popup/btn_music_on.png", 120, kGreen, "♪ON", "♪ON");
    ok &= iconButton("popup/btn_music_off.png", 120, kGrey, "♪OFF", "♪OFF");
    ok &= iconButton("popup/btn_review.png", 120, kPink, "レビュー", "Review");
    return ok;
}

bool UiArt::paintResults() {
    bool ok = true;
    // The close button covers the band just above the middle (y 220 to 300) and the rectangle
    // advert covers the lower half, so the mark and the verdict share the band above the button.
    const auto verdict = [this](const std::string& name, bool right) {
        // These two colours are written again for the close buttons below; change them in both
        // places to keep a card and its button matching.
        const Color tone = right ? Color::fromHex("#e53935") : Color::fromHex("#1e88e5");
        Canvas c(560, 600, fonts_);
        c.panel(c.bounds(), 36, kPaper, tone, 8);
        if (right) {
            // The ring and the cross are both centred on 140, 116. The ring spans y 36 to 196 and
            // so ends above the close button at y 220.
            c.ring(140, 116, 80, 60, tone);
        } else {
            c.line({82, 58}, {198, 174}, 30, tone);
            c.line({198, 58}, {82, 174}, 30, tone);
        }
        // The verdict starts at x 236, right of the mark, which ends at x 220, and its box ends at
        // 536 on the 560 wide card.
        c.text(right ? pick("正解！", "Correct!") : pick("ざんねん…", "Not quite..."), {236, 40, 300, 100}, 64, tone);
        c.text(right ? pick("よく見つけたね！", "Well spotted!") : pick("もういちど考えてみよう", "Have another look"),
               {236, 138, 300, 56}, 26, kInk);
        return save(c, name);
    };
    ok &= verdict("result/clear/bg.png", true);
    ok &= verdict("result/miss/bg.png", false);
    ok &= button("result/clear/btn_close.png", 240, 80, Color::fromHex("#e53935"), "とじる", "Close");
    ok &= button("result/miss/btn_close.png", 240, 80, Color::fromHex("#1e88e5"), "とじる", "Close");
    {
        Canvas c(640, 1000, fonts_);
        c.panel(c.bounds(), 36, kPaper, kRim, 6);
        c.text(pick("こたえ", "Answer"), {20, 20, 600, 70}, 44, kOrange);
        c.fillRoundRect({80, 380, 490, 290}, 16, Color::fromHex("#fff3e0"));  // behind the answer text
        ok &= save(c, "result/next/bg.png");
    }
    ok &= button("result/next/btn_share.png", 180, 90, kBlue, "シェア", "Share");
    ok &= button("result/next/btn_list.png", 180, 90, kGrey, "一覧", "List");
    ok &= button("result/next/btn_next.png", 180, 90, kOrange, "つぎへ", "Next");
    {
        Canvas c(600, 700, fonts_);
        c.panel(c.bounds(), 36, kPaper, kRim, 6);
        // The cat's box fills y 150 to 290, between the heading that ends at 130 and the prompt
        // that starts at 300.
        c.text(pick("どうする？", "What next?"), {20, 40, 560, 90}, 60, kOrange);
        (void)ShapePainter::draw(c, "cat", {230, 150, 140, 140}, Color::fromHex("#ffb74d"));
        c.text(pick("もういちど挑戦するか、答えを見よう", "Try again, or reveal the answer"), {20, 300, 560, 50}, 28, kInk);
        ok &= save(c, "result/retry/bg.png");
    }
    // The date retry card (560 wide) shows the again button at 0.75 right of the middle and the
    // list button left of it; these widths keep both on the card with a margin.
    ok &= button("result/retry/btn_again.png", 340, 90, kOrange, "もういちど", "Try again");
    // At 0.75 the 340 wide again button takes 255 of the 280 between the card's middle and its
    // edge.
    ok &= button("result/retry/btn_list.png", 240, 90, kGrey, "一覧へ", "List");
    ok &= button("result/retry/btn_answer.png", 240, 90, kGreen, "答えを見る", "See answer");
    return ok;
}

bool UiArt::paintLine() {
    // The only popup card with a printed title; the text goes into the band from y 30 to 120.
    bool ok = popupPanel("line/input/base.png", 560, 460, "キーワード入力", "Enter keyword");
    ok &= iconButton("line/input/btn_close.png", 60, kGrey, "×", "×");
    // Given a smaller size than the default 34, as the button is only 60 high and leaves a text
    // box of 46.
    ok &= button("line/input/word_link.png", 400, 60, kLine, "キーワードはこちら", "Get the keyword", 28);
    ok &= button("line/input/btn_completed.png", 240, 80, kOrange, "完了", "Done");
    {
        Canvas c(460, 90, fonts_);
        c.panel(c.bounds(), 14, kWhite, kGrey, 3);
        ok &= save(c, "line/input/input_frame.png");
    }
    {
        // Printed text keeps to the gaps between the buttons the dialog places on the panel:
        // the small add button (x 70-230, y 150-210), the speech bubble and copy button
        // (y 285-385) and the large add button (y 525-615).
        Canvas c(560, 640, fonts_);
        c.panel(c.bounds(), 28, kPaper, kLine, 6);
        c.text(pick("LINEで友だち追加", "Add us on LINE"), {40, 52, 440, 76}, 44, kLine);
        // The box starts at x 244, just right of the small add button that ends at 230, and keeps
        // to the same rows. The next line sits in y 222 to 272, between that button and the speech
        // bubble.
        c.text(pick("← ここから追加", "← Add here"), {244, 152, 290, 56}, 26, kInk);
        c.text(pick("アプリ名をコピーして検索してね", "Copy the app name and search for it"), {30, 222, 500, 50}, 26, kInk);
        // Two lines at size 30 in y 398 to 510, between the copy button's end at 385 and the large
        // add button's start at 525. If the dialog moves a button, the matching text box has to
        // move too.
        c.text(pick("友だち追加すると\n答えのキーワードがもらえるよ", "Add us as a friend to get\nthe answer keyword"),
               {30, 398, 500, 112}, 30, kInk);
        ok &= save(c, "line/friend/dialog.png");
    }
    ok &= iconButton("line/friend/btn_close.png", 60, kGrey, "×", "×");
    ok &= button("line/friend/btn_line.png", 400, 90, kLine, "友だち追加", "Add friend");
    ok &= button("line/friend/btn_line_s.png", 160, 60, kLine, "友だち追加", "Add", 24);
    {
        Canvas c(300, 100, fonts_);
        // The tail comes first, so that the bubble covers its upper part and only the tip shows
        // below. The outline is a grey shape with a white one 3 smaller on each side laid over it.
        c.fillPolygon({{40, 70}, {20, 98}, {80, 78}}, kWhite);
        c.fillRoundRect({4, 4, 292, 80}, 36, kGrey);
        c.fillRoundRect({7, 7, 286, 74}, 33, kWhite);
        ok &= save(c, "line/friend/fukidashi.png");
    }
    ok &= button("line/friend/btn_copy.png", 120, 70, kBlue, "コピー", "Copy", 28);
    return ok;
}

bool UiArt::paintWordPuzzle() {
    bool ok = true;
    {
        Canvas c(kScreenW, kScreenH, fonts_);
        c.verticalGradient(c.bounds(), Color::fromHex("#e8f5e9"), Color::fromHex("#c8e6c9"));
        confetti(c, 5);
        ok &= save(c, "moji/bg.png");
    }
    {
        Canvas c(600, 110, fonts_);
        c.panel(c.bounds(), 30, Color::fromHex("#a5d6a7"), Color::fromHex("#388e3c"), 4);
        ok &= save(c, "moji/bg_choice.png");
    }
    {
        Canvas c(76, 76, fonts_);
        c.panel(c.bounds(), 16, Color::fromHex("#ff8a65"), Color::fromHex("#d84315"), 4);
        ok &= save(c, "moji/bg_answer.png");
    }
    {
        Canvas c(kScreenW, kScreenH, fonts_);
        // Black at 170 of 255 covers the whole canvas, so about a third of whatever lies beneath
        // still shows.
        c.clear({0, 0, 0, 170});
        ok &= save(c, "moji/black.png");
    }
    ok &= button("moji/btn_ok.png", 220, 90, kOrange, "OK", "OK", 44);
    ok &= button("moji/btn_cancel.png", 220, 90, kGrey, "もどす", "Undo");
    return ok;
}

bool UiArt::paintDate() {
    bool ok = true;
    {
        Canvas c(kScreenW, 900, fonts_);  // frame over the date scene; the lower part holds the choices
        // The canvas is not filled first: outside this pale panel and the two rings it stays
        // transparent, so the scene beneath can be seen.
        c.fillRoundRect({10, 400, 620, 480}, 30, Color{255, 255, 255, 120});
        c.ring(40, 40, 20, 14, Color{255, 255, 255, 160});
        c.ring(600, 40, 20, 14, Color{255, 255, 255, 160});
        ok &= save(c, "date/bg.png");
    }
    ok &= iconButton("date/btn_status.png", 80, kPink, "プロフ", "Profile");
    {
        Canvas c(480, 210, fonts_);
        // The tail begins at y 170, 10 above the lower edge of the bubble, so the two overlap
        // without a gap. The canvas is 30 higher than the bubble to make room for the tip.
        c.fillPolygon({{220, 170}, {260, 170}, {240, 208}}, kPink);
        c.fillRoundRect({0, 0, 480, 180}, 40, kPink);
        c.fillRoundRect({5, 5, 470, 170}, 36, kWhite);
        ok &= save(c, "date/bg_question.png");
    }
    {
        Canvas c(280, 215, fonts_);
        c.panel(c.bounds(), 26, kWhite, kPink, 5);
        c.fillRoundRect({12, 193, 256, 10}, 5, Color::fromHex("#f8bbd0"));  // at the foot: the answer is written from the top
        ok &= save(c, "date/choice.png");
    }
    ok &= button("date/btn_decision.png", 260, 90, kPink, "これにする", "Choose");
    ok &= button("date/btn_rethink.png", 260, 90, kGrey, "考え直す", "Rethink");
    ok &= popupPanel("date/word_frame.png", 520, 460);
    const auto gradeBg = [this](const std::string& name, const char* top, const char* bottom) {
        Canvas c(kScreenW, kScreenH, fonts_);
        c.verticalGradient(c.bounds(), Color::fromHex(top), Color::fromHex(bottom));
        // The seed comes from the length of the name: 15, 18 and 16 letters give 22, 25 and 23, so
        // the three grades get different dots. Adding 7 also keeps clear of seeds 1 to 6 used by
        // the other backgrounds. Names of equal length would share a pattern.
        confetti(c, int(name.size()) + 7);
        return save(c, name);
    };
    ok &= gradeBg("date/bg_bad.png", "#90a4ae", "#cfd8dc");
    ok &= gradeBg("date/bg_normal.png", "#ffe082", "#fff8e1");
    ok &= gradeBg("date/bg_good.png", "#f48fb1", "#fce4ec");
    {
        Canvas c(kScreenW, kScreenH, fonts_);  // see-through: the grade background and character show through
        c.fillRoundRect({120, 450, 400, 146}, 30, Color{255, 255, 255, 150});  // under the next button
        ok &= save(c, "date/result_bg.png");
    }
    {
        Canvas c(320, 150, fonts_);
        // Built like the other bubbles, tail first and then two nested shapes, here ellipses that
        // leave a pink rim 6 wide.
        c.fillPolygon({{140, 120}, {180, 120}, {160, 148}}, kWhite);
        c.fillEllipse(160, 64, 158, 62, kPink);
        c.fillEllipse(160, 64, 152, 56, kWhite);
        ok &= save(c, "date/fukidashi.png");
    }
    // Only the word is drawn, with no card behind it, so the image can lie over any of the grade
    // backgrounds.
    const auto grade = [this](const std::string& name, const char* ja, const char* en, Color color) {
        Canvas c(260, 110, fonts_);
        c.text(pick(ja, en), c.bounds(), 54, color);
        return save(c, name);
    };
    ok &= grade("date/bad.png", "イマイチ…", "Meh...", Color::fromHex("#546e7a"));
    ok &= grade("date/normal.png", "まあまあ", "Okay", Color::fromHex("#f9a825"));
    ok &= grade("date/good.png", "いいね！", "Great!", Color::fromHex("#d81b60"));
    ok &= button("date/btn_next.png", 260, 90, kPink, "つぎへ", "Next");
    // The list and again buttons cover the band from y 190 to 280 and the rectangle advert the
    // lower half, so the broken heart and the message share the band above the buttons.
    const auto retry = [this](const std::string& name, const char* ja, const char* en) {
        Canvas c(560, 600, fonts_);
        c.panel(c.bounds(), 36, kPaper, kPink, 8);
        (void)ShapePainter::draw(c, "heart", {44, 44, 130, 114}, Color::fromHex("#b0bec5"));
        // The crack is a line in the card's own colour, so the heart looks split in two. It must
        // follow the heart and use the same colour as the panel's fill.
        c.line({104, 44}, {122, 158}, 7, kPaper);
        // The texts carry their own line break, because the space right of the heart is only 346
        // wide.
        c.text(pick(ja, en), {186, 36, 346, 132}, 40, kInk);
        return save(c, name);
    };
    ok &= retry("date/bg_retry1.png", "彼女に\nフラれちゃった…", "She walked\naway...");
    ok &= retry("date/bg_retry2.png", "彼に\nフラれちゃった…", "He walked\naway...");
    return ok;
}

bool UiArt::paintQuestionnaire() {
    bool ok = true;
    {
        Canvas c(kScreenW, kScreenH, fonts_);
        c.verticalGradient(c.bounds(), Color::fromHex("#e1bee7"), Color::fromHex("#f3e5f5"));
        confetti(c, 6);
        ok &= save(c, "qa/bg.png");
    }
    {
        Canvas c(120, 60, fonts_);
        c.panel(c.bounds(), 28, Color::fromHex("#8e24aa"), Color::fromHex("#6a1b9a"), 3);
        ok &= save(c, "qa/qa_count.png");
    }
    {
        Canvas c(560, 300, fonts_);
        c.panel(c.bounds(), 28, kWhite, Color::fromHex("#8e24aa"), 5);
        ok &= save(c, "qa/qa_message.png");
    }
    ok &= button("qa/btn_qa.png", 240, 90, Color::fromHex("#ab47bc"), "", "");
    ok &= button("qa/btn_next.png", 280, 90, kOrange, "つぎへ", "Next");
    ok &= button("qa/btn_end.png", 280, 90, kGreen, "おわる", "Finish");
    return ok;
}

bool UiArt::paintReview() {
    bool ok = true;
    {
        Canvas c(500, 420, fonts_);
        c.panel(c.bounds(), 30, Color::fromHex("#5c6bc0"), Color::fromHex("#3949ab"), 6);
        // Stars 66 wide at steps of 78 leave gaps of 12. They start at x 60 and the last ends at
        // 438, which nearly centres the row on the 500 wide card.
        for (int i = 0; i < 5; ++i) {
            (void)ShapePainter::draw(c, "star", {60.0f + float(i) * 78, 24, 66, 66}, Color::fromHex("#ffd54f"));
        }
        ok &= save(c, "review/bg_review.png");
    }
    ok &= button("review/btn_nothanks.png", 200, 70, kGrey, "あとで", "Later", 30);
    ok &= button("review/btn_review.png", 200, 70, kOrange, "レビューする", "Review", 30);
    return ok;
}

bool UiArt::paintEndingFrames() {
    bool ok = true;
    for (int i = 1; i <= 6; ++i) {  // a grey heart that cracks a little more on every frame
        Canvas c(400, 400, fonts_);
        (void)ShapePainter::draw(c, "heart", {80, 90, 240, 210}, Color::fromHex("#b0bec5"));
        // The crack opens by 6 with each frame, from 0 in the first to 30 in the sixth.
        const float spread = float(i - 1) * 6;
        // Three lines share their end points and form one zigzag. The upper two points move left
        // and the third moves right, while the foot stays at 200, 300; in the last frame it runs
        // through 170, 110 and 150, 200 and 245, 240.
        c.line({200 - spread, 110}, {180 - spread, 200}, 6, Color{40, 40, 60, 255});
        c.line({180 - spread, 200}, {215 + spread, 240}, 6, Color{40, 40, 60, 255});
        c.line({215 + spread, 240}, {200, 300}, 6, Color{40, 40, 60, 255});
        // Only the last frame carries the word, below the heart's box, which ends at y 300.
        if (i == 6) c.text(pick("またね", "Farewell"), {0, 320, 400, 60}, 40, kWhite);
        ok &= save(c, "text/ending2_" + std::to_string(i) + ".png");
    }
    return ok;
}

// The painters write to different file names and do not depend on each other, so their order is
// free. A new painter has to be added here with &= to be run and counted.
bool UiArt::paintAll() {
    bool ok = paintTitle();
    ok &= paintStageSelect();
    ok &= paintPlay();
    ok &= paintPopups();
    ok &= paintResults();
    ok &= paintLine();
    ok &= paintWordPuzzle();
    ok &= paintDate();
    ok &= paintQuestionnaire();
    ok &= paintReview();
    ok &= paintEndingFrames();
    return ok;
}

}  // namespace vornik::tools
