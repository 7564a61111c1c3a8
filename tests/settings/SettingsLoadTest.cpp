/*
 * Checks how Settings reads its text file: the messages it prints, the defaults for missing keys,
 * the reading of each kind of value, and what a reload or a concurrent change does. Whole
 * scenarios use the SettingsTest fixture directly and compare the printed text in output. The
 * rules for single values are rows of LoadCases, which SettingsLoadTest runs through one common
 * body.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "tests/settings/SettingsTestSupport.h"

namespace {

TEST_F(SettingsTest, PrintsEveryStepOfALoad) {
    std::unique_ptr<Settings> settings = Load(kDefaultFile);
    // The whole text is compared, so the order of the keys and each tab count. The size of 208 is
    // that of kDefaultFile; a change to that text must be followed here and in the reload test.
    EXPECT_EQ(output, "Settings:\tEntering.\n"
                      "Settings:\tFile is 208 bytes.\n"
                      "Settings:\tRead file\n"
                      "Settings:\tParsing settings\n"
                      "ParseSettings:\tEntered\n"
                      "ParseSettings:\tLeft:  is \"235.00\"\n"
                      "ParseSettings:\tRight:  is \"614.00\"\n"
                      "ParseSettings:\tTop:  is \"327.00\"\n"
                      "ParseSettings:\tBottom:  is \"444.00\"\n"
                      "ParseSettings:\tSaveWindow:  is \"true\"\n"
                      "ParseSettings:\tDatabase:  is \"0\"\n"
                      "ParseSettings:\tColour:  is \"true\"\n"
                      "ParseSettings:\tUseProxy:  is \"false\"\n"
                      "ParseSettings:\tProxyAddr:  is \"0\"\n"
                      "ParseSettings:\tProxyPort:  is \"0\"\n"
                      "ParseSettings:\tClearInput:  is \"true\"\n"
                      "ParseSettings:\tCheckUpdate:  is \"true\"\n"
                      "ParseSettings:\tPredictText:  is \"true\"\n"
                      "ParseSettings:\tXMLVersion:  is \"0001\"\n"
                      "ParseSettings:\tCalling ConvertSettings\n"
                      "ParseSettings:\tExiting\n"
                      "Settings:\tExiting\n");
    EXPECT_EQ(settings->GetOkay(), 0);
}

TEST_F(SettingsTest, AnEmptyFileGivesEveryDefault) {
    std::unique_ptr<Settings> settings = Load("");
    EXPECT_EQ(settings->GetOkay(), 0);
    // BRect takes left, top, right, bottom, while the messages name left, right, top, bottom.
    EXPECT_EQ(settings->GetRect(), BRect(235, 327, 614, 444));
    EXPECT_TRUE(settings->GetSaveWindow());
    EXPECT_EQ(settings->GetDatabase(), 0);
    EXPECT_TRUE(settings->GetColour());
    EXPECT_FALSE(settings->GetProxy());
    EXPECT_STREQ(settings->GetProxyAddr(), "0");
    EXPECT_EQ(settings->GetProxyPort(), 0);
    EXPECT_TRUE(settings->GetClearInput());
    EXPECT_TRUE(settings->GetCheckUpdate());
    EXPECT_TRUE(settings->GetPredictText());
    EXPECT_STREQ(settings->GetXMLVersion(), "0001");
    EXPECT_NE(output.find("ParseSettings:\tCouldn't find Left:  used default of 235.00 instead\n"
                          "ParseSettings:\tCouldn't find Right:  used default of 614.00 instead\n"),
              std::string::npos);
    // One message is expected for each of the 14 keys. Searching on from at + 1 finds the next
    // message without meeting the same one again.
    size_t defaults = 0;
    for (size_t at = output.find("Couldn't find"); at != std::string::npos;
         at = output.find("Couldn't find", at + 1))
        ++defaults;
    EXPECT_EQ(defaults, 14u);
}

TEST_F(SettingsTest, AMissingFileFailsTheLoadAndIsNeverCreated) {
    std::unique_ptr<Settings> settings = Open();
    EXPECT_EQ(output, "Settings:\tEntering.\nSettings:\tError opening file " + path +
                          "\nSettings:\tExiting\n");
    EXPECT_EQ(settings->GetOkay(), -1);
    // A failed load does not fill in the defaults of an empty file: the rectangle is the invalid
    // one that a BRect has by default.
    EXPECT_EQ(settings->GetRect(), BRect(0, 0, -1, -1));
    EXPECT_STREQ(settings->GetProxyAddr(), "0");
    EXPECT_EQ(Close(settings), "~Settings:\tEntered\n~Settings:\tExiting\n");
    // Checked after Close, so that neither opening nor destroying the settings may create the
    // file.
    EXPECT_FALSE(std::filesystem::exists(path));
}

// One row of the value tests. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores. The text is a std::string because one row contains a
// zero byte.
struct LoadCase {
    const char* name;
    std::string text;
    std::function<void(const Settings&)> check;
};

// Numbers are read as far as they make sense: "12.5abc" gives 12.5, "-3e2" gives -300 and ".5e"
// gives 0.5, while "inf", "nan" and a lone "-" give 0. "0x10" also gives 0, as reading stops at
// the x.
std::vector<LoadCase> LoadCases() {
    // An expected value proves most where it differs from the default. Colour defaults to true, so
    // false from "junk Colour: false" shows that the key was found in mid-line; true from
    // "SaveWindow:false" shows that the key without its blank was not found.
    return {
        {"KeysMatchInAnyCase", "savewindow: false\ncolour: TRUE\n",
         [](const Settings& s) {
             EXPECT_FALSE(s.GetSaveWindow());
             // The value is compared without regard to case as well, since a text other than true
             // would give false.
             EXPECT_TRUE(s.GetColour());
         }},
        {"KeysMatchAnywhere", "junk Colour: false\n",
         [](const Settings& s) { EXPECT_FALSE(s.GetColour()); }},
        {"CarriageReturnStaysInTheValue", "SaveWindow: true\r\nProxyAddr: host\r\n",
         [](const Settings& s) {
             // The value is "true" plus a carriage return, which is not "true", so the result is
             // false and not the default.
             EXPECT_FALSE(s.GetSaveWindow());
             EXPECT_STREQ(s.GetProxyAddr(), "host\r");
         }},
        {"KeyWithoutItsBlankIsMissing", "SaveWindow:false\n",
         [](const Settings& s) { EXPECT_TRUE(s.GetSaveWindow()); }},
        {"LastLineWithoutTerminatorIsMissing", "Database: 2\nXMLVersion: 0042",
         [](const Settings& s) {
             // The entry has no line feed at its end, so it counts as missing and the default
             // applies; the complete line before it is still read.
             EXPECT_STREQ(s.GetXMLVersion(), "0001");
             EXPECT_EQ(s.GetDatabase(), 2);
         }},
        {"FirstOfTwoEntriesWins", "Database: 3\nDatabase: 4\n",
         [](const Settings& s) { EXPECT_EQ(s.GetDatabase(), 3); }},
        {"OnlyTrueIsTrue", "CheckUpdate: 1\nPredictText: yes\nClearInput: true \n",
         [](const Settings& s) {
             EXPECT_FALSE(s.GetCheckUpdate());
             EXPECT_FALSE(s.GetPredictText());
             // The blank after "true" is part of the value and makes it false.
             EXPECT_FALSE(s.GetClearInput());
         }},
        {"TextsAreTakenUnchanged", "ProxyAddr:  proxy.example \nXMLVersion: \n",
         [](const Settings& s) {
             // Only the one blank that belongs to the key is removed; the second one and the
             // trailing one stay.
             EXPECT_STREQ(s.GetProxyAddr(), " proxy.example ");
             // An empty value is still an entry, so the default "0001" is not used.
             EXPECT_STREQ(s.GetXMLVersion(), "");
         }},
        {"DecimalNumbers", "Left: 12.5abc\nRight:   -3e2\nTop: .5e\nBottom: +7.\n",
         [](const Settings& s) { EXPECT_EQ(s.GetRect(), BRect(12.5f, 0.5f, -300, 7)); }},
        {"NoInfinitiesNaNsOrHex", "Left: inf\nRight: nan\nTop: 0x10\nBottom: -\n",
         [](const Settings& s) { EXPECT_EQ(s.GetRect(), BRect(0, 0, 0, 0)); }},
        {"HugeCoordinatesStayFinite", "Left: 1e999\nRight: -1e39\n",
         [](const Settings& s) {
             // 1e999 is too large even for a double, while -1e39 fits a double but not a float.
             // Both end at the nearest finite float.
             EXPECT_EQ(s.GetRect().left, FLT_MAX);
             EXPECT_EQ(s.GetRect().right, -FLT_MAX);
         }},
        {"Integers", "Database: \t+42x\nProxyPort: -12\n",
         [](const Settings& s) {
             // The tab and the plus sign are accepted, and reading stops at the x.
             EXPECT_EQ(s.GetDatabase(), 42);
             EXPECT_EQ(s.GetProxyPort(), -12);
         }},
        {"IntegersClampToInt32", "Database: 99999999999\nProxyPort: -99999999999\n",
         [](const Settings& s) {
             // 99999999999 is above the int32 maximum of 2147483647, so it is clamped and does not
             // wrap round.
             EXPECT_EQ(s.GetDatabase(), INT32_MAX);
             EXPECT_EQ(s.GetProxyPort(), INT32_MIN);
         }},
        {"NoDigitsIsZero", "Database: x1\nProxyPort: - 5\n",
         [](const Settings& s) {
             // Reading does not search ahead: "x1" starts with no digit, and in "- 5" the blank
             // separates the sign from its number.
             EXPECT_EQ(s.GetDatabase(), 0);
             EXPECT_EQ(s.GetProxyPort(), 0);
         }},
        {"NulEndsTheText", std::string("Database: 5\n\0Colour: false\n", 28),
         [](const Settings& s) {
             EXPECT_EQ(s.GetDatabase(), 5);
             // The entry after the zero byte is not seen, so Colour keeps its default.
             EXPECT_TRUE(s.GetColour());
         }},
    };
}

// GoogleTest finds this by argument-dependent lookup and prints the name of a failing row instead
// of the raw bytes of the struct.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

// SettingsTest is already a test fixture, so only the parameter interface is added to it.
class SettingsLoadTest : public SettingsTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(SettingsLoadTest, ValuesReadAsWritten) {
    std::unique_ptr<Settings> settings = Load(GetParam().text);
    // Stops here when the load failed, as the row's check would then judge values that did not
    // come from its text.
    ASSERT_EQ(settings->GetOkay(), 0);
    GetParam().check(*settings);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsLoadTest, testing::ValuesIn(LoadCases()),
                         [](const testing::TestParamInfo<LoadCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SettingsTest, ForceReloadReadsTheFileAgainAndChangesNothing) {
    std::unique_ptr<Settings> settings = Load(kDefaultFile);
    std::string changed = kDefaultFile;
    // The replacement has the same length, so the reload still reports 208 bytes.
    changed.replace(changed.find("0001"), 4, "0002");
    WriteTextFile(path, changed);
    const char* reloaded = nullptr;
    output = CapturedOutput([&] { reloaded = settings->ForceReload(SettingsKey::XML_VERSION); });
    ASSERT_NE(reloaded, nullptr);
    EXPECT_STREQ(reloaded, "0002");
    EXPECT_EQ(output, "Reload:\t\tFile is 208 bytes.\n"
                      "Reload:\t\tRead file\n"
                      "Reload:\t\tParsing settings\n"
                      "Reload:\t\tXMLVersion:  is \"0002\"\n");
    // The reload hands back the new text but leaves the value loaded at the start in place.
    EXPECT_STREQ(settings->GetXMLVersion(), "0001");
    // Every call answers in the same holder.
    EXPECT_EQ(settings->ForceReload(SettingsKey::DATABASE), reloaded);
    // The pointer from the first call now shows the second answer, so a caller that needs a text
    // for longer must copy it before the next reload.
    EXPECT_STREQ(reloaded, "0");
}

TEST_F(SettingsTest, ForceReloadAnswersNullForAMissingKeyOrFile) {
    // The key is in the file, but without a line feed at the end its entry counts as missing. The
    // 16 bytes are 12 for the key with its blank and 4 for the value.
    std::unique_ptr<Settings> settings = Load("XMLVersion: 0003");
    output = CapturedOutput(
        [&] { EXPECT_EQ(settings->ForceReload(SettingsKey::XML_VERSION), nullptr); });
    EXPECT_EQ(output, "Reload:\t\tFile is 16 bytes.\n"
                      "Reload:\t\tRead file\n"
                      "Reload:\t\tParsing settings\n"
                      "Reload:\t\tCouldn't find XMLVersion: ");
    std::filesystem::remove(path);
    output = CapturedOutput(
        [&] { EXPECT_EQ(settings->ForceReload(SettingsKey::XML_VERSION), nullptr); });
    EXPECT_EQ(output, "Reload:\t\tError opening file " + path + "\n");
    EXPECT_EQ(settings->ForceReload(SettingsKey::COUNT), nullptr);
}

// A lookup thread reads the proxy address while the proxy window's thread replaces it; every
// text a reader is handed must stay whole and readable (the sanitizer build checks the
// reads).
TEST_F(SettingsTest, TheProxyAddressCanBeReadWhileItIsReplaced) {
    std::unique_ptr<Settings> settings = Load(kDefaultFile);
    std::atomic<bool> done = false;
    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i)
            settings->SetProxyAddr(i % 2 ? "proxy-one.example" : "proxy-two.example");
        done = true;
    });
    int reads = 0;
    int torn = 0;
    // The second condition guarantees at least one read even if the writer finishes before this
    // loop starts.
    while (!done || reads == 0) {
        const char* address = settings->GetProxyAddr();
        const BString copy = settings->ProxyAddrCopy();
        // Tests both ways of reading: the pointer, which must stay valid although the writer may
        // replace the address meanwhile, and the copy.
        for (const char* text : {address, copy.String()}) {
            // "0" is the address from the file, seen until the first replacement.
            if (strcmp(text, "0") != 0 && strcmp(text, "proxy-one.example") != 0 &&
                strcmp(text, "proxy-two.example") != 0)
                ++torn;
        }
        ++reads;
    }
    writer.join();
    EXPECT_EQ(torn, 0);
    // The last round has i = 19999, which is odd, so "proxy-one.example" is what remains.
    EXPECT_STREQ(settings->GetProxyAddr(), "proxy-one.example");
}

} // namespace
