// Colours: four 8-bit channels.
#pragma once

#include "SupportDefs.h"

// Holds a colour that starts as opaque black; make_color sets all channels, with alpha 255 unless
// given another.
struct rgb_color {
    uint8 red = 0;
    uint8 green = 0;
    uint8 blue = 0;
    uint8 alpha = 255;

    constexpr bool operator==(const rgb_color& other) const = default;
};

constexpr rgb_color make_color(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255) {
    return rgb_color{red, green, blue, alpha};
}
