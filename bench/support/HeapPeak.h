#pragma once
// The heap's high-water mark over one piece of work: while counting, this program's malloc
// family adds up the bytes it hands out and takes back. Outside a count it only passes calls
// on, so timed runs pay next to nothing for it.

#include <cstddef>

namespace bench {

/// Starts counting from zero.
void startHeapCount();
/// Stops counting; returns the most bytes the heap held above its level at the start.
std::size_t stopHeapCount();

}  // namespace bench
