// The window icon the kits show until the program sets its own: the program's icon.
#pragma once

#include <vector>

#include "SupportDefs.h"

namespace BPrivate {

constexpr int32 kDefaultIconSize = 32;

// kDefaultIconSize × kDefaultIconSize RGBA pixels.
std::vector<uint8> DefaultIconRGBA();

} // namespace BPrivate
