// Kit-private text helpers on pango, shared by the views that draw and measure text.
//
// Text reaches pango only through ValidUTF8: a byte that is not part of a valid UTF-8
// sequence becomes one '?', so byte offsets into the result are those of the original text
// (which the text view's hit testing and selection rely on), and pango never warns.
#pragma once

#include <string>

#include <pango/pangocairo.h>

#include "Font.h"
#include "Point.h"

namespace BPrivate {

// The placeholder of an invalid byte.
constexpr char kInvalidBytePlaceholder = '?';

// The text with each invalid byte replaced by the placeholder; the same length.
std::string ValidUTF8(const char* text, int32 length);

// A new pango description of the font (its size in pixels); free it with
// pango_font_description_free.
PangoFontDescription* CreateFontDescription(const BFont& font);

// The calling thread's pango context, set up as windows draw text (grey antialiasing, hinted
// metrics), so that measuring and drawing agree. Owned by the thread; do not unref.
PangoContext* ThreadPangoContext();

// The width of a line of text (any bytes; see ValidUTF8), not cached.
float MeasureText(const BFont& font, const char* text, int32 length);

// How far the ink of a line of text reaches above and below its baseline, in whole pixels of
// the hinted glyphs.
void MeasureInk(const BFont& font, const char* text, int32 length, float* above, float* below);

// Draws text (any bytes; see ValidUTF8) with the left end of its baseline at baseline, in
// the source colour of cr. Returns the width drawn.
float DrawText(cairo_t* cr, const BFont& font, const char* text, int32 length, BPoint baseline);

} // namespace BPrivate
