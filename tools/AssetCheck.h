// Checks a content document against a staged asset root (what `vornik --assets` takes): every
// picture it names exists in each language's image folder, answer rectangles lie inside
// their picture's real pixel size, and the strings files hold every key the game uses.
#pragma once

#include "ContentProblem.h"

#include <rapidjson/document.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vornik::tools {

struct PixelSize {
    int width = 0;
    int height = 0;
};

class AssetCheck {
public:
    /// `languages` are the codes to check ("jp" is the base language).
    AssetCheck(std::filesystem::path root, std::vector<std::string> languages);

    /// The language codes of the strings files below root/localizable, base language first.
    static std::vector<std::string> languagesIn(const std::filesystem::path& root);
    /// "image" for the base language, "image_<code>" for the others.
    static std::string imageFolder(const std::string& language);
    /// "Localizable.strings" or "Localizable_<code>.strings".
    static std::string stringsFile(const std::string& language);

    /// Appends the problems of the pictures and of the strings files.
    void check(const rapidjson::Value& document, Problems& out);

    /// Distinct picture files looked at (per language).
    [[nodiscard]] int picturesChecked() const { return static_cast<int>(sizes_.size()); }
    /// The path of a picture of the first language, below its image folder ("illust/x.png").
    [[nodiscard]] std::filesystem::path picturePath(const std::string& name) const;
    /// The pixel size of a picture file; nothing when it is missing or cannot be decoded.
    std::optional<PixelSize> pictureSize(const std::filesystem::path& file);

private:
    void checkPicture(const std::string& resource, const std::string& pointer, Problems& out);
    void checkRiddle(const rapidjson::Value& stage, const std::string& pointer, Problems& out);
    void checkStrings(Problems& out);

    std::filesystem::path root_;
    std::vector<std::string> languages_;
    std::map<std::filesystem::path, std::optional<PixelSize>> sizes_;
};

}  // namespace vornik::tools
