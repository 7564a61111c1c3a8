/*
 * Runs the real application on a temporary home and drives it from the test's thread. Start writes
 * the two files made by the text builders, constructs the application and gives its loop to fLoop;
 * after that, window state is touched under Locked or changed by posted messages, and Settle lets
 * the window catch up. Quit ends the loop, joins the thread, deletes the application and then
 * frees the recorders, in that order. TearDown calls it when the test has not.
 */
#include "ProgramTest.h"

#include "AppDefs.h"
#include "DisplayServer.h"
#include "Ports.h"
#include "TextControl.h"
#include "app/Constants.h"
#include "ui/DView.h"

using namespace BPrivate::Headless;

namespace {

// The settings file the program ships with.
const std::vector<std::pair<std::string, std::string>> kDefaultSettings = {
    {"Left", "235.00"},      {"Right", "614.00"},    {"Top", "327.00"},  {"Bottom", "444.00"},
    {"SaveWindow", "true"},  {"Database", "0"},      {"Colour", "true"}, {"ClearInput", "true"},
    {"UseProxy", "false"},   {"ProxyAddr", "0"},     {"ProxyPort", "0"}, {"CheckUpdate", "false"},
    {"PredictText", "true"}, {"XMLVersion", "0001"},
};

// The doubled backslashes put \r and \n into the file as two-character escapes; the single \n are
// the file's own line breaks.
std::string SourceText(const TestSource& source) {
    return "<LIBRARY>\n"
           "  <SOURCE>\n"
           "    <NAME>" +
           source.name + "</NAME>\n    <TYPE>" + source.type +
           "</TYPE>\n"
           "    <LOCATION>127.0.0.1</LOCATION>\n"
           "    <PORT>" +
           std::to_string(source.port) +
           "</PORT>\n"
           "    <HTTP>no</HTTP>\n"
           "  </SOURCE>\n"
           "  <DATA>\n"
           "    <OPEN>DEFINE gcide \"$word\"\\r\\nQUIT\\r\\n</OPEN>\n"
           "    <CLOSE></CLOSE>\n"
           "  </DATA>\n"
           "  <LIST>\n"
           "    <LIST START>150 </LIST START>\n"
           "    <LIST END>\\n250 </LIST END>\n"
           "  </LIST>\n"
           "  <ITEM>\n"
           "    <ITEM START>151 </ITEM START>\n"
           "    <ITEM END>\\r\\n.\\r</ITEM END>\n"
           "    <REFERENCE START></REFERENCE START>\n"
           "    <REFERENCE END></REFERENCE END>\n"
           "    <LINK START></LINK START>\n"
           "    <LINK END></LINK END>\n"
           "  </ITEM>\n"
           "  <NO RESULTS>552 </NO RESULTS>\n"
           "</LIBRARY>\n\n";
}

} // namespace

// Each source becomes a <LIBRARY> element of its own, with no common root. The order of the vector
// gives the indices that SourceMessage uses, and an empty vector gives an empty text.
std::string LibraryText(const std::vector<TestSource>& sources) {
    std::string text;
    for (const TestSource& source : sources)
        text += SourceText(source);
    return text;
}

// Keeps the order of the defaults. If changes names a key twice the last value wins, and a key
// that has no default is left out.
std::string SettingsText(const std::vector<std::pair<std::string, std::string>>& changes) {
    std::string text;
    for (const auto& [key, value] : kDefaultSettings) {
        std::string line = value;
        for (const auto& [changedKey, changedValue] : changes) {
            if (changedKey == key)
                line = changedValue;
        }
        text += key + ": " + line + "\n";
    }
    return text;
}

BMessage SourceMessage(int8 source) {
    BMessage message(CHANGE_SOURCE);
    message.AddInt8("sourceNumber", source);
    return message;
}

void ProgramTest::TearDown() {
    // The application is null when the test has called Quit itself or Start failed before making
    // it.
    if (app != nullptr)
        Quit();
    SetModifiers(0);
}

std::string ProgramTest::SettingsPath() const {
    return home.Path() + "/.config/Verbarium";
}

