// Where a window opens when its frame lies off every screen.
#include <gtest/gtest.h>

#include "ScreenPlacement.h"

using BPrivate::PlaceOnScreens;

namespace {

// A main screen of 1024x768 and a second one to its right.
const std::vector<BRect> kScreens = {BRect(0, 0, 1023, 767), BRect(1024, 0, 2943, 1079)};

struct PlacementCase {
    const char* name;
    BRect frame;
    BRect placed;
};

class Placement : public testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, MovesOnlyAFrameNoScreenShows) {
    EXPECT_EQ(PlaceOnScreens(GetParam().frame, kScreens), GetParam().placed);
}

// BRect edges are inclusive. The frame ending at (48, 32) shows 49 by 33 pixels and stays; ending
// at (38, 32) it shows 39 by 33 and moves to the corner at its old size. The frame below the
// screens keeps its x and rises by 1350, from a bottom of 2117 to 767. One larger than the main
// screen starts at (0, 0) and runs over the right and bottom edges. The names label the test
// instances.
INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    testing::Values(
        PlacementCase{"OnTheMainScreen", BRect(235, 327, 614, 444), BRect(235, 327, 614, 444)},
        PlacementCase{"OnTheSecondScreen", BRect(2000, 900, 2379, 1017),
                      BRect(2000, 900, 2379, 1017)},
        PlacementCase{"ACornerShowing", BRect(-331, -85, 48, 32), BRect(-331, -85, 48, 32)},
        PlacementCase{"TooLittleShowing", BRect(-341, -85, 38, 32), BRect(0, 0, 379, 117)},
        PlacementCase{"BelowEveryScreen", BRect(300, 2000, 679, 2117), BRect(300, 650, 679, 767)},
        PlacementCase{"LargerThanTheMainScreen", BRect(5000, 5000, 6500, 6000),
                      BRect(0, 0, 1500, 1000)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Placement, WithoutScreensTheFrameStays) {
    EXPECT_EQ(PlaceOnScreens(BRect(5000, 5000, 5379, 5117), {}), BRect(5000, 5000, 5379, 5117));
}

} // namespace
