// Any bytes as the index of a dictd database (with a small text beside it), and any word: the
// dictionary must open or fail as damaged, and a lookup must answer with a reply within the
// reply limit or fail as damaged, without crashing or reading out of bounds.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <fstream>

#include "fuzz/FuzzInput.h"
#include "lookup/LocalDictionary.h"
#include "lookup/LookupLimits.h"

namespace {

const char kText[] = "apple\n  a fruit\nbank\n  the side of a river; see {shore}\n.\nzebra\n";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceStandardOutput();
    std::ofstream(FuzzFolder() + "/fuzz.dict", std::ios::binary) << kText;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string word = input.ConsumeRandomLengthString(24);
    const std::string index = input.ConsumeRemainingBytesAsString();
    WriteFuzzInput(reinterpret_cast<const uint8_t*>(index.data()), index.size(), "fuzz.index");
    const std::string base = FuzzFolder() + "/fuzz";
    LocalDictionary dictionary;
    BString error;
    if (dictionary.SetTo(base.c_str(), &error) != B_OK) {
        if (error != "Dictionary is damaged")
            abort();
        return 0;
    }
    BString reply, message;
    if (dictionary.BuildDefineReply(word.c_str(), &reply, &message) != B_OK) {
        if (message != "Dictionary is damaged")
            abort();
        return 0;
    }
    if (reply.Length() > kReplyLimit + kReplyLimit / 4 || !reply.View().ends_with("\r\n"))
        abort();
    return 0;
}
