#pragma once
// Looking up the functions of a library loaded at run time (SDL_LoadObject), for the
// libraries the engine loads only when it first needs them.

#include <SDL.h>

#include <type_traits>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

/// One function to look up: its exported name, and where its address goes.
template <typename Function>
std::pair<const char*, Function*> libraryFunction(const char* name, Function& function) {
    return {name, &function};
}

/// Loads the library by its file name and fills every function's address; false (logged,
/// the library unloaded again) when the library or any of the functions cannot be found.
/// A successfully loaded library stays loaded until the process ends.
template <typename... Functions>
bool loadLibrary(const char* file, std::pair<const char*, Functions*>... functions) {
    void* library = SDL_LoadObject(file);
    if (library == nullptr) {
        log("{} cannot be loaded: {}", file, SDL_GetError());
        return false;
    }
    const auto find = [library](const char* name, auto* function) {
        *function = reinterpret_cast<std::remove_pointer_t<decltype(function)>>(SDL_LoadFunction(library, name));
        return *function != nullptr;
    };
    if (!(find(functions.first, functions.second) && ...)) {
        log("{} lacks a function the game needs: {}", file, SDL_GetError());
        SDL_UnloadObject(library);
        return false;
    }
    return true;
}

}  // namespace engine
