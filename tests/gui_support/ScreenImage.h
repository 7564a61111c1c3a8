// ScreenImage: pixels grabbed from the screen (a binary PPM, as import writes it), and where a
// colour shows in them: the tests find a link by its blue.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PixelBox {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    bool Empty() const { return right < left; }
    int CentreX() const { return (left + right) / 2; }
    int CentreY() const { return (top + bottom) / 2; }
};

class ScreenImage {
public:
    // An empty image when text is not a binary PPM with 8-bit channels.
    static ScreenImage FromPpm(const std::string& text);

    // The smallest box holding every pixel of strong blue (the link colour, and the blended
    // pixels at the heart of its glyphs) from row top down, empty when there is none. With a
    // minimumBlue of kLinkBlue only the link colour counts, not the darker blue of a focus mark.
    PixelBox BlueBox(int top, uint8_t minimumBlue = 200) const;
    static constexpr uint8_t kLinkBlue = 240;
    // The pixel as 0xRRGGBB; kOutside beyond the image.
    uint32_t Rgb(int x, int y) const;
    static constexpr uint32_t kOutside = 0xffffffff;

private:
    int fWidth = 0;
    int fHeight = 0;
    std::vector<uint8_t> fRgb;
};
