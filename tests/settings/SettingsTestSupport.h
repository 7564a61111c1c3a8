// The fixture of the settings store's tests: a settings file in a temporary home, and the
// store created on it and destroyed with their diagnostic lines captured.
#pragma once

#include <memory>
#include <string>

#include "settings/Settings.h"
#include "tests/library/StoreTestSupport.h"

// The file a store writes when every value is its default.
inline const std::string kDefaultFile = "Left: 235.00\n"
                                        "Right: 614.00\n"
                                        "Top: 327.00\n"
                                        "Bottom: 444.00\n"
                                        "SaveWindow: true\n"
                                        "Database: 0\n"
                                        "Colour: true\n"
                                        "ClearInput: true\n"
                                        "UseProxy: false\n"
                                        "ProxyAddr: 0\n"
                                        "ProxyPort: 0\n"
                                        "CheckUpdate: true\n"
                                        "PredictText: true\n"
                                        "XMLVersion: 0001\n";

class SettingsTest : public TempHomeTest {
protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        path = InHome("Verbarium");
    }

    // A store on a settings file holding text.
    std::unique_ptr<Settings> Load(const std::string& text) {
        WriteTextFile(path, text);
        return Open();
    }

    // A store on whatever is at path now.
    std::unique_ptr<Settings> Open() {
        std::unique_ptr<Settings> settings;
        output = CapturedOutput([&] { settings = std::make_unique<Settings>(path.c_str()); });
        return settings;
    }

    // Destroys the store, which writes the file; returns what it printed.
    static std::string Close(std::unique_ptr<Settings>& settings) {
        return CapturedOutput([&] { settings.reset(); });
    }

    std::string path;
    std::string output;
};
