#include <gtest/gtest.h>

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "MemoryAhead.h"

namespace {

// Sixty-four pages of private memory, and which of them are resident.
class Pages {
public:
    Pages() : fPage(size_t(sysconf(_SC_PAGESIZE))) {
        void* mapping =
            mmap(nullptr, Length(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        fMemory = mapping != MAP_FAILED ? static_cast<char*>(mapping) : nullptr;
    }
    ~Pages() {
        if (fMemory != nullptr)
            munmap(fMemory, Length());
    }
    Pages(const Pages&) = delete;
    Pages& operator=(const Pages&) = delete;

    static constexpr size_t kCount = 64;
    size_t Page() const { return fPage; }
    size_t Length() const { return kCount * fPage; }
    char* Memory() const { return fMemory; }
    std::vector<bool> Resident() const {
        std::vector<unsigned char> pages(kCount);
        EXPECT_EQ(mincore(fMemory, Length(), pages.data()), 0);
        std::vector<bool> resident;
        for (unsigned char page : pages)
            resident.push_back(page & 1);
        return resident;
    }

private:
    size_t fPage;
    char* fMemory;
};

// Prepared pages are resident, and what the memory held stays as it was: the room of a reply
// is prepared around the part already received.
TEST(MemoryAhead, PreparedPagesAreResidentAndKeepTheirBytes) {
    Pages pages;
    ASSERT_NE(pages.Memory(), nullptr);
    char* memory = pages.Memory();
    const size_t page = pages.Page();
    std::memset(memory, 'r', 3 * page + 10);

    // From inside a page: the pages wholly inside the range are made ready.
    BPrivate::PrepareMemory(memory + 10, pages.Length() - 10);
    const std::vector<bool> resident = pages.Resident();
    for (size_t i = 1; i < Pages::kCount; i++)
        EXPECT_TRUE(resident[i]) << "page " << i;
    for (size_t i = 0; i < 3 * page + 10; i++)
        ASSERT_EQ(memory[i], 'r') << "byte " << i;
    EXPECT_EQ(memory[3 * page + 10], 0);
}

// Released pages leave memory and read as zeros; the bytes before them stay: the room of a
// reply that was prepared and not filled is given back after its end.
TEST(MemoryAhead, ReleasedPagesGoBackAndReadAsZeros) {
    Pages pages;
    ASSERT_NE(pages.Memory(), nullptr);
    char* memory = pages.Memory();
    const size_t page = pages.Page();
    std::memset(memory, 'r', pages.Length());

    BPrivate::ReleaseMemory(memory + 3 * page + 10, pages.Length() - 3 * page - 10);
    const std::vector<bool> resident = pages.Resident();
    for (size_t i = 0; i < Pages::kCount; i++)
        EXPECT_EQ(resident[i], i < 4) << "page " << i;
    for (size_t i = 0; i < 4 * page; i++)
        ASSERT_EQ(memory[i], 'r') << "byte " << i;
    EXPECT_EQ(memory[4 * page], 0);
    EXPECT_EQ(memory[pages.Length() - 1], 0);
}

} // namespace
