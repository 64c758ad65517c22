// Paints the pictures the content document names: riddle illustrations with their objects,
// answer pictures, word-puzzle pictures, date backgrounds, characters and story pictures.
#pragma once

#include "Canvas.h"

#include <rapidjson/document.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vornik::tools {

class ContentArt {
public:
    /// Saves every picture into each of `folders` (the language image folders) and the
    /// character pictures also below `root`. Non-owning: all references must outlive the painter.
    ContentArt(FontCache& fonts, const rapidjson::Value& document, const rapidjson::Value& art,
               std::vector<std::filesystem::path> folders, std::filesystem::path root)
        : fonts_(fonts), document_(document), art_(art), folders_(std::move(folders)), root_(std::move(root)) {}

    /// Paints everything; false (with a message on stderr) when a picture lacks its art or cannot be written.
    [[nodiscard]] bool paintAll();

private:
    bool save(const Canvas& canvas, const std::string& name);
    bool saveAt(const Canvas& canvas, const std::filesystem::path& path);

    bool paintRiddles();
    bool paintWords();
    bool paintDates();
    bool paintCharacters();
    bool paintStories();
    bool answerPicture(const std::string& name, const std::string& kind, Color color, const std::string& caption);

    FontCache& fonts_;
    const rapidjson::Value& document_;
    const rapidjson::Value& art_;
    std::vector<std::filesystem::path> folders_;
    std::filesystem::path root_;
};

}  // namespace vornik::tools
