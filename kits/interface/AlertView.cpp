/*
 * Paints an alert's icon and message and reports how far down they reach. The constructor breaks
 * the message into lines once, for the width and font it finds then, and both ContentBottom and
 * Draw work from that stored list, so a later change of size or font does not break the text anew.
 * Breaking, measuring and drawing share the same margin, text start and line height, so a change
 * to one of these has to suit all three.
 */
#include "AlertView.h"

#include <algorithm>
#include <cmath>

#include "InterfaceDefs.h"

namespace BPrivate {

namespace {

constexpr float kMargin = 10;
constexpr float kIconLeft = 18;
constexpr float kIconSize = 32;
constexpr float kIconGap = 14;

} // namespace

AlertView::AlertView(BRect frame, alert_type type, const char* text)
    : BView(frame, "alert view", B_FOLLOW_ALL_SIDES, B_WILL_DRAW), fType(type) {
    SetViewColor(ui_panel_background());
    SetLowColor(ui_panel_background());
    // TextLeft reads fType, so the type must be set by now. With a frame width of 300, an alert
    // with an icon starts its text at 18 + 32 + 14 = 64 and gets 300 - 64 - 10 = 226 for a line;
    // an empty alert gets 280.
    fLines = WrapText(this, text, Bounds().Width() - TextLeft() - kMargin);
}

float AlertView::TextLeft() const {
    return fType == B_EMPTY_ALERT ? kMargin : kIconLeft + kIconSize + kIconGap;
}

float AlertView::LineHeight() const {
    font_height height;
    GetFontHeight(&height);
    return std::ceil(height.ascent + height.descent + height.leading);
}

float AlertView::ContentBottom() const {
    // WrapText returns at least one line, so even an empty message counts as one. At a line height
    // of 15, one line ends at 25 and the icon's 42 wins; three lines end at 55.
    const float textBottom = kMargin + LineHeight() * static_cast<float>(fLines.size());
    const float iconBottom = fType == B_EMPTY_ALERT ? 0 : kMargin + kIconSize;
    return std::max(textBottom, iconBottom);
}

// Fills each line greedily. A space only ends a word, so a run of spaces shrinks to one, while
// each line feed ends a line: "a  b\n\nc" gives "a b", an empty line and "c".
std::vector<BString> AlertView::WrapText(const BView* view, const char* text, float width) {
    std::vector<BString> lines;
    BString line;
    BString word;
    auto placeWord = [&] {
        if (word.IsEmpty())
            return;
        BString candidate(line);
        if (!candidate.IsEmpty())
            candidate << ' ';
        candidate << word;
        // An empty line takes a word of whatever width; otherwise a word that is too wide would
        // push an empty line ahead of itself.
        if (line.IsEmpty() || view->StringWidth(candidate.String()) <= width) {
            line = candidate;
        } else {
            lines.push_back(line);
            line = word;
        }
        word = "";
    };
    for (const char* c = text != nullptr ? text : ""; *c != '\0'; c++) {
        if (*c == ' ') {
            placeWord();
        } else if (*c == '\n') {
            placeWord();
            lines.push_back(line);
            line = "";
        } else {
            word << *c;
        }
    }
    placeWord();
    // A line feed at the very end adds no blank line, but null or empty text still yields one
    // empty line.
    if (!line.IsEmpty() || lines.empty())
        lines.push_back(line);
    return lines;
}

void AlertView::Draw(BRect) {
    if (fType != B_EMPTY_ALERT)
        DrawIcon(BRect(kIconLeft, kMargin, kIconLeft + kIconSize - 1, kMargin + kIconSize - 1));
    font_height height;
    GetFontHeight(&height);
    SetHighColor(0, 0, 0);
    float baseline = kMargin + std::ceil(height.ascent);
    for (const BString& line : fLines) {
        DrawString(line.String(), BPoint(TextLeft(), baseline));
        baseline += LineHeight();
    }
}

void AlertView::DrawIcon(BRect frame) {
    const float cx = std::floor((frame.left + frame.right) / 2);
    // The mark inside the icon: a dot above a bar ("i") or a bar above a dot ("!").
    auto drawMark = [&](bool dotFirst, rgb_color color) {
        SetHighColor(color);
        // Edges are inclusive pixels. For the frame from 10 to 41 that Draw passes, dot first
        // gives a dot at 16 to 20 and a bar at 23 to 35; bar first gives a bar at 16 to 29 and a
        // dot at 32 to 36.
        const BRect dot(cx - 2, dotFirst ? frame.top + 6 : frame.bottom - 9, cx + 2,
                        dotFirst ? frame.top + 10 : frame.bottom - 5);
        const BRect bar(cx - 2, dotFirst ? frame.top + 13 : frame.top + 6, cx + 2,
                        dotFirst ? frame.bottom - 6 : frame.bottom - 12);
        FillEllipse(dot);
        FillRect(bar);
    };
    switch (fType) {
    case B_INFO_ALERT:
        SetHighColor(40, 90, 200);
        FillEllipse(frame);
        drawMark(true, {255, 255, 255, 255});
        break;
    case B_STOP_ALERT:
        SetHighColor(200, 30, 30);
        FillEllipse(frame);
        drawMark(false, {255, 255, 255, 255});
        break;
    case B_WARNING_ALERT:
        SetHighColor(240, 200, 40);
        FillTriangle(BPoint(cx, frame.top), frame.LeftBottom(), frame.RightBottom());
        drawMark(false, {0, 0, 0, 255});
        break;
    case B_IDEA_ALERT:
        SetHighColor(250, 220, 80);
        FillEllipse(BRect(frame.left + 4, frame.top, frame.right - 4, frame.bottom - 8));
        SetHighColor(120, 120, 120);
        FillRect(BRect(cx - 5, frame.bottom - 7, cx + 5, frame.bottom));
        break;
    case B_EMPTY_ALERT:
        break;
    }
}

} // namespace BPrivate
