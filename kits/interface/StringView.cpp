#include "StringView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "ControlLook.h"
#include "DisplayServer.h"
#include "PangoText.h"
#include "Window.h"

namespace {

// The part of the view that its parents and the window show, in its own coordinates, with
// bottom the last row shown: a status strip's view may reach beyond the window's edge.
BRect ShownBounds(const BView* view) {
    BRect shown = view->ConvertToWindow(view->Bounds());
    for (const BView* parent = view->Parent(); parent != nullptr; parent = parent->Parent())
        shown = shown & parent->ConvertToWindow(parent->Bounds());
    if (const BWindow* window = view->Window()) {
        // A window of height h has the rows 0 to h - 1.
        BRect rows = window->Bounds();
        rows.right -= 1;
        rows.bottom -= 1;
        shown = shown & rows;
    }
    const BPoint origin = view->ConvertToWindow(BPoint(0, 0));
    shown.OffsetBy(-origin.x, -origin.y);
    return shown;
}

} // namespace

BStringView::BStringView(BRect frame, const char* name, const char* text, uint32 resizingMode,
                         uint32 flags)
    : BView(frame, name, resizingMode, flags), fText(text) {}

BStringView::~BStringView() = default;

void BStringView::SetText(const char* text) {
    if (text == nullptr)
        text = "";
    // A status line that grows by a few characters at a time (a progress text of kilobytes)
    // is compared with what it shows once, up to its end, and takes only the new end.
    const std::string_view shown = fText.View();
    if (std::strncmp(text, shown.data(), shown.size()) == 0) {
        const char* added = text + shown.size();
        if (*added == '\0')
            return;
        fText.Append(added);
    } else {
        fText.SetTo(text);
    }
    Invalidate();
}

void BStringView::SetAlignment(alignment flag) {
    if (flag == fAlignment)
        return;
    fAlignment = flag;
    Invalidate();
}

void BStringView::Draw(BRect) {
    BRect bounds = Bounds();
    const BRect shown = ShownBounds(this);
    // A text wider than the view shows ends in "..." rather than cut off.
    const BString text = BPrivate::FittedLabel(this, fText.String(), shown.right + 1 - bounds.left);
    float x = bounds.left;
    if (fAlignment != B_ALIGN_LEFT) {
        float room = bounds.Width() + 1 - StringWidth(text.String());
        x += fAlignment == B_ALIGN_RIGHT ? room : std::floor(room / 2);
    }
    font_height height;
    GetFontHeight(&height);
    const float above = std::ceil(height.ascent);
    const float below = std::ceil(height.descent);
    float baseline = std::min(shown.top + above, shown.bottom + 1 - below);
    if (above + below > shown.Height() + 1)
        baseline = InkBaseline(shown);
    DrawString(text.String(), BPoint(x, baseline));
}

// Where fewer rows show than the font's line has (a one-line status strip), the ink of
// capitals and descenders places the text, so that both show whole where they fit. The ink
// is that of the glyphs as the display draws them, at its scale: their hinting differs from
// one size to the next.
float BStringView::InkBaseline(BRect shown) const {
    const float scale = BPrivate::DisplayServer::Default()->Scale();
    BFont font;
    GetFont(&font);
    font.SetSize(font.Size() * scale);
    float above = 0, below = 0;
    BPrivate::MeasureInk(font, "Wg", 2, &above, &below);
    return std::min(shown.top * scale + above, (shown.bottom + 1) * scale - below) / scale;
}

void BStringView::AttachedToWindow() {
    BView::AttachedToWindow();
    BPrivate::AdoptParentColors(this);
}
