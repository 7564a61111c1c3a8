/*
 * Fills a read-only text view with a styled paragraph and numbered filler lines, then prints the
 * new top edge whenever a scroll moves it.
 */
#include "GalleryTextView.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace gallery {

namespace {

constexpr const char* kBold = "bold run";
constexpr const char* kBlue = "blue run";
constexpr rgb_color kBlueColour = {0, 0, 255, 255};
constexpr int kFillerLines = 30;

std::string GalleryText() {
    std::string text = "Styled text\n\nThis paragraph holds a bold run and a blue run; the rest "
                       "of it is plain text that wraps at the right edge of the view.\n";
    // Each filler brings its own line break in front, so an empty line sets off the first and none
    // trails the last.
    for (int line = 1; line <= kFillerLines; line++)
        text += "\nFiller line " + std::to_string(line) + " of " + std::to_string(kFillerLines);
    return text;
}

void StyleWord(BTextView* view, const std::string& text, const char* word, const BFont* font,
               const rgb_color* colour) {
    // Styles the first occurrence only; word must occur in text, as the result is not checked.
    const size_t start = text.find(word);
    view->SetFontAndColor(int32(start), int32(start + strlen(word)), font, B_FONT_ALL, colour);
}

} // namespace

GalleryTextView::GalleryTextView(BRect frame)
    : BTextView(frame, "styled text", BRect(4, 4, frame.Width() - 4, frame.Height() - 4),
                B_FOLLOW_ALL, B_WILL_DRAW | B_PULSE_NEEDED) {
    // Has to come before the styling: without it a font or colour applies to the whole text.
    SetStylable(true);
    MakeEditable(false);
    const std::string text = GalleryText();
    SetText(text.c_str());
    StyleWord(this, text, kBold, be_bold_font, nullptr);
    StyleWord(this, text, kBlue, be_plain_font, &kBlueColour);
}

void GalleryTextView::ScrollTo(BPoint where) {
    const float before = Bounds().top;
    BTextView::ScrollTo(where);
    if (Bounds().top != before)
        printf("scroll: %.0f\n", Bounds().top);
}

} // namespace gallery
