// The program's icon, which the application hands to the kits for every window it shows.
#pragma once

#include <vector>

#include "SupportDefs.h"

constexpr int32 kDefaultIconSize = 32;

// kDefaultIconSize × kDefaultIconSize RGBA pixels.
std::vector<uint8> DefaultIconRGBA();
