// Multiple clicks are counted as the display counts them: the same buttons, near the same
// spot, each press within 500 ms of the one before.
#include <gtest/gtest.h>

#include "ClickCounter.h"
#include "InterfaceDefs.h"

using BPrivate::ClickCounter;

TEST(ClickCounterTest, CountsPressesOfAMultipleClick) {
    struct Press {
        BPoint where;
        uint32 buttons;
        bigtime_t when;
        int32 expected;
    };
    const Press presses[] = {
        {BPoint(10, 10), B_PRIMARY_MOUSE_BUTTON, 1000000, 1},
        {BPoint(11, 9), B_PRIMARY_MOUSE_BUTTON, 1300000, 2},
        {BPoint(11, 9), B_PRIMARY_MOUSE_BUTTON, 1790000, 3},   // 490 ms after the last
        {BPoint(11, 9), B_PRIMARY_MOUSE_BUTTON, 2300000, 1},   // 510 ms: a new click
        {BPoint(30, 9), B_PRIMARY_MOUSE_BUTTON, 2400000, 1},   // elsewhere
        {BPoint(30, 9), B_SECONDARY_MOUSE_BUTTON, 2500000, 1}, // another button
        {BPoint(30, 9), B_SECONDARY_MOUSE_BUTTON, 2600000, 2},
    };
    ClickCounter counter;
    for (const Press& press : presses) {
        EXPECT_EQ(counter.Press(press.where, press.buttons, press.when), press.expected)
            << "at " << press.when;
    }
}