void ProgramTest::Start(const std::string& settings, const std::string& library) {
    const std::string folder = home.MakeFolder(".config");
    ASSERT_TRUE(WriteFileText(SettingsPath(), settings));
    ASSERT_TRUE(WriteFileText(folder + "/Verbarium.xml", library));
    BPrivate::UseHeadlessDisplay();
    app = new DApplication();
    window = app->mainWindow;
    ASSERT_NE(window, nullptr);
    token = window->ServerToken();
    fLoop = std::thread([this] { app->Run(); });
    Settle();
}

void ProgramTest::StartWithSources(
    const std::vector<std::pair<std::string, std::string>>& changes) {
    // Both servers start before the library is written, since it holds their ports.
    slowServer = std::make_unique<FaultServer>(FaultServer::Behaviour::kTrickle);
    ASSERT_EQ(slowServer->Start(), "");
    server = std::make_unique<FaultServer>(FaultServer::Behaviour::kReply,
                                           ReadFileText(TEST_FIXTURE_DIR "/gcide_house.raw"));
    ASSERT_EQ(server->Start(), "");
    Start(SettingsText(changes), LibraryText({{"Slow", "remote", slowServer->Port()},
                                              {"Dict", "remote", server->Port()},
                                              {"Refused", "remote", FindFreePort()}}));
}

void ProgramTest::Quit() {
    if (window != nullptr)
        PressCloseBox(token);
    else
        app->PostMessage(B_QUIT_REQUESTED);
    // There is no thread to join when Start stopped at a null window.
    if (fLoop.joinable())
        fLoop.join();
    delete app;
    app = nullptr;
    window = nullptr;
    // The window holds plain pointers to these filters, so they may go only after the application
    // and its thread are gone.
    fRecorders.clear();
}

MessageRecorder* ProgramTest::Record(uint32 what) {
    fRecorders.push_back(std::make_unique<MessageRecorder>(what));
    // The window's thread is already running, so its filter list is changed under the lock. The
    // returned pointer is valid until Quit.
    Locked([&] { window->AddCommonFilter(fRecorders.back().get()); });
    return fRecorders.back().get();
}

void ProgramTest::Post(uint32 what) {
    window->PostMessage(what);
}

void ProgramTest::Post(BMessage message) {
    window->PostMessage(&message);
}

// Three rounds cover a message, what it posts, and what that posts in turn; a longer chain needs
// more rounds.
void ProgramTest::Settle() {
    // Each round lets the window handle what the previous round made it post to itself.
    for (int round = 0; round < 3; round++)
        ASSERT_TRUE(WaitForUpdate(token, kWaitLimit));
}

void ProgramTest::LookUpAndStop(const char* word) {
    Locked([&] { window->mainView->termControl->SetText(word); });
    // The first message starts the lookup and the second stops it.
    Post(FIND_TERM);
    Post(FIND_TERM);
    Settle();
}

void ProgramTest::ShowResults() {
    Locked([&] { window->mainView->termControl->SetText("house"); });
    Post(SourceMessage(1));
    Post(FIND_TERM);
    ASSERT_TRUE(WaitUntil([&] { return window->searchState == 2; }));
    // The title is awaited as well as the state, so that the first of the three definitions is
    // known to be on show.
    ASSERT_TRUE(WaitUntil([&] { return BString(window->Title()) == "Verbarium: 1 of 3"; }));
    Settle();
}

void ProgramTest::ShowDefinitions(const std::vector<std::string>& definitions, const char* word) {
    // The About text is handled completely before the definitions are set, or it could replace
    // them.
    Post(SHOW_ABOUT);
    Settle();
    Locked([&] {
        window->definitions.clear();
        for (const std::string& definition : definitions)
            window->definitions.emplace_back(definition.c_str());
        // This is the last index, not a count: three definitions give 2.
        window->lastDefinition = int32(definitions.size()) - 1;
        window->searchState = SEARCH_SHOWN;
        window->mainView->termControl->SetText(word);
        window->ChangeDefinition(0);
    });
    Settle();
}

void ProgramTest::Type(const std::string& keys, uint32 modifiers) {
    SetModifiers(modifiers);
    TypeText(token, keys.c_str());
    Settle();
    SetModifiers(0);
}
