#include "engine/platform/MixerLibrary.h"

#include <SDL.h>

#include <optional>

#include "engine/core/Log.h"

namespace engine {

namespace {

template <typename Function>
bool lookUp(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    return function != nullptr;
}

std::optional<MixerLibrary> load() {
    void* library = SDL_LoadObject(VORNIK_SDL2_MIXER_LIBRARY);
    if (library == nullptr) {
        log("Audio: {} cannot be loaded: {}", VORNIK_SDL2_MIXER_LIBRARY, SDL_GetError());
        return std::nullopt;
    }
    MixerLibrary mixer{};
    const bool found = lookUp(library, "Mix_Init", mixer.init) && lookUp(library, "Mix_Quit", mixer.quit) &&
                       lookUp(library, "Mix_OpenAudio", mixer.openAudio) &&
                       lookUp(library, "Mix_CloseAudio", mixer.closeAudio) &&
                       lookUp(library, "Mix_AllocateChannels", mixer.allocateChannels) &&
                       lookUp(library, "Mix_LoadWAV_RW", mixer.loadWavRw) &&
                       lookUp(library, "Mix_FreeChunk", mixer.freeChunk) &&
                       lookUp(library, "Mix_LoadMUS", mixer.loadMusic) &&
                       lookUp(library, "Mix_FreeMusic", mixer.freeMusic) &&
                       lookUp(library, "Mix_PlayMusic", mixer.playMusic) &&
                       lookUp(library, "Mix_HaltMusic", mixer.haltMusic) &&
                       lookUp(library, "Mix_PlayingMusic", mixer.playingMusic) &&
                       lookUp(library, "Mix_PlayChannelTimed", mixer.playChannelTimed) &&
                       lookUp(library, "Mix_HaltChannel", mixer.haltChannel) &&
                       lookUp(library, "Mix_Volume", mixer.volume) &&
                       lookUp(library, "Mix_SetPanning", mixer.setPanning);
    if (!found) {
        log("Audio: {} lacks a function the game needs: {}", VORNIK_SDL2_MIXER_LIBRARY, SDL_GetError());
        SDL_UnloadObject(library);
        return std::nullopt;
    }
    return mixer;
}

}  // namespace

const MixerLibrary* MixerLibrary::get() {
    static const std::optional<MixerLibrary> mixer = load();
    return mixer ? &*mixer : nullptr;
}

}  // namespace engine
