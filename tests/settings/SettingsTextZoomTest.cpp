// The text zoom line after the fourteen: read when it is there (100 % when it is not or
// cannot be), written only when the zoom is not 100 %, and never changing the fourteen lines
// or the diagnostic lines of a load and a save.
#include <gtest/gtest.h>

#include "tests/settings/SettingsTestSupport.h"

namespace {

// A load's diagnostic lines without the one that gives the file's size.
std::string WithoutSize(std::string lines) {
    const size_t at = lines.find("Settings:\tFile is ");
    if (at != std::string::npos)
        lines.erase(at, lines.find('\n', at) + 1 - at);
    return lines;
}

TEST_F(SettingsTest, TextZoomIsReadFromItsLine) {
    struct Case {
        std::string text;
        int32 zoom;
    };
    const Case cases[] = {
        {kDefaultFile, 100}, // an older file
        {kDefaultFile + "TextZoom: 150\n", 150},
        {"textzoom: 80\n" + kDefaultFile, 80}, // anywhere, any letter case, as the others
        {kDefaultFile + "TextZoom: 50\n", 50},
        {kDefaultFile + "TextZoom: 300\n", 300},
        {kDefaultFile + "TextZoom: 301\n", 100}, // out of range
        {kDefaultFile + "TextZoom: 0\n", 100},
        {kDefaultFile + "TextZoom: big\n", 100},
        {kDefaultFile + "TextZoom: 150", 100}, // no line end, as for the fourteen
    };
    for (const Case& c : cases) {
        std::unique_ptr<Settings> settings = Load(c.text);
        EXPECT_EQ(settings->GetTextZoom(), c.zoom) << c.text;
    }
}

TEST_F(SettingsTest, TextZoomLineLeavesTheFourteenAndTheDiagnosticsAsTheyAre) {
    std::unique_ptr<Settings> plain = Load(kDefaultFile);
    const std::string plainLoad = output;
    const std::string plainSave = Close(plain);
    EXPECT_EQ(ReadTextFile(path), kDefaultFile) << "no line for 100 %";

    std::unique_ptr<Settings> zoomed = Load(kDefaultFile + "TextZoom: 125\n");
    EXPECT_EQ(WithoutSize(output), WithoutSize(plainLoad));
    zoomed->SetTextZoom(200);
    EXPECT_EQ(Close(zoomed), plainSave);
    EXPECT_EQ(ReadTextFile(path), kDefaultFile + "TextZoom: 200\n");

    std::unique_ptr<Settings> reset = Open();
    EXPECT_EQ(reset->GetTextZoom(), 200);
    reset->SetTextZoom(100);
    Close(reset);
    EXPECT_EQ(ReadTextFile(path), kDefaultFile) << "back at 100 %, the line goes";
}

TEST_F(SettingsTest, TextZoomOutsideTheRangeIsSetAsTheDefault) {
    std::unique_ptr<Settings> settings = Load(kDefaultFile);
    settings->SetTextZoom(400);
    EXPECT_EQ(settings->GetTextZoom(), 100);
    settings->SetTextZoom(49);
    EXPECT_EQ(settings->GetTextZoom(), 100);
}

} // namespace
