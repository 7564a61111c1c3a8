/*
 * Builds a border and optional scroll bars around a view that already has its place. The
 * constructor takes its own frame from the target's before moving the target inside, then sets the
 * bars against the target's right and bottom edges. Both bars start with an empty range, and
 * drawing looks up the target's focus each time.
 */
#include "ScrollView.h"

#include "ControlLook.h"
#include "ScrollBar.h"

float BScrollView::BorderSize(border_style border) {
    switch (border) {
    case B_FANCY_BORDER:
        return 2;
    case B_PLAIN_BORDER:
        return 1;
    default:
        return 0;
    }
}

// Runs before the members are set, to give the base class its frame, so it works from its
// arguments alone. A target from 10 to 109 across, with a fancy border and a vertical bar, gives 8
// to 125.
BRect BScrollView::FrameAround(BView* target, bool horizontal, bool vertical, border_style border) {
    BRect frame = target->Frame();
    float size = BorderSize(border);
    frame.InsetBy(-size, -size);
    if (vertical)
        frame.right += B_V_SCROLL_BAR_WIDTH;
    if (horizontal)
        frame.bottom += B_H_SCROLL_BAR_HEIGHT;
    return frame;
}

BScrollView::BScrollView(const char* name, BView* target, uint32 resizingMode, uint32 flags,
                         bool horizontal, bool vertical, border_style border)
    // The border is drawn whatever flags the caller gave.
    : BView(FrameAround(target, horizontal, vertical, border), name, resizingMode,
            flags | B_FRAME_EVENTS | (border != B_NO_BORDER ? uint32(B_WILL_DRAW) : 0u)),
      fTarget(target), fBorder(border) {
    const float size = BorderSize(border);
    const BRect inside = target->Bounds().OffsetToCopy(size, size);
    target->MoveTo(size, size);
    AddChild(target);
    if (vertical) {
        // Edges are inclusive, hence the + 1. For a target of Width() 99 in a fancy border, inside
        // ends at 101, the bar takes 102 to 115, and the border keeps 116 and 117.
        BRect frame(inside.right + 1, inside.top, inside.right + B_V_SCROLL_BAR_WIDTH,
                    inside.bottom);
        fVerticalBar = new BScrollBar(frame, "_VSB_", target, 0, 0, B_VERTICAL);
        AddChild(fVerticalBar);
    }
    if (horizontal) {
        BRect frame(inside.left, inside.bottom + 1, inside.right,
                    inside.bottom + B_H_SCROLL_BAR_HEIGHT);
        fHorizontalBar = new BScrollBar(frame, "_HSB_", target, 0, 0, B_HORIZONTAL);
        AddChild(fHorizontalBar);
    }
}

BScrollView::~BScrollView() = default;

BScrollBar* BScrollView::ScrollBar(orientation direction) const {
    // Null when that bar was not asked for at construction.
    return direction == B_VERTICAL ? fVerticalBar : fHorizontalBar;
}

void BScrollView::SetBorder(border_style border) {
    // The children keep their places; only the frame line changes.
    fBorder = border;
    Invalidate();
}

void BScrollView::Draw(BRect) {
    // A sunken frame: dark above and to the left, light below and to the right.
    BRect bounds = Bounds();
    rgb_color base = BPrivate::Tint(ViewColor(), 1);
    if (fBorder == B_FANCY_BORDER) {
        BPrivate::StrokeFrame(this, bounds, BPrivate::Tint(base, 0.75f),
                              BPrivate::Tint(base, 1.7f));
        BPrivate::StrokeFrame(this, bounds.InsetByCopy(1, 1), BPrivate::Tint(base, 0.45f),
                              BPrivate::Tint(base, 0.9f));
    } else if (fBorder == B_PLAIN_BORDER) {
        SetHighColor(BPrivate::Tint(base, 0.45f));
        StrokeRect(bounds);
    }
    // The keyboard's place shows on the border, as around a text field.
    if (fBorder != B_NO_BORDER && fTarget != nullptr && fTarget->IsFocus()) {
        // Drawn last, over the frame: a fancy border loses its inner line to the focus colour and
        // keeps the outer one.
        SetHighColor(BPrivate::kFocusColor);
        StrokeRect(fBorder == B_FANCY_BORDER ? bounds.InsetByCopy(1, 1) : bounds);
    }
}

void BScrollView::AttachedToWindow() {
    BView::AttachedToWindow();
    BPrivate::AdoptParentColors(this);
}
