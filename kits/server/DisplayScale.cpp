/*
 * Settles the display's scale factor from text settings and converts lengths and one-bit images
 * with such a factor. ScaleFromSettings tries its sources in order, and a text that is not a
 * positive number counts as unset. ResourceValue cuts a setting's text out of a resource database,
 * in the form that ScaleFromSettings parses.
 */
#include "DisplayScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace BPrivate {

namespace {

constexpr float kBaseDpi = 96;
constexpr float kMinimumScale = 1;
constexpr float kMaximumScale = 4;

// A positive number that fills the whole text, or 0.
float PositiveNumber(const char* text) {
    if (text == nullptr || *text == '\0')
        return 0;
    char* end = nullptr;
    const float value = strtof(text, &end);
    // Trailing blanks are accepted, other leftovers reject the whole text: "2 " gives 2, "2x"
    // gives 0. Text without a number gives 0 too.
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end == '\0' && std::isfinite(value) && value > 0 ? value : 0;
}

// Quarter steps keep one-unit lines on whole pixels at most factors users pick.
float Rounded(float scale) {
    // 110 dpi is a scale of 1.146; times 4 that is 4.58, rounded 5, so 1.25. 40 dpi rounds to 0.5
    // and is raised to 1.
    return std::clamp(std::round(scale * 4) / 4, kMinimumScale, kMaximumScale);
}

} // namespace

float ScaleFromSettings(const char* gdkScale, const char* xftDpi, float outputScale) {
    if (float scale = PositiveNumber(gdkScale))
        return Rounded(scale);
    if (float dpi = PositiveNumber(xftDpi))
        return Rounded(dpi / kBaseDpi);
    return Rounded(outputScale > 0 ? outputScale : 1);
}

std::string ResourceValue(const char* resources, const char* name) {
    if (resources == nullptr)
        return {};
    const size_t nameLength = strlen(name);
    for (const char* line = resources; *line != '\0';) {
        const char* end = strchr(line, '\n');
        if (end == nullptr)
            end = line + strlen(line);
        // The colon must follow at once, so that a longer name with the same start does not match.
        if (strncmp(line, name, nameLength) == 0 && line[nameLength] == ':') {
            const char* value = line + nameLength + 1;
            while (value < end && (*value == ' ' || *value == '\t'))
                ++value;
            return std::string(value, end);
        }
        line = *end == '\n' ? end + 1 : end;
    }
    return {};
}

int32 ToPixels(float units, float scale) {
    return static_cast<int32>(std::lround(units * scale));
}

float ToUnits(float pixels, float scale) {
    return pixels / scale;
}

std::vector<uint8> ScaleBitmap(const uint8* bits, int32 size, int32 factor) {
    // The size must be a multiple of 8, as rows have no padding bits.
    const int32 rowBytes = size / 8;
    const int32 scaledSize = size * factor;
    const int32 scaledRowBytes = scaledSize / 8;
    std::vector<uint8> scaled(static_cast<size_t>(scaledRowBytes) * scaledSize, 0);
    for (int32 y = 0; y < scaledSize; y++) {
        for (int32 x = 0; x < scaledSize; x++) {
            const int32 fromX = x / factor, fromY = y / factor;
            // At factor 2, target x 5 comes from source x 2: bit 0x20 is tested and bit 0x04 is
            // set.
            if ((bits[fromY * rowBytes + fromX / 8] & (0x80 >> (fromX % 8))) != 0)
                scaled[y * scaledRowBytes + x / 8] |= static_cast<uint8>(0x80 >> (x % 8));
        }
    }
    return scaled;
}

} // namespace BPrivate
