#pragma once
// The heap's high-water mark: this program's malloc family counts the bytes it hands out,
// so that a benchmark can tell the peak memory of one piece of work.

#include <cstddef>

namespace bench {

/// Bytes in use on the heap now.
std::size_t heapInUse();
/// Starts a new high-water mark at what is in use now.
void resetHeapPeak();
/// The most bytes in use since the last reset.
std::size_t heapPeak();

}  // namespace bench
