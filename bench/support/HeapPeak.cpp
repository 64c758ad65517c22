/*
 * Defines the program's malloc family over glibc's, and while a count is on keeps a running total
 * of held bytes and its peak. The totals are atomic and shared by the whole process, so
 * allocations on other threads count too.
 */
#include "support/HeapPeak.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>

// glibc's own entry points, which these definitions wrap.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);
}

namespace {

std::atomic<bool> counting{false};
// Bytes handed out less bytes taken back since the count started (frees of older blocks
// make it go down), and its highest value.
std::atomic<long long> held{0};
std::atomic<long long> peak{0};

void* counted(void* pointer) {
    if (pointer != nullptr && counting.load(std::memory_order_relaxed)) {
        // The usable size, not the requested one, because a later free can ask for the same figure
        // again from the pointer alone.
        const auto size = static_cast<long long>(malloc_usable_size(pointer));
        const long long now = held.fetch_add(size) + size;
        long long seen = peak.load();
        // A failed exchange reloads seen, so the loop ends once the peak is stored or another
        // thread has set one at least as high.
        while (now > seen && !peak.compare_exchange_weak(seen, now)) {
        }
    }
    return pointer;
}

void uncount(void* pointer) {
    if (pointer != nullptr && counting.load(std::memory_order_relaxed)) {
        held.fetch_sub(static_cast<long long>(malloc_usable_size(pointer)));
    }
}

}  // namespace

extern "C" {

void* malloc(size_t size) { return counted(__libc_malloc(size)); }

void* calloc(size_t count, size_t size) { return counted(__libc_calloc(count, size)); }

void* realloc(void* pointer, size_t size) {
    const bool count = counting.load(std::memory_order_relaxed);
    // Read before the call, since the old block may be gone afterwards.
    const auto before = count && pointer != nullptr ? static_cast<long long>(malloc_usable_size(pointer)) : 0;
    void* moved = __libc_realloc(pointer, size);
    if (moved == nullptr && size != 0) return nullptr;  // the old block is still there
    // Resizing 100 usable bytes to 160 takes off 100 and adds 160. Outside a count, before is 0.
    held.fetch_sub(before);
    return counted(moved);
}

void free(void* pointer) {
    // Must come first: the size cannot be read from a freed block.
    uncount(pointer);
    __libc_free(pointer);
}

void* memalign(size_t alignment, size_t size) { return counted(__libc_memalign(alignment, size)); }

void* aligned_alloc(size_t alignment, size_t size) { return counted(__libc_memalign(alignment, size)); }

int posix_memalign(void** result, size_t alignment, size_t size) {
    void* pointer = counted(__libc_memalign(alignment, size));
    if (pointer == nullptr) return ENOMEM;
    *result = pointer;
    return 0;
}

}  // extern "C"

namespace bench {

void startHeapCount() {
    held.store(0);
    peak.store(0);
    // Switched on last, so that the count starts from cleared totals.
    counting.store(true);
}

std::size_t stopHeapCount() {
    counting.store(false);
    // Not negative even when more is freed than allocated: the peak starts at 0 and is only
    // raised.
    return static_cast<std::size_t>(peak.load());
}

}  // namespace bench
