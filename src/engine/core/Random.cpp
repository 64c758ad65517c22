/*
 * Draws from one shared generator, whose default seed repeats the same sequence each run until
 * reseeded.
 */
#include "engine/core/Random.h"

#include <random>
#include <utility>

namespace engine {

namespace {
std::mt19937& generator() {
    static std::mt19937 engine;
    return engine;
}
}  // namespace

void setRandomSeed(unsigned seed) {
    generator().seed(seed);
}

int randomInt(int low, int high) {
    // Reversed bounds are swapped: (5, 2) draws from 2 to 5.
    if (high < low) {
        std::swap(low, high);
    }
    return std::uniform_int_distribution<int>(low, high)(generator());
}

}  // namespace engine
