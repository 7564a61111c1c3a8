// Any bytes as a dictzip file: opening must succeed or fail as damaged, and a read of any range
// must give exactly the range's length or fail, without crashing or reading out of bounds.
// Reads of the same range through different chunks in the cache give the same bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "fuzz/FuzzInput.h"
#include "lookup/DictZip.h"

namespace {

// The local dictionary never asks for more than a reply may hold; keep reads far smaller.
constexpr uint64 kLongestRead = 256 * 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const uint64 offsets[2] = {input.ConsumeIntegral<uint64>(), input.ConsumeIntegral<uint64>()};
    const uint64 length = input.ConsumeIntegralInRange<uint64>(0, kLongestRead);
    const std::string file = input.ConsumeRemainingBytesAsString();
    DictZip zip;
    const status_t opened = zip.SetTo(
        WriteFuzzInput(reinterpret_cast<const uint8_t*>(file.data()), file.size(), "fuzz.dict.dz")
            .c_str());
    if (opened != B_OK) {
        if (opened != B_BAD_DATA)
            abort();
        return 0;
    }
    std::string first, again;
    for (uint64 offset : offsets) {
        offset = zip.Size() > 0 ? offset % (zip.Size() + 1) : 0;
        const status_t read = zip.Read(offset, length, &first);
        if (read == B_OK && first.size() != length)
            abort();
        if (read == B_BAD_VALUE && offset + length <= zip.Size())
            abort();
        // The second read finds the chunks cached.
        if (read == B_OK && (zip.Read(offset, length, &again) != B_OK || again != first))
            abort();
    }
    return 0;
}
