// The program's icon: every pixel of the picture has a colour, and the
// picture is the program's (a book under a magnifying glass) on a transparent ground.
#include <gtest/gtest.h>

#include "app/DefaultIcon.h"

TEST(DefaultIconTest, EveryPixelOfThePictureHasAColour) {
    const std::vector<uint8> pixels = DefaultIconRGBA();
    // A character missing from the palette would shift every pixel after it.
    ASSERT_EQ(pixels.size(), size_t(kDefaultIconSize * kDefaultIconSize * 4));
    auto alpha = [&](int32 x, int32 y) { return pixels[(y * kDefaultIconSize + x) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(kDefaultIconSize - 1, kDefaultIconSize - 1), 0);
    EXPECT_EQ(alpha(kDefaultIconSize / 2, kDefaultIconSize / 2), 255);
}
