#include "ScreenImage.h"

#include <algorithm>
#include <sstream>

namespace {

// Text on white blends towards white, so a glyph's blue keeps its blue channel high and its
// red and green low only near its heart; black and grey text never passes.
bool IsStrongBlue(uint8_t red, uint8_t green, uint8_t blue, uint8_t minimumBlue) {
    return blue >= minimumBlue && red < 80 && green < 80;
}

} // namespace

ScreenImage ScreenImage::FromPpm(const std::string& text) {
    ScreenImage image;
    std::istringstream in(text);
    std::string magic;
    int width = 0;
    int height = 0;
    int maximum = 0;
    in >> magic >> width >> height >> maximum;
    // One blank separates the header from the pixels.
    in.get();
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    const size_t start = static_cast<size_t>(in.tellg());
    if (!in || magic != "P6" || maximum != 255 || width <= 0 || height <= 0 ||
        text.size() < start + size)
        return image;
    image.fWidth = width;
    image.fHeight = height;
    image.fRgb.assign(text.begin() + static_cast<std::ptrdiff_t>(start),
                      text.begin() + static_cast<std::ptrdiff_t>(start + size));
    return image;
}

PixelBox ScreenImage::BlueBox(int top, uint8_t minimumBlue) const {
    PixelBox box{fWidth, fHeight, -1, -1};
    for (int y = std::max(top, 0); y < fHeight; y++) {
        for (int x = 0; x < fWidth; x++) {
            const uint8_t* pixel = &fRgb[(static_cast<size_t>(y) * fWidth + x) * 3];
            if (!IsStrongBlue(pixel[0], pixel[1], pixel[2], minimumBlue))
                continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box.Empty() ? PixelBox{} : box;
}

uint32_t ScreenImage::Rgb(int x, int y) const {
    if (x < 0 || y < 0 || x >= fWidth || y >= fHeight)
        return kOutside;
    const uint8_t* pixel = &fRgb[(static_cast<size_t>(y) * fWidth + x) * 3];
    return uint32_t(pixel[0]) << 16 | uint32_t(pixel[1]) << 8 | pixel[2];
}
