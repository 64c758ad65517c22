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

std::atomic<std::size_t> inUse{0};
std::atomic<std::size_t> peak{0};

void* counted(void* pointer) {
    if (pointer != nullptr) {
        const std::size_t now = inUse.fetch_add(malloc_usable_size(pointer)) + malloc_usable_size(pointer);
        std::size_t seen = peak.load();
        while (now > seen && !peak.compare_exchange_weak(seen, now)) {
        }
    }
    return pointer;
}

void uncount(void* pointer) {
    if (pointer != nullptr) inUse.fetch_sub(malloc_usable_size(pointer));
}

}  // namespace

extern "C" {

void* malloc(size_t size) { return counted(__libc_malloc(size)); }

void* calloc(size_t count, size_t size) { return counted(__libc_calloc(count, size)); }

void* realloc(void* pointer, size_t size) {
    const std::size_t before = pointer != nullptr ? malloc_usable_size(pointer) : 0;
    void* moved = __libc_realloc(pointer, size);
    if (moved == nullptr && size != 0) return nullptr;  // the old block is still there
    inUse.fetch_sub(before);
    return counted(moved);
}

void free(void* pointer) {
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

std::size_t heapInUse() { return inUse.load(); }

void resetHeapPeak() { peak.store(inUse.load()); }

std::size_t heapPeak() { return peak.load(); }

}  // namespace bench
