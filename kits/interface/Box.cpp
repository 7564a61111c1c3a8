/*
 * Draws a frame line that a label interrupts near its left end. The label is either text or a
 * child view: both SetLabel calls first drop the old view, then fill one of the two fields and
 * clear the other. Drawing goes in layers, first the line, then a gap filled over it, then the
 * text, so the order of the steps in Draw matters.
 */
#include "Box.h"

#include <cmath>

#include "ControlLook.h"

namespace {

// Where a label starts, from the box's left edge, and the room around a text label.
const float kLabelLeft = 10;
const float kLabelMargin = 2;

} // namespace

BBox::BBox(BRect frame, const char* name, uint32 resizingMode, uint32 flags, border_style border)
    : BView(frame, name, resizingMode, flags), fBorder(border) {}

BBox::~BBox() = default;

void BBox::SetBorder(border_style border) {
    if (border == fBorder)
        return;
    fBorder = border;
    Invalidate();
}

void BBox::RemoveLabelView() {
    if (!fLabelView)
        return;
    // The view is detached before it is deleted, so the box's list of children never holds a dead
    // pointer.
    RemoveChild(fLabelView);
    delete fLabelView;
    fLabelView = nullptr;
}

void BBox::SetLabel(const char* label) {
    RemoveLabelView();
    fLabel = label;
    Invalidate();
}

status_t BBox::SetLabel(BView* labelView) {
    RemoveLabelView();
    fLabel = "";
    fLabelView = labelView;
    if (labelView) {
        labelView->MoveTo(kLabelLeft, 0);
        AddChild(labelView);
    }
    Invalidate();
    return B_OK;
}

// Lowers only the top edge, by half the label's height rounded down: an ascent and descent of 15
// together move it by 7. Without a label the line runs along the bounds.
BRect BBox::FrameRect() const {
    BRect rect = Bounds();
    if (fLabelView) {
        rect.top += std::floor(fLabelView->Frame().Height() / 2);
    } else if (fLabel.Length() > 0) {
        font_height height;
        GetFontHeight(&height);
        rect.top += std::floor((height.ascent + height.descent) / 2);
    }
    return rect;
}

void BBox::Draw(BRect) {
    const rgb_color high = HighColor();
    // A factor of 1 keeps the three colour channels and makes the colour opaque.
    const rgb_color base = BPrivate::Tint(ViewColor(), 1);
    const BRect rect = FrameRect();
    if (fBorder == B_FANCY_BORDER) {
        // The light rectangle lies one pixel right of and below the dark one. The dark one is
        // stroked second and wins where they cross.
        SetHighColor(BPrivate::Tint(base, 1.7f));
        StrokeRect(BRect(rect.left + 1, rect.top + 1, rect.right, rect.bottom));
        SetHighColor(BPrivate::Tint(base, 0.6f));
        StrokeRect(BRect(rect.left, rect.top, rect.right - 1, rect.bottom - 1));
    } else if (fBorder == B_PLAIN_BORDER) {
        SetHighColor(BPrivate::Tint(base, 0.6f));
        StrokeRect(rect);
    }
    // The text label is drawn in the view's own high colour, so that has to be back before
    // DrawString.
    SetHighColor(high);
    if (fLabelView) {
        // The label view draws itself over the line; the gap beside it is the box's.
        const BRect label = fLabelView->Frame();
        EraseLine(
            BRect(label.left - kLabelMargin, label.top, label.right + kLabelMargin, label.bottom));
        return;
    }
    if (fLabel.Length() == 0)
        return;
    // The text label stands on a gap in the frame line.
    font_height height;
    GetFontHeight(&height);
    const float width = StringWidth(fLabel.String());
    const BRect bounds = Bounds();
    // The gap leaves two pixels on both sides of the text: a text 40 wide gets a gap from 10 to 53
    // and starts at 12.
    EraseLine(BRect(bounds.left + kLabelLeft, bounds.top,
                    bounds.left + kLabelLeft + width + 2 * kLabelMargin - 1,
                    bounds.top + std::ceil(height.ascent + height.descent)));
    DrawString(fLabel.String(), BPoint(bounds.left + kLabelLeft + kLabelMargin,
                                       bounds.top + std::ceil(height.ascent)));
}

void BBox::EraseLine(BRect gap) {
    const rgb_color high = HighColor();
    SetHighColor(BPrivate::Tint(ViewColor(), 1));
    FillRect(gap);
    SetHighColor(high);
}

void BBox::AttachedToWindow() {
    BView::AttachedToWindow();
    BPrivate::AdoptParentColors(this);
}
