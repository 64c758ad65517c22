// Draws a content document for its author: each riddle section's illustration with the answer
// rectangle outlined and labelled, each word puzzle's slots and tiles, and one index.html that
// shows them all with the problems of each stage beside its pictures.
#pragma once

#include "AssetCheck.h"
#include "Canvas.h"
#include "ContentProblem.h"

#include <rapidjson/document.h>

#include <filesystem>
#include <string>

namespace vornik::tools {

/// A problem with the place it is reported at, as the checker prints it.
struct PlacedProblem {
    Problem problem;
    std::string file;
    TextPosition position;
};

class ContentDrawing {
public:
    /// The outline of the answer rectangle, drawn on its edge pixels.
    static constexpr Color kAnswerOutline{255, 23, 68, 255};
    /// A touch that moves up to this many design points still counts as a tap.
    static constexpr int kTapSlackPoints = 20;
    /// The width of the illustration view in design points; the picture opens filling it.
    static constexpr int kViewWidth = 600;
    static constexpr int kViewHeight = 800;

    /// `assets` may be null: then riddles are drawn on a plain ground of the rectangles' extent.
    ContentDrawing(std::filesystem::path out, AssetCheck* assets, const std::string& fontPath);

    /// Writes the pictures and OUT/index.html; false (with a message on `err`) when a file
    /// cannot be written.
    [[nodiscard]] bool draw(const rapidjson::Value& document, const std::string& documentName,
                            const std::vector<PlacedProblem>& problems, const std::string& summary, std::ostream& err);

    /// The tap slack in picture pixels for a picture of that width, at the zoom it opens with.
    [[nodiscard]] static int tapSlack(int pictureWidth);

private:
    struct Figure {
        std::string file;
        std::string caption;
    };
    bool drawRiddle(const rapidjson::Value& stage, int stageId, std::vector<Figure>& figures, std::ostream& err);
    bool drawWord(const rapidjson::Value& stage, int stageId, std::vector<Figure>& figures, std::ostream& err);
    bool drawDate(const rapidjson::Value& stage, int stageId, std::vector<Figure>& figures, std::ostream& err);
    bool drawStory(const rapidjson::Value& story, int stageId, std::vector<Figure>& figures, std::ostream& err);
    SDL_Surface* loadPicture(const std::string& folder, const std::string& name) const;

    std::filesystem::path out_;
    AssetCheck* assets_;
    FontCache fonts_;
};

}  // namespace vornik::tools
