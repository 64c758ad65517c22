#pragma once
// All puzzle content (stages, sections, characters) and the per-section progress.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <rapidjson/fwd.h>

#include "engine/core/Types.h"
#include "game/content/ContentText.h"

namespace game {

class ContentReader;
class GameContext;
class Localize;

class StageManager {
public:
    enum StageStatus : int { Locked = 0, Playable = 1, Cleared = 2 };
    /// What a stage record plays (its `stageType`).
    enum StageType : int { PictureRiddle = 0, WordPuzzle = 1, Date = 2 };
    /// Grade of one answered date question (the chosen answer's score).
    enum kScore : int { Bad = 0, Normal = 1, Good = 2 };
    /// Gender code of a date character; 1 is the default.
    using kGender = int;

    /// A date question has exactly four choices.
    static constexpr std::size_t kDateChoices = 4;

    struct SectionData {
        int sectionId = 0;
        ContentText sectionName;
        ContentText question;
        ContentText answer;
        ContentText answerImage;
        ContentText hint;
        float answerX = 0.0f;
        float answerY = 0.0f;
        engine::Size answerSize;
        int sectionType = 0;
        ContentText textQuestion;
        std::array<ContentText, kDateChoices> answers;
        std::array<int, kDateChoices> scores{};

        /// Date: the picture of the stage's character asking this question, on the phone for
        /// type 1 ("Common/images/chara/<chara>/phone.png"), in person otherwise (".../chara.png").
        std::string charaImage(int charaId) const;
    };

    struct StageData {
        int stageId = -1;
        int stageType = 0;
        int charaId = -1;
        bool firstOpen = false;
        ContentText profile;
        kGender gender = 1;
        int age = 0;
        int clearScore = 0;
        ContentText stageName;
        ContentText illust;
        ContentText question;
        ContentText answer;
        ContentText word;
        std::vector<ContentText> letters;
        ContentText hint;
        ContentText answerImg;
        /// Every stage shares one group: the document has no group key, and the number must
        /// stay the same for a stage on every run because cache file names and first-play keys
        /// carry it.
        int groupId = 0;
        std::vector<SectionData> sections;
        std::vector<SectionData> dateSections;

        /// The first section with that id; a blank record when there is none.
        SectionData getSectionData(int sectionId) const;
        /// The cache file of the stage's downloaded illustration: the cache folder of the
        /// strings' app key, then "/<group>_<stage>". Made when asked: only the stage being
        /// played needs it.
        std::string imageDir(Localize& strings) const;
        /// The cache file of a section's downloaded answer picture: imageDir() + "_<section>".
        std::string illustPath(Localize& strings, int sectionId) const;
    };

    /// A story page set ("data"): the list shows its name, the story scene its pages.
    struct StoryData {
        int stageId = -1;
        ContentText stageName;
        /// The pages, separated by commas ("text").
        ContentText text;
        ContentText illust;
    };

    struct CharaData {
        int charaId = -1;
        ContentText text;
    };

    /// Progress is kept in the context's settings store; the cache folder is named after the
    /// app key of its strings.
    explicit StageManager(GameContext& context) : context_(context) {}
    StageManager(const StageManager&) = delete;
    StageManager& operator=(const StageManager&) = delete;

    /// The current context's (a one-line accessor onto GameContext::current()).
    static StageManager* getInstance();

private:
    std::vector<StageData> stages_;
    std::vector<StoryData> stories_;
    std::vector<CharaData> charas_;

public:
    // The records in document order. Only the content module changes them (reading the content
    // file, reset, addStage), so the look-ups by id always find what the lists hold.
    const std::vector<StageData>& stageList = stages_;
    const std::vector<StoryData>& storyList = stories_;
    const std::vector<CharaData>& charaList = charas_;

    // Content -----------------------------------------------------------------------------
    /// Fills the lists, once per process: with the records of the document this launch plays
    /// when the configuration's response handed them over, else from the content file of the
    /// writable path.
    void initialize();
    void initStageData();
    /// Keeps the records of the document this launch plays, read by the configuration's
    /// response handler from the download or the saved copy, for initialize(); nullptr for a
    /// document that could not be read, which gives no records (and no read of the file).
    void keepLaunchContent(ContentReader* readWhole);
    /// The playable stage with that id (the last one when several share it); stageId -1 when none.
    StageData getStageData(int stageId) const;
    /// The story record with that id (the last one when several share it) as a stage record:
    /// its name, its pages as answerImg and its picture; stageId -1 when none.
    StageData getData(int stageId) const;
    /// The playable stage with that id, without a copy (hot paths); nullptr when none. The
    /// pointer is valid until the lists change.
    const StageData* findStage(int stageId) const;
    /// The story record with that id, without a copy; nullptr when none. Valid until the lists change.
    const StoryData* findStory(int stageId) const;
    /// Number of picture-riddle sections over all stages.
    int getAllStageCount() const;
    /// The profile text of the character, "" when there is none.
    std::string getCharaText(int charaId) const;

    // Progress ----------------------------------------------------------------------------
    int getSectionStatus(int stageId, int sectionId) const;
    void setSectionStatus(int stageId, int sectionId, StageStatus status);
    /// Makes the section playable unless it is already cleared.
    void openSection(int stageId, int sectionId);
    StageStatus getStageStatus(int stageId) const;
    int getStageCount(StageStatus status) const;
    void debug_clearStage(int count);

    /// Settings key of a section's progress ("StageStatus<stage>-<section>").
    static std::string sectionStatusKey(int stageId, int sectionId);
    /// Name of the content file in the writable path.
    static constexpr const char* kContentFileName = "data.json";
    /// True when one of the document's lists of stories and stages ("data", "data_quilo",
    /// "data_moji", "data_date") is an array with at least one entry.
    static bool holdsStages(const rapidjson::Value& document);

    /// Empties the lists (tests start every case from no content).
    void reset();
    /// Appends a playable stage record after those of the document (content built by hand).
    void addStage(StageData stage);

private:
    /// The settings key of a section, built in one reused buffer: the status pass of the stage
    /// list reads thousands of keys and must not allocate for each.
    const std::string& statusKey(int stageId, int sectionId) const;

    GameContext& context_;
    mutable std::string statusKey_;

    /// Where the last record of each id sits in one of the lists. Built on the first look-up
    /// after the content module changed the list (which clears it).
    class IdIndex {
    public:
        template <class Record>
        const Record* find(const std::vector<Record>& list, int stageId);
        void clear();

    private:
        std::unordered_map<int, size_t> positions_;
        bool built_ = false;
    };
    mutable IdIndex stageIndex_;
    mutable IdIndex storyIndex_;

    /// The launch's records until initialize() takes them.
    struct LaunchContent {
        std::vector<StoryData> stories;
        std::vector<StageData> stages;
        std::vector<CharaData> charas;
    };
    std::unique_ptr<LaunchContent> launchContent_;
};

}  // namespace game
