// BBox: a frame around a group of views, with a label: a text, or a view (a pop-up menu
// field, say) placed at the top left over the frame line. The frame line runs through the
// middle of the label.
#pragma once

#include "String.h"
#include "View.h"

class BBox : public BView {
public:
    BBox(BRect frame, const char* name = nullptr,
         uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
         uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP,
         border_style border = B_FANCY_BORDER);
    ~BBox() override;

    // B_FANCY_BORDER: an etched two-tone line; B_PLAIN_BORDER: one line; B_NO_BORDER: none.
    virtual void SetBorder(border_style border);
    border_style Border() const { return fBorder; }

    // A text label replaces a label view, which is deleted, and the other way round.
    void SetLabel(const char* label);
    status_t SetLabel(BView* labelView);
    const char* Label() const { return fLabel.String(); }
    BView* LabelView() const { return fLabelView; }

    void Draw(BRect updateRect) override;
    void AttachedToWindow() override;

private:
    void RemoveLabelView();
    // The rectangle of the frame line, which starts below the label's middle.
    BRect FrameRect() const;
    // Fills the part of the frame line that a label interrupts with the box's colour.
    void EraseLine(BRect gap);

    border_style fBorder;
    BString fLabel;
    BView* fLabelView = nullptr;
};
