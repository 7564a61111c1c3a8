// The display's scale factor from the user's settings, and the resource text it is read from.
#include <gtest/gtest.h>

#include "DisplayScale.h"

using BPrivate::ResourceValue;
using BPrivate::ScaleFromSettings;

TEST(DisplayScaleTest, SettingsGiveAFactorInQuarters) {
    struct Case {
        const char* gdkScale;
        const char* xftDpi;
        float outputScale;
        float expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, 1, 1},  {"", "", 0, 1},
        {nullptr, "96", 1, 1},     {nullptr, "120", 1, 1.25f},
        {nullptr, "144", 1, 1.5f}, {nullptr, "192", 1, 2},
        {nullptr, "200", 1, 2},    {nullptr, "72", 1, 1}, // below 1 the kits stay at their own size
        {nullptr, "9600", 1, 4}, // and a mistyped resource does not make windows huge
        {"2", "96", 1, 2},       // GDK_SCALE comes first
        {"1.5", nullptr, 1, 1.5f}, {"2x", "144", 1, 1.5f}, // not a number: the next setting counts
        {"0", "144", 1, 1.5f},     {"-2", nullptr, 1, 1},
        {"nan", nullptr, 1, 1},    {nullptr, "192 ", 1, 2}, // trailing blanks in the resource
        {nullptr, nullptr, 2, 2},                           // the compositor's output scale last
        {nullptr, "144", 2, 1.5f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScaleFromSettings(c.gdkScale, c.xftDpi, c.outputScale), c.expected)
            << "GDK_SCALE " << (c.gdkScale ? c.gdkScale : "(unset)") << ", Xft.dpi "
            << (c.xftDpi ? c.xftDpi : "(unset)") << ", output " << c.outputScale;
    }
}

TEST(DisplayScaleTest, ResourceValueReadsOneLineOfTheDatabase) {
    const char* database = "Xft.antialias:\t1\nXft.dpiX:\t50\nXft.dpi:\t192\nXft.hinting:\t1\n";
    EXPECT_EQ(ResourceValue(database, "Xft.dpi"), "192");
    EXPECT_EQ(ResourceValue(database, "Xft.hinting"), "1");
    EXPECT_EQ(ResourceValue("Xft.dpi:  144", "Xft.dpi"), "144") << "last line, blanks";
    EXPECT_EQ(ResourceValue(database, "Xft.rgba"), "");
    EXPECT_EQ(ResourceValue("", "Xft.dpi"), "");
    EXPECT_EQ(ResourceValue(nullptr, "Xft.dpi"), "");
}

TEST(DisplayScaleTest, UnitsAndPixels) {
    EXPECT_EQ(BPrivate::ToPixels(379, 2), 758);
    EXPECT_EQ(BPrivate::ToPixels(379, 1.25f), 474);
    EXPECT_EQ(BPrivate::ToPixels(-10, 1.5f), -15);
    EXPECT_FLOAT_EQ(BPrivate::ToUnits(401, 2), 200.5f);
}

TEST(DisplayScaleTest, BitmapsGrowByWholeFactors) {
    // An 8 × 8 image: a pixel at (0, 0) and one at (7, 1).
    const uint8 bits[8] = {0x80, 0x01, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(BPrivate::ScaleBitmap(bits, 8, 1), std::vector<uint8>(bits, bits + 8));
    const std::vector<uint8> twice = BPrivate::ScaleBitmap(bits, 8, 2);
    ASSERT_EQ(twice.size(), 32u) << "16 rows of 2 bytes";
    EXPECT_EQ(twice[0], 0xc0);
    EXPECT_EQ(twice[2], 0xc0) << "the second row repeats the first";
    EXPECT_EQ(twice[1], 0x00);
    EXPECT_EQ(twice[5], 0x03) << "(7, 1) becomes (14..15, 2..3)";
    EXPECT_EQ(twice[7], 0x03);
    EXPECT_EQ(twice[8], 0x00);
}
