#include "engine/platform/Sdl.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/FontCache.h"

namespace engine {

namespace {

bool librariesStarted = false;

void shutdownSdl() {
    // Fonts belong to SDL_ttf and must be closed before it goes down.
    FontCache::getInstance()->clear();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

bool startLibraries() {
    if (SDL_Init(0) != 0) {
        log("SDL could not be started: {}", SDL_GetError());
        return false;
    }
    const int imageFormats = IMG_INIT_PNG | IMG_INIT_JPG;
    if ((IMG_Init(imageFormats) & imageFormats) != imageFormats) {
        log("SDL_image could not start PNG and JPEG support: {}", IMG_GetError());
    }
    if (TTF_Init() != 0) {
        log("SDL_ttf could not be started: {}", TTF_GetError());
        return false;
    }
    std::atexit(shutdownSdl);
    return true;
}

bool startVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("SDL video could not be started: {}", SDL_GetError());
        return false;
    }
    // The design-size frame is scaled to the window: smooth it rather than pick pixels.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    return true;
}

}  // namespace

bool initSdl(bool windowed) {
    if (!librariesStarted) {
        librariesStarted = startLibraries();
        if (!librariesStarted) {
            return false;
        }
    }
    return !windowed || startVideo();
}

}  // namespace engine
