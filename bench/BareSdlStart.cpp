// The least a headless start of the game must do, for the launch benchmark's baseline: start
// SDL and SDL_ttf, open the game's font, make the offscreen frame of the design size with the
// software renderer and draw one (cleared) frame.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>

int main() {
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "SDL could not be started: %s\n", SDL_GetError());
        return 1;
    }
    TTF_Font* font = TTF_OpenFont(VORNIK_DEFAULT_FONT, 30);
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 640, 1136, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = frame != nullptr ? SDL_CreateSoftwareRenderer(frame) : nullptr;
    if (font == nullptr || renderer == nullptr) {
        std::fprintf(stderr, "the font or the frame could not be made: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderFlush(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
