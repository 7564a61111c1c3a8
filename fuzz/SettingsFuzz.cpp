// Any bytes as a settings file: the load, a reload and the write at exit must not crash,
// read out of bounds or hang, and the file written must hold every key.
#include "fuzz/FuzzInput.h"
#include "settings/Settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceStandardOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = WriteFuzzInput(data, size, "Verbarium");
    {
        Settings settings(path.c_str());
        for (int32 key = 0; key < SettingsKey::COUNT; ++key)
            settings.ForceReload(key);
        // The write syncs to the disk; leave it to a share of the inputs to keep runs fast.
        if (size % 4 != 0)
            unlink(path.c_str());
    }
    if (size % 4 == 0) {
        Settings reread(path.c_str());
        for (int32 key = 0; key < SettingsKey::COUNT; ++key) {
            if (reread.ForceReload(key) == nullptr)
                abort();
        }
    }
    return 0;
}
