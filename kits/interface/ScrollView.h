// BScrollView: wraps a target view with a border and scroll bars. It takes the target's place:
// its frame is the target's grown by the border and the bars, and it becomes the target's
// parent, with the target at the inside of its border.
#pragma once

#include "View.h"

class BScrollBar;

class BScrollView : public BView {
public:
    BScrollView(const char* name, BView* target, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                uint32 flags = 0, bool horizontal = false, bool vertical = false,
                border_style border = B_FANCY_BORDER);
    ~BScrollView() override;

    BScrollBar* ScrollBar(orientation direction) const;
    BView* Target() const { return fTarget; }
    void SetBorder(border_style border);
    border_style Border() const { return fBorder; }

    void Draw(BRect updateRect) override;
    void AttachedToWindow() override;

private:
    static BRect FrameAround(BView* target, bool horizontal, bool vertical, border_style border);
    static float BorderSize(border_style border);

    BView* fTarget;
    BScrollBar* fHorizontalBar = nullptr;
    BScrollBar* fVerticalBar = nullptr;
    border_style fBorder;
};
