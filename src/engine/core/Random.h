#pragma once

namespace engine {

/// The engine's own seedable random generator (independent of the C library's rand()).
void setRandomSeed(unsigned seed);
/// A uniformly drawn integer in [low, high], both included.
int randomInt(int low, int high);

}  // namespace engine
