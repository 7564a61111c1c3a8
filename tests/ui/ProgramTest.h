// ProgramTest: the program as it runs, on the headless display. Each test gets a temporary
// home with a settings file and a source library of its own, the real application object
// with its main window, and the application's loop in a thread; the test drives the window
// through the display's input and the window's own messages, and the program is ended through
// the main window's close box when the test is over.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "FaultServer.h"
#include "HeadlessDisplay.h"
#include "Message.h"
#include "MessageRecorder.h"
#include "TestHome.h"
#include "app/DApplication.h"
#include "ui/DWindow.h"

inline constexpr bigtime_t kWaitLimit = 5000000;

struct TestSource {
    std::string name;
    std::string type;
    int port = 0;
};

// A source library of DICT sources at 127.0.0.1.
std::string LibraryText(const std::vector<TestSource>& sources);
// The default settings file, with the values of some keys replaced ({"Database", "2"}).
std::string SettingsText(const std::vector<std::pair<std::string, std::string>>& changes = {});

// The source menu's message for the source with this index.
BMessage SourceMessage(int8 source);

class ProgramTest : public testing::Test {
public:
    void TearDown() override;

    // Writes the two files and starts the program; the main window is shown and drawn.
    void Start(const std::string& settings, const std::string& library);
    // Starts with the default settings changed as given and three sources: "Slow", whose
    // server answers a byte at a time and never ends, so that its lookups run until they are
    // stopped; "Dict" (index 1), whose server sends a DICT reply of three definitions; and
    // "Refused" (index 2), at a port where nothing listens.
    void StartWithSources(const std::vector<std::pair<std::string, std::string>>& changes = {});
    // Closes the main window with its close box and waits until the program has ended and
    // the application object (and with it the settings store) is gone.
    void Quit();

    std::string SettingsPath() const;

    // Runs work with the window locked and returns what it returns.
    template <typename Work> auto Locked(Work work) {
        EXPECT_TRUE(window->Lock());
        struct Unlocker {
            DWindow* window;
            ~Unlocker() { window->Unlock(); }
        } unlocker{window};
        return work();
    }
    void Post(uint32 what);
    void Post(BMessage message);
    // Waits until the window has handled what reached it so far, what that posted in turn,
    // and has drawn.
    void Settle();
    // Waits, up to kWaitLimit, until the condition (checked with the window locked) holds.
    template <typename Condition> bool WaitUntil(Condition condition) {
        const bigtime_t deadline = system_time() + kWaitLimit;
        while (!Locked(condition)) {
            if (system_time() > deadline)
                return false;
            snooze(2000);
        }
        return true;
    }

    // Looks the word up at the "Slow" source (selected at the start) and stops the lookup
    // again: one more history entry.
    void LookUpAndStop(const char* word);
    // Looks "house" up at the "Dict" source and waits until its three definitions show.
    void ShowResults();
    // Grows the window with the About text, then shows these definitions as a finished lookup
    // would, with the word field holding word.
    void ShowDefinitions(const std::vector<std::string>& definitions, const char* word = "");

    // From now on, messages to the window with this code are recorded instead of handled.
    MessageRecorder* Record(uint32 what);

    // Types the keys into the window, one by one, with these modifiers held until the window
    // has handled them (and what they made it post to itself).
    void Type(const std::string& keys, uint32 modifiers = 0);

    TestHome home;
    std::unique_ptr<FaultServer> slowServer;
    std::unique_ptr<FaultServer> server;
    DApplication* app = nullptr;
    DWindow* window = nullptr;
    uint32 token = 0;

private:
    std::thread fLoop;
    std::vector<std::unique_ptr<MessageRecorder>> fRecorders;
};
