// TestHome: a temporary HOME (and XDG_CONFIG_HOME) for one test, removed with everything in it
// when the test ends. The folder can be entered by every user, since dictd reads its database
// as its own user.
#pragma once

#include <string>

class TestHome {
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    const std::string& Path() const { return fPath; }
    // A path inside the home.
    std::string File(const std::string& name) const { return fPath + "/" + name; }
    // A new, empty folder inside the home.
    std::string MakeFolder(const std::string& name) const;

private:
    std::string fPath;
    std::string fOldHome;
    std::string fOldConfigHome;
    bool fHadHome;
    bool fHadConfigHome;
};

// The whole content of a file; empty when it cannot be read.
std::string ReadFileText(const std::string& path);
bool WriteFileText(const std::string& path, const std::string& text);
