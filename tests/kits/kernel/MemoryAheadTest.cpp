#include <gtest/gtest.h>

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "MemoryAhead.h"

namespace {

// Prepared pages are resident, and what the memory held stays as it was: the room of a reply
// is prepared around the part already received.
TEST(MemoryAhead, PreparedPagesAreResidentAndKeepTheirBytes) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t length = 64 * page;
    void* mapping =
        mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    char* memory = static_cast<char*>(mapping);
    std::memset(memory, 'r', 3 * page + 10);

    // From inside a page: the pages wholly inside the range are made ready.
    BPrivate::PrepareMemory(memory + 10, length - 10);
    std::vector<unsigned char> resident(64);
    ASSERT_EQ(mincore(memory, length, resident.data()), 0);
    for (size_t i = 1; i < 64; i++)
        EXPECT_TRUE(resident[i] & 1) << "page " << i;
    for (size_t i = 0; i < 3 * page + 10; i++)
        ASSERT_EQ(memory[i], 'r') << "byte " << i;
    EXPECT_EQ(memory[3 * page + 10], 0);
    munmap(mapping, length);
}

// Released pages leave memory and read as zeros; the bytes before them stay: the room of a
// reply that was prepared and not filled is given back after its end.
TEST(MemoryAhead, ReleasedPagesGoBackAndReadAsZeros) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t length = 64 * page;
    void* mapping =
        mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    char* memory = static_cast<char*>(mapping);
    std::memset(memory, 'r', length);

    BPrivate::ReleaseMemory(memory + 3 * page + 10, length - 3 * page - 10);
    std::vector<unsigned char> resident(64);
    ASSERT_EQ(mincore(memory, length, resident.data()), 0);
    for (size_t i = 0; i < 4; i++)
        EXPECT_TRUE(resident[i] & 1) << "page " << i;
    for (size_t i = 4; i < 64; i++)
        EXPECT_FALSE(resident[i] & 1) << "page " << i;
    for (size_t i = 0; i < 4 * page; i++)
        ASSERT_EQ(memory[i], 'r') << "byte " << i;
    EXPECT_EQ(memory[4 * page], 0);
    EXPECT_EQ(memory[length - 1], 0);
    munmap(mapping, length);
}

} // namespace
