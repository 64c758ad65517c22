/*
 * Looks up the SDL2_mixer functions at run time and keeps them as one table of function pointers
 * for the whole process, or none if loading fails.
 */
#include "engine/platform/MixerLibrary.h"

#include <optional>

#include "engine/platform/SharedLibrary.h"

namespace engine {

namespace {

std::optional<MixerLibrary> load() {
    MixerLibrary m{};
    const bool loaded = loadLibrary(
        VORNIK_SDL2_MIXER_LIBRARY, libraryFunction("Mix_Init", m.init), libraryFunction("Mix_Quit", m.quit),
        libraryFunction("Mix_OpenAudio", m.openAudio), libraryFunction("Mix_CloseAudio", m.closeAudio),
        libraryFunction("Mix_AllocateChannels", m.allocateChannels), libraryFunction("Mix_LoadWAV_RW", m.loadWavRw),
        libraryFunction("Mix_FreeChunk", m.freeChunk), libraryFunction("Mix_LoadMUS", m.loadMusic),
        libraryFunction("Mix_FreeMusic", m.freeMusic), libraryFunction("Mix_PlayMusic", m.playMusic),
        libraryFunction("Mix_HaltMusic", m.haltMusic), libraryFunction("Mix_PlayingMusic", m.playingMusic),
        libraryFunction("Mix_PlayChannelTimed", m.playChannelTimed),
        libraryFunction("Mix_HaltChannel", m.haltChannel), libraryFunction("Mix_Volume", m.volume),
        libraryFunction("Mix_SetPanning", m.setPanning));
    // The table is handed out only when loadLibrary reports success; otherwise the result is
    // empty.
    return loaded ? std::optional<MixerLibrary>(m) : std::nullopt;
}

}  // namespace

const MixerLibrary* MixerLibrary::get() {
    // The static is initialised once, even with several threads calling, and a failed load is
    // remembered too: later calls return nullptr without trying again.
    static const std::optional<MixerLibrary> mixer = load();
    return mixer ? &*mixer : nullptr;
}

}  // namespace engine
