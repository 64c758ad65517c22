#pragma once
// The content document the game downloads, written by tests from records instead of JSON
// text: story records, stages of each mode, date characters, the remote switches and the
// trap-ad timings. Every record carries every key the schema requires, with the values a test
// leaves out at what the game reads for a missing key (an empty text reads as a missing one);
// documents about the bytes themselves (broken, misspelt) stay text.

#include <array>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vornik::test {

/// One question of a picture riddle; the answer rectangle in picture pixels, its centre x from
/// the left and y from the top.
struct RiddleSection {
    int sectionId = 1;
    std::string sectionName = "a";
    std::string question = "q";
    std::string answer = "a";
    std::string answerImage{};
    std::string hint{};
    int answerX = 100;
    int answerY = 100;
    int answerW = 60;
    int answerH = 60;
};

struct RiddleStage {
    int stageId = 1;
    std::string stageName = "riddle";
    std::string illust = "riddle.png";
    std::vector<RiddleSection> sections{};
};

/// A word puzzle: the word to spell and the tiles W0.. in order (at most 14; the rest empty).
struct WordStage {
    int stageId = 1;
    std::string stageName = "word";
    std::string illust = "word.png";
    std::string question = "q";
    std::string answer = "a";
    std::string answerImg{};
    std::string hint = "h";
    std::string word{};
    std::vector<std::string> tiles{};
};

/// One question of a date: its four choices and their scores (0 bad, 1 normal, 2 good).
struct DateQuestion {
    int sectionId = 1;
    int type = 0;
    std::string question = "q";
    std::array<std::string, 4> choices{"a", "b", "c", "d"};
    std::array<int, 4> scores{};
};

struct DateStage {
    int stageId = 1;
    int charaId = 1;
    std::string name = "ミカ";
    int gender = 1;
    int age = 22;
    std::string bg = "date_bg.png";
    int clearScore = 0;
    std::vector<DateQuestion> sections{};
    bool firstOpen = false;
};

class ContentDocument {
public:
    /// A story record: the stage's name and pages (separated by ','), over a picture of image/text/.
    ContentDocument& story(int stageId, std::string stageName, std::string text = "a",
                           std::string illust = "story.png");
    ContentDocument& riddle(RiddleStage stage);
    ContentDocument& word(WordStage stage);
    ContentDocument& date(DateStage stage);
    /// A date character's profile.
    ContentDocument& chara(int charaId, std::string text);
    /// A remote switch of "status_android" ("trap_count", "share_link", ...).
    ContentDocument& status(std::string key, int value);
    ContentDocument& status(std::string key, std::string value);
    /// A trap-ad timing of "trap_android", given from the highest average down.
    ContentDocument& trapTiming(double avarage, double appear);

    /// The document as the server would send it.
    std::string json() const;

private:
    struct Story {
        int stageId;
        std::string stageName;
        std::string text;
        std::string illust;
    };
    std::vector<Story> stories_;
    std::vector<RiddleStage> riddles_;
    std::vector<WordStage> words_;
    std::vector<DateStage> dates_;
    std::vector<std::pair<int, std::string>> charas_;
    std::vector<std::pair<std::string, std::variant<int, std::string>>> switches_;
    std::vector<std::pair<double, double>> trapTimings_;
};

}  // namespace vornik::test
