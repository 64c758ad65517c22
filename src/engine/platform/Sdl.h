#pragma once
// Process-wide start-up of the SDL libraries the engine draws and decodes with.

namespace engine {

/// Starts SDL, SDL_image (PNG, JPEG) and SDL_ttf once per process; later calls only add the
/// video subsystem when a window is wanted and it is not up yet. Everything is shut down at
/// exit. Headless runs need no video subsystem: they draw with the software renderer into a
/// surface. Returns false when a library could not be started (logged).
bool initSdl(bool windowed);

}  // namespace engine
