#include "Font.h"

#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "PangoText.h"
#include "TextWidthCache.h"

namespace {

// Pixels; "Lookup" and its neighbours, sized from StringWidth, fit their query row at this.
constexpr float kDefaultSize = 11;
constexpr const char* kSansFamily = "DejaVu Sans";
constexpr const char* kMonoFamily = "DejaVu Sans Mono";

BFont MakeFont(const char* family, uint16 face) {
    BFont font;
    font.SetFamilyAndStyle(family, nullptr);
    font.SetFace(face);
    return font;
}

const BFont sPlainFont = MakeFont(kSansFamily, B_REGULAR_FACE);
const BFont sBoldFont = MakeFont(kSansFamily, B_BOLD_FACE);
const BFont sFixedFont = MakeFont(kMonoFamily, B_REGULAR_FACE);

// Room for the names of a very large source library, twice (the plain and the bold face).
constexpr size_t kCachedWidths = 1 << 17;

BPrivate::FontKey KeyOf(const BFont& font) {
    return {font.Family(), font.Face(), font.Size()};
}

float CachedWidth(const BFont& font, const char* text, int32 length) {
    static BPrivate::TextWidthCache widths(kCachedWidths);
    return widths.Width(KeyOf(font), std::string_view(text, length),
                        [&] { return BPrivate::MeasureText(font, text, length); });
}

// The face's ascent and descent, each rounded up to whole pixels, as pango rounds them for a
// context that hints metrics (the kits' contexts do): what pango_context_get_metrics reports.
// That call also lays out a sample text of the language to estimate character widths, which
// the kits never ask for, and at start it cost as much again as loading the fonts themselves.
font_height MeasureHeight(const BFont& font) {
    BPrivate::TextLock lock;
    PangoFontDescription* description = BPrivate::CreateFontDescription(font);
    PangoFont* face = pango_context_load_font(BPrivate::SharedPangoContext(), description);
    pango_font_description_free(description);
    hb_font_extents_t extents{};
    if (face != nullptr) {
        hb_font_get_h_extents(pango_font_get_hb_font(face), &extents);
        g_object_unref(face);
    }
    font_height height;
    height.ascent = static_cast<float>(PANGO_UNITS_CEIL(extents.ascender)) / PANGO_SCALE;
    height.descent = static_cast<float>(PANGO_UNITS_CEIL(-extents.descender)) / PANGO_SCALE;
    height.leading = 0;
    return height;
}

} // namespace

const BFont* be_plain_font = &sPlainFont;
const BFont* be_bold_font = &sBoldFont;
const BFont* be_fixed_font = &sFixedFont;

const char* BFont::Interned(const char* family) {
    static std::mutex lock;
    static std::set<std::string, std::less<>> families;
    // Held only while the set is looked at: nothing in it waits.
    std::lock_guard<std::mutex> guard(lock);
    return families.emplace(family).first->c_str();
}

BFont::BFont() : fSize(kDefaultSize), fFace(B_REGULAR_FACE) {
    static const char* const sans = Interned(kSansFamily);
    fFamily = sans;
}

BFont::BFont(const BFont* font) : BFont() {
    if (font != nullptr)
        *this = *font;
}

void BFont::SetFamilyAndStyle(const char* family, const char* style) {
    if (family != nullptr)
        fFamily = Interned(family);
    if (style == nullptr)
        return;
    uint16 face = 0;
    if (strstr(style, "Bold") != nullptr)
        face |= B_BOLD_FACE;
    if (strstr(style, "Italic") != nullptr || strstr(style, "Oblique") != nullptr)
        face |= B_ITALIC_FACE;
    fFace = face != 0 ? face : static_cast<uint16>(B_REGULAR_FACE);
}

void BFont::SetSize(float size) {
    if (size > 0)
        fSize = size;
}

void BFont::SetFace(uint16 face) {
    fFace = face;
}

float BFont::StringWidth(const char* text) const {
    return text != nullptr ? StringWidth(text, static_cast<int32>(strlen(text))) : 0;
}

float BFont::StringWidth(const char* text, int32 length) const {
    if (text == nullptr || length <= 0)
        return 0;
    return CachedWidth(*this, text, static_cast<int32>(strnlen(text, length)));
}

void BFont::GetHeight(font_height* height) const {
    // A handful of fonts: a list is quicker than a map.
    struct Known {
        BFont font;
        font_height height;
    };
    thread_local std::vector<Known> heights;
    for (const Known& known : heights) {
        if (known.font == *this) {
            *height = known.height;
            return;
        }
    }
    *height = MeasureHeight(*this);
    heights.push_back({*this, *height});
}

bool BFont::operator==(const BFont& other) const {
    // Names are interned: the same name is the same pointer.
    return fFamily == other.fFamily && fSize == other.fSize && fFace == other.fFace;
}
