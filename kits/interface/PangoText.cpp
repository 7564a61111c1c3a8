#include "PangoText.h"

#include <dlfcn.h>
#include <locale.h>

#include <glib.h>

namespace BPrivate {

namespace {

// Fontconfig reads its configuration files on first use, and pango has that done in a thread
// of its own. The display server may be opening the display meanwhile, and SDL switches the
// whole process to the user's locale for a moment as it opens the X input method: a number
// such as "7.5" read as the locale changes can come out as 7 (with a decimal comma). So the
// first text reads the configuration here, in a C locale of this thread's own. FcInit is found
// at run time: fontconfig comes with pango, the kits do not link it themselves.
void ReadFontConfiguration() {
    auto* init = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (init == nullptr)
        return;
    locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    locale_t previous = uselocale(c);
    init();
    uselocale(previous);
    freelocale(c);
}

std::recursive_mutex& PangoMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

PangoFontMap* SharedFontMap() {
    static PangoFontMap* fontMap = [] {
        ReadFontConfiguration();
        return pango_cairo_font_map_new();
    }();
    return fontMap;
}

// The shared context and one layout for measuring and drawing single lines.
struct SharedText {
    PangoContext* context = CreatePangoContext();
    PangoLayout* layout = pango_layout_new(context);
};

SharedText& Shared() {
    static SharedText text;
    return text;
}

} // namespace

std::string ValidUTF8(const char* text, int32 length) {
    std::string valid(text, length);
    size_t offset = 0;
    while (offset < valid.size()) {
        const gchar* end = nullptr;
        if (g_utf8_validate(valid.data() + offset, valid.size() - offset, &end))
            break;
        offset = end - valid.data();
        valid[offset++] = kInvalidBytePlaceholder;
    }
    return valid;
}

PangoFontDescription* CreateFontDescription(const BFont& font) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, font.Family());
    pango_font_description_set_weight(
        description, (font.Face() & B_BOLD_FACE) != 0 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(
        description, (font.Face() & B_ITALIC_FACE) != 0 ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(description, font.Size() * PANGO_SCALE);
    return description;
}

TextLock::TextLock() : fHold(PangoMutex()) {}

TextLock::~TextLock() = default;

PangoContext* CreatePangoContext() {
    PangoContext* context = pango_font_map_create_context(SharedFontMap());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    return context;
}

PangoContext* SharedPangoContext() {
    return Shared().context;
}

// Sets the shared line layout to the text in the font.
static PangoLayout* LineLayout(const BFont& font, const char* text, int32 length) {
    PangoLayout* layout = Shared().layout;
    PangoFontDescription* description = CreateFontDescription(font);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    std::string valid = ValidUTF8(text, length);
    pango_layout_set_text(layout, valid.data(), static_cast<int>(valid.size()));
    return layout;
}

float MeasureText(const BFont& font, const char* text, int32 length) {
    TextLock lock;
    int width = 0;
    pango_layout_get_size(LineLayout(font, text, length), &width, nullptr);
    return static_cast<float>(width) / PANGO_SCALE;
}

void MeasureInk(const BFont& font, const char* text, int32 length, float* above, float* below) {
    TextLock lock;
    PangoLayout* layout = LineLayout(font, text, length);
    PangoRectangle ink;
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    const int baseline = PANGO_PIXELS(pango_layout_get_baseline(layout));
    *above = static_cast<float>(baseline - ink.y);
    *below = static_cast<float>(ink.y + ink.height - baseline);
}

float DrawText(cairo_t* cr, const BFont& font, const char* text, int32 length, BPoint baseline) {
    TextLock lock;
    PangoLayout* layout = LineLayout(font, text, length);
    float ascent = static_cast<float>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    int width = 0;
    pango_layout_get_size(layout, &width, nullptr);
    cairo_move_to(cr, baseline.x, baseline.y - ascent);
    pango_cairo_show_layout(cr, layout);
    return static_cast<float>(width) / PANGO_SCALE;
}

} // namespace BPrivate
