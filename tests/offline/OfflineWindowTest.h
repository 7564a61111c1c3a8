// OfflineWindowTest: the program on the headless display (ProgramTest) with a source library
// of the test's own, whose sources may be local ones reading the sample dictionary.
#pragma once

#include <string>
#include <vector>

#include "tests/ui/ProgramTest.h"

struct LibrarySource {
    std::string name;
    std::string type;
    // The database for a local source; a remote source's host.
    std::string location = "127.0.0.1";
};

class OfflineWindowTest : public ProgramTest {
public:
    void SetUp() override;

    std::string Sample() const { return home.Path() + "/sample"; }
    std::string LibraryPath() const { return home.Path() + "/.config/Verbarium.xml"; }
    static std::string LibraryOf(const std::vector<LibrarySource>& sources);

    void StartWith(const std::vector<LibrarySource>& sources,
                   const std::vector<std::pair<std::string, std::string>>& settings = {});
    // Looks word up at the selected source and waits until the lookup has ended.
    void LookUp(const char* word);
    // The window point over the left part of the result view's byte at offset.
    BPoint PointOver(int32 offset);
};
