#include "MemoryAhead.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace BPrivate {

void PrepareMemory(void* start, size_t length) {
    static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t from = (reinterpret_cast<uintptr_t>(start) + page - 1) & ~(page - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(start) + length) & ~(page - 1);
    if (from < to)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
}

} // namespace BPrivate
