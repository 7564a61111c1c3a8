// Kit-private text helpers on pango, shared by the views that draw and measure text.
//
// Text reaches pango only through ValidUTF8: a byte that is not part of a valid UTF-8
// sequence becomes one '?', so byte offsets into the result are those of the original text
// (which the text view's hit testing and selection rely on), and pango never warns.
//
// All the kits' text comes from one pango font map. Each font map holds its own copy of every
// font it has loaded (the font file mapped again, its shaping and metrics caches), so one per
// thread or per text view would cost a few hundred kilobytes each; but a font map, and
// everything made from it, must not be used by two threads at once. So every use of pango
// happens while the thread holds a TextLock.
#pragma once

#include <mutex>
#include <string>

#include <pango/pangocairo.h>

#include "Font.h"
#include "Point.h"

namespace BPrivate {

// The placeholder of an invalid byte.
constexpr char kInvalidBytePlaceholder = '?';

// The text with each invalid byte replaced by the placeholder; the same length.
std::string ValidUTF8(const char* text, int32 length);

// Held around every use of pango. Recursive, for a holder that calls another function that
// takes it. It guards only calls into pango and never waits for anything else while held, so
// a thread waiting for it is not kept from its end when killed.
class TextLock {
public:
    TextLock();
    ~TextLock();
    TextLock(const TextLock&) = delete;
    TextLock& operator=(const TextLock&) = delete;

private:
    std::lock_guard<std::recursive_mutex> fHold;
};

// A new pango description of the font (its size in pixels); free it with
// pango_font_description_free.
PangoFontDescription* CreateFontDescription(const BFont& font);

// The kits' pango context, set up as windows draw text (grey antialiasing, hinted metrics), so
// that measuring and drawing agree. Use it only while holding a TextLock; do not unref.
PangoContext* SharedPangoContext();

// A new pango context on the kits' font map, set up as SharedPangoContext's; create, use and
// unref it only while holding a TextLock.
PangoContext* CreatePangoContext();

// These take the TextLock themselves.

// The width of a line of text (any bytes; see ValidUTF8), not cached.
float MeasureText(const BFont& font, const char* text, int32 length);

// How far the ink of a line of text reaches above and below its baseline, in whole pixels of
// the hinted glyphs.
void MeasureInk(const BFont& font, const char* text, int32 length, float* above, float* below);

// Draws text (any bytes; see ValidUTF8) with the left end of its baseline at baseline, in
// the source colour of cr. Returns the width drawn.
float DrawText(cairo_t* cr, const BFont& font, const char* text, int32 length, BPoint baseline);

} // namespace BPrivate
