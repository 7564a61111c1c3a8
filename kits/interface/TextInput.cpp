#include "TextInput.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include <cairo.h>

#include "ControlLook.h"
#include "TextControl.h"

namespace BPrivate {

namespace {

// Text for one line: each run of line breaks and tabs becomes one blank, and at the ends, where
// it would only add blanks to a word copied with its line, it goes.
std::string OneLine(std::string_view text) {
    std::string line;
    bool broken = false;
    for (char c : text) {
        if (c == '\n' || c == '\r' || c == '\t') {
            broken = !line.empty();
            continue;
        }
        if (broken)
            line += ' ';
        broken = false;
        line += c;
    }
    return line;
}

} // namespace

TextInput::TextInput(BRect frame, BTextControl* owner, uint32 resizingMode, uint32 flags)
    : BTextView(frame, "_input_", BRect(0, 0, frame.Width(), frame.Height()), resizingMode, flags),
      fOwner(owner) {
    SetWordWrap(false);
    PlaceTextRect();
}

void TextInput::PlaceTextRect() {
    BRect bounds = Bounds();
    float line = LineHeight(0);
    float top = std::max(std::floor((bounds.Height() + 1 - line) / 2), 0.0f);
    // The control's frame line stands one pixel outside this view.
    const float inset = kFieldTextInset - 1;
    SetTextRect(BRect(inset, top, bounds.Width() - 2, top + line - 1));
}

void TextInput::KeyDown(const char* bytes, int32 numBytes) {
    switch (bytes[0]) {
    case B_RETURN:
        if (fOwner->Message())
            fOwner->Invoke();
        else
            BView::KeyDown(bytes, numBytes);
        break;
    case B_TAB:
        BView::KeyDown(bytes, numBytes);
        break;
    default:
        BTextView::KeyDown(bytes, numBytes);
        break;
    }
}

void TextInput::MakeFocus(bool focus) {
    // Coming to the field selects its text, so that typing replaces it.
    if (focus && !IsFocus())
        SelectAll();
    BTextView::MakeFocus(focus);
    fOwner->Invalidate();
}

void TextInput::Draw(BRect updateRect) {
    BTextView::Draw(updateRect);
    cairo_t* cr = DrawingContext();
    if (fOwner->IsEnabled() || !cr)
        return;
    // Disabled: the text shows through a veil of the background.
    rgb_color veil = ViewColor();
    cairo_set_source_rgba(cr, veil.red / 255.0, veil.green / 255.0, veil.blue / 255.0, 0.5);
    cairo_rectangle(cr, updateRect.left, updateRect.top, updateRect.Width() + 1,
                    updateRect.Height() + 1);
    cairo_fill(cr);
}

void TextInput::FrameResized(float newWidth, float newHeight) {
    BTextView::FrameResized(newWidth, newHeight);
    PlaceTextRect();
}

void TextInput::InsertText(const char* text, int32 length, int32 offset,
                           const text_run_array* runs) {
    const std::string line = OneLine(std::string_view(text, size_t(length)));
    if (line.empty())
        return;
    BTextView::InsertText(line.data(), int32(line.size()), offset, runs);
    Modified();
}

void TextInput::DeleteText(int32 fromOffset, int32 toOffset) {
    BTextView::DeleteText(fromOffset, toOffset);
    Modified();
}

void TextInput::Modified() {
    if (fOwner->ModificationMessage())
        fOwner->Invoke(fOwner->ModificationMessage());
}

} // namespace BPrivate
