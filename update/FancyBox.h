// FancyBox: the progress window's background, a raised grey panel that fills the window.
#pragma once

#include "View.h"

class FancyBox : public BView {
public:
    FancyBox(BRect frame, const char* name);
    ~FancyBox() override;

    void AttachedToWindow() override;
    void Draw(BRect updateRect) override;
};
