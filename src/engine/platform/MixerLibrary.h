#pragma once
// SDL_mixer, loaded when sound is first opened: a run without sound (headless, tests) never
// maps the mixer and the dozens of codec libraries it depends on into the process.

#include <SDL_mixer.h>

namespace engine {

/// The SDL_mixer functions the audio backend calls, looked up in the loaded library.
struct MixerLibrary {
    decltype(&Mix_Init) init;
    decltype(&Mix_Quit) quit;
    decltype(&Mix_OpenAudio) openAudio;
    decltype(&Mix_CloseAudio) closeAudio;
    decltype(&Mix_AllocateChannels) allocateChannels;
    decltype(&Mix_LoadWAV_RW) loadWavRw;
    decltype(&Mix_FreeChunk) freeChunk;
    decltype(&Mix_LoadMUS) loadMusic;
    decltype(&Mix_FreeMusic) freeMusic;
    decltype(&Mix_PlayMusic) playMusic;
    decltype(&Mix_HaltMusic) haltMusic;
    decltype(&Mix_PlayingMusic) playingMusic;
    decltype(&Mix_PlayChannelTimed) playChannelTimed;
    decltype(&Mix_HaltChannel) haltChannel;
    decltype(&Mix_Volume) volume;
    decltype(&Mix_SetPanning) setPanning;

    /// The process's mixer, loaded by the first call and kept until the process ends; nullptr
    /// (the reason logged once) when the library or one of its functions cannot be found.
    static const MixerLibrary* get();
};

}  // namespace engine
