// Any bytes as a source library: the load must not crash, read out of bounds or hang.
#include "fuzz/FuzzInput.h"
#include "library/XMLPrefs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceStandardOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    XMLPrefs prefs(WriteFuzzInput(data, size, "Verbarium.xml").c_str());
    const int32 count = prefs.GetNumberOfSources();
    for (int32 i = 0; i < count; ++i) {
        BString fields[SourceField::COUNT];
        prefs.GetSource(i, fields);
        if (prefs.GetSourceName(i) != fields[SourceField::NAME])
            abort();
    }
    return 0;
}
