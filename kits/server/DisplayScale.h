// The display's scale factor: how many of the display's pixels make one unit of the kits.
// Windows and views lay out in units (the sizes and frames the program gives, the frame it
// stores); the display server turns units into pixels with this factor, and windows draw
// their image at it, so that a 2x screen shows the same window twice as large and as sharp.
#pragma once

#include <string>
#include <vector>

#include "SupportDefs.h"

namespace BPrivate {

// The factor the user's settings ask for: GDK_SCALE when it is a positive number (X11's
// whole-window scale), else Xft.dpi (the X resource, in dots per inch) over 96, else the
// compositor's output scale. Each argument may be null or empty when it is not set; the
// result is rounded to a quarter and kept between 1 and 4.
float ScaleFromSettings(const char* gdkScale, const char* xftDpi, float outputScale);

// The value of one resource (as "Xft.dpi") in the text of an X resource database (the root
// window's RESOURCE_MANAGER property: "name:\tvalue" lines); empty when it is not there.
std::string ResourceValue(const char* resources, const char* name);

// A length in units as whole pixels at the factor, and pixels as units.
int32 ToPixels(float units, float scale);
float ToUnits(float pixels, float scale);

// A square one-bit image (rows of size / 8 bytes, leftmost pixel in the top bit) with each
// pixel made factor × factor pixels: a 16 × 16 cursor at 2x is 32 × 32.
std::vector<uint8> ScaleBitmap(const uint8* bits, int32 size, int32 factor);

} // namespace BPrivate
