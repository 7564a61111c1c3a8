/*
 * Turns byte ranges into page-aligned madvise calls, rounding inwards so that neighbouring data on
 * a shared page is not touched, which matters most when pages are dropped.
 */
#include "MemoryAhead.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace BPrivate {

namespace {

void AdviseWholePages(void* start, size_t length, int advice) {
    static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    // With 4096-byte pages, start 5000 and length 10000 give 8192 to 12288, one page. A range
    // without a whole page makes no call.
    const uintptr_t from = (reinterpret_cast<uintptr_t>(start) + page - 1) & ~(page - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(start) + length) & ~(page - 1);
    if (from < to)
        madvise(reinterpret_cast<void*>(from), to - from, advice);
}

} // namespace

void PrepareMemory(void* start, size_t length) {
    AdviseWholePages(start, length, MADV_POPULATE_WRITE);
}

void ReleaseMemory(void* start, size_t length) {
    AdviseWholePages(start, length, MADV_DONTNEED);
}

} // namespace BPrivate
