// BFont: a family, a style and a size, laid out with pango. be_plain_font and be_bold_font are
// DejaVu Sans at a size that fits 15-pixel controls.
#pragma once

#include "String.h"
#include "SupportDefs.h"

enum {
    B_FONT_FAMILY_AND_STYLE = 0x00000001,
    B_FONT_SIZE = 0x00000002,
    B_FONT_SHEAR = 0x00000004,
    B_FONT_ROTATION = 0x00000008,
    B_FONT_SPACING = 0x00000010,
    B_FONT_ENCODING = 0x00000020,
    B_FONT_FACE = 0x00000040,
    B_FONT_FLAGS = 0x00000080,
    B_FONT_ALL = 0x000000FF,
};

enum {
    B_REGULAR_FACE = 0x0040,
    B_BOLD_FACE = 0x0020,
    B_ITALIC_FACE = 0x0001,
};

struct font_height {
    float ascent;
    float descent;
    float leading;
};

class BFont {
public:
    BFont();
    BFont(const BFont* font);
    BFont(const BFont& font) = default;
    BFont& operator=(const BFont& font) = default;

    void SetFamilyAndStyle(const char* family, const char* style);
    void SetSize(float size);
    void SetFace(uint16 face);
    float Size() const { return fSize; }
    uint16 Face() const { return fFace; }
    const char* Family() const { return fFamily; }

    // Width in pixels of the text (UTF-8; invalid bytes count as one placeholder each).
    float StringWidth(const char* text) const;
    float StringWidth(const char* text, int32 length) const;
    void GetHeight(font_height* height) const;

    bool operator==(const BFont& other) const;
    bool operator!=(const BFont& other) const { return !(*this == other); }

private:
    // One copy of each family name for the whole program, which fonts point to: a text of
    // megabytes has a style, font included, for every run of it.
    static const char* Interned(const char* family);

    const char* fFamily;
    float fSize;
    uint16 fFace;
};

extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;
