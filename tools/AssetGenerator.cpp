// Build-time generator of the staged resource root: copies the demo content (document,
// questionnaire, strings files, fonts) and paints every image and sound the game loads.
//
//   asset_generator <demo source dir> <staged assets dir> <font file> <fallback font file> <stamp file>

#include "Canvas.h"
#include "ContentArt.h"
#include "ContentChecker.h"
#include "ToneSynth.h"
#include "UiArt.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using vornik::tools::ContentArt;
using vornik::tools::ContentChecker;
using vornik::tools::FontCache;
using vornik::tools::ToneSynth;
using vornik::tools::UiArt;

namespace {

// The remote document is served as quilo/<app key>.json; the key is the strings files' "app_key".
constexpr const char* kAppKey = "vornik_demo";

// The stream test catches a file that could not be opened. An empty file passes it and is then
// rejected by the parser, so both cases end in a message and false.
bool readJson(const fs::path& path, rapidjson::Document& out) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        std::fprintf(stderr, "asset_generator: cannot read %s\n", path.c_str());
        return false;
    }
    out.Parse(text.str().c_str());
    if (out.HasParseError()) {
        std::fprintf(stderr, "asset_generator: %s: %s at offset %zu\n", path.c_str(),
                     rapidjson::GetParseError_En(out.GetParseError()), out.GetErrorOffset());
        return false;
    }
    return true;
}

// The copy overwrites the error code of the folder creation, so only the copy decides the result.
// A folder that could not be made shows up as a failed copy.
bool stage(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::create_directories(to.parent_path(), error);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error) std::fprintf(stderr, "asset_generator: cannot copy %s: %s\n", from.c_str(), error.message().c_str());
    return !error;
}

bool copyContent(const fs::path& demo, const fs::path& root, const fs::path& font, const fs::path& fallbackFont) {
    bool ok = stage(demo / "document.json", root / "remote" / "quilo" / (std::string(kAppKey) + ".json"));
    ok &= stage(demo / "qa.json", root / "data" / "qa.json");
    ok &= stage(demo / "Localizable.strings", root / "localizable" / "Localizable.strings");
    ok &= stage(demo / "Localizable_en.strings", root / "localizable" / "Localizable_en.strings");
    ok &= stage(font, root / "fonts" / "ipag.ttf");
    // Its proportional sister, which Debian's package installs beside it, sets the English texts.
    ok &= stage(font.parent_path() / "ipagp.ttf", root / "fonts" / "ipagp.ttf");
    // The engine draws the characters these lack (U+FFFD, which stands for bytes that are not
    // UTF-8) from this one, found by its file name below fonts/.
    ok &= stage(fallbackFont, root / "fonts" / fallbackFont.filename());
    return ok;
}

// Staged folders are rebuilt from scratch so that a picture dropped from the content disappears.
void clearStaged(const fs::path& root) {
    // Only these eight folders are removed and anything else in the root stays. Errors are
    // dropped, and a folder that does not exist yet is not an error.
    std::error_code ignored;
    for (const char* folder : {"image", "image_en", "Common", "sound", "data", "localizable", "fonts", "remote"}) {
        fs::remove_all(root / folder, ignored);
    }
}

bool generate(const fs::path& demo, const fs::path& root, const fs::path& fontPath, const fs::path& fallbackFont) {
    rapidjson::Document document;
    rapidjson::Document art;
    if (!readJson(demo / "document.json", document) || !readJson(demo / "art.json", art)) return false;
    const auto problems = ContentChecker::check(document, &art);
    for (const auto& problem : problems) {
        std::fprintf(stderr, "asset_generator: %s: %s: %s\n", problem.file.empty() ? "document.json" : problem.file.c_str(),
                     problem.pointer.c_str(), problem.message.c_str());
    }
    if (!problems.empty()) return false;

    clearStaged(root);
    bool ok = copyContent(demo, root, fontPath, fallbackFont);
    FontCache fonts(fontPath.string());
    // The English pictures' words are set in the proportional face, as the English labels are.
    FontCache proportional((fontPath.parent_path() / "ipagp.ttf").string());
    ok &= UiArt(fonts, root / "image", true).paintAll();
    ok &= UiArt(proportional, root / "image_en", false).paintAll();
    ok &= ContentArt(fonts, document, art, {root / "image", root / "image_en"}, root).paintAll();
    ok &= ToneSynth::writeAll(root / "sound");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: asset_generator <demo dir> <assets dir> <font file> <fallback font file> <stamp file>\n");
        return 2;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "asset_generator: TTF_Init failed: %s\n", TTF_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    const bool ok = generate(argv[1], argv[2], argv[3], argv[4]);
    IMG_Quit();
    TTF_Quit();
    if (!ok) return 1;
    std::ofstream(argv[5]) << "demo assets generated\n";
    return 0;
}
