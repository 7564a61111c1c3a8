// BStringView: one line of text drawn in the view's font and high colour, aligned left, right
// or centre. Setting the text only marks the view for drawing: the window draws once however
// often the text changed in between.
#pragma once

#include "String.h"
#include "View.h"

class BStringView : public BView {
public:
    BStringView(BRect frame, const char* name, const char* text,
                uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW);
    ~BStringView() override;

    void SetText(const char* text);
    const char* Text() const { return fText.String(); }
    void SetAlignment(alignment flag);
    alignment Alignment() const { return fAlignment; }

    void Draw(BRect updateRect) override;
    void AttachedToWindow() override;

private:
    float InkBaseline(BRect shown) const;
    BString fText;
    alignment fAlignment = B_ALIGN_LEFT;
};
