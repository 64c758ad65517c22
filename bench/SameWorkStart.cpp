// A plain program doing the work of a headless start to the first title frame, for the launch
// benchmark's baseline. It links the libraries the game links (SDL2 with SDL_image, SDL_ttf
// and SDL_mixer, libcurl, SQLite, zlib, libdeflate, fmt) and does, one step after the other,
// what the game does before its first title frame: opens the settings database with the same
// pragmas and schema, reads the content document and parses it into a tree, decodes the splash
// and the title's pictures through SDL_image, opens the game's font, draws the title into the
// offscreen frame of the design size with the software renderer and saves it as a PNG.
//
// usage: same_work_start ASSETS_DIR DATA_DIR DOCUMENT OUTPUT_PNG

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <curl/curl.h>
#include <fmt/format.h>
#include <libdeflate.h>
#include <sqlite3.h>
#include <zlib.h>

#include <rapidjson/document.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 1136;

// The splash, then the title's background and buttons, as the title places them.
struct Picture {
    const char* file;
    int x, y;
};
constexpr Picture kPictures[] = {
    {"image/splash.png", 0, 0},          {"image/top/bg.png", 0, 0},         {"image/top/btn_music_on.png", 400, 900},
    {"image/top/btn_review.png", 100, 900}, {"image/top/btn_start.png", 200, 750}, {"image/top/btn_i.png", 540, 20},
};

bool fail(const std::string& what) {
    std::fprintf(stderr, "same_work_start: %s: %s\n", what.c_str(), SDL_GetError());
    return false;
}

bool openSettings(const std::string& path) {
    sqlite3* db = nullptr;
    const bool opened =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; CREATE TABLE IF NOT EXISTS settings (key TEXT "
                     "PRIMARY KEY, type INTEGER NOT NULL, value); SELECT key, type, value FROM settings;",
                     nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return opened;
}

bool readDocument(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rapidjson::Document document;
    document.ParseInsitu<rapidjson::kParseIterativeFlag>(text.data());
    return !document.HasParseError() && document.IsObject();
}

bool drawTitle(const std::string& assets, const std::string& output) {
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = frame != nullptr ? SDL_CreateSoftwareRenderer(frame) : nullptr;
    if (renderer == nullptr) return fail("the offscreen frame");
    SDL_RenderClear(renderer);
    bool drawn = true;
    for (const Picture& picture : kPictures) {
        SDL_Surface* image = IMG_Load((assets + picture.file).c_str());
        SDL_Texture* texture = image != nullptr ? SDL_CreateTextureFromSurface(renderer, image) : nullptr;
        if (texture == nullptr) {
            drawn = fail(picture.file);
        } else {
            const SDL_Rect place{picture.x, picture.y, image->w, image->h};
            SDL_RenderCopy(renderer, texture, nullptr, &place);
        }
        SDL_DestroyTexture(texture);
        SDL_FreeSurface(image);
    }
    SDL_RenderFlush(renderer);
    drawn = drawn && (IMG_SavePNG(frame, output.c_str()) == 0 || fail("the PNG"));
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
    return drawn;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: same_work_start ASSETS_DIR DATA_DIR DOCUMENT OUTPUT_PNG\n");
        return 2;
    }
    const std::string assets = std::string(argv[1]) + "/";
    if (SDL_Init(0) != 0 || IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) == 0 || TTF_Init() != 0) {
        fail("SDL");
        return 1;
    }
    // Each library is used, so that every one stays linked as the game links it; none is set
    // up beyond that, as a headless start on a file:// document sets up neither audio nor HTTP.
    libdeflate_free_compressor(libdeflate_alloc_compressor(6));
    const std::string versions =
        fmt::format("mixer {}, zlib {}, {}", Mix_Linked_Version()->major, zlibVersion(), curl_version());

    TTF_Font* font = nullptr;
    const bool done = !versions.empty() && openSettings(std::string(argv[2]) + "/settings.sqlite") &&
                      readDocument(argv[3]) && (font = TTF_OpenFont((assets + "fonts/ipag.ttf").c_str(), 30)) != nullptr &&
                      drawTitle(assets, argv[4]);
    if (font != nullptr) TTF_CloseFont(font);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return done ? 0 : 1;
}
