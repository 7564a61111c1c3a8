// A patch of the window that shows the hand cursor while the pointer is over it.
#pragma once

#include "Cursor.h"
#include "View.h"

namespace gallery {

// The hand, in the platform's 16 × 16 one-bit cursor format, hot spot at row 2, column 2.
extern const uint8 kHandCursor[68];

class HandCursorView : public BView {
public:
    explicit HandCursorView(BRect frame);

    void AttachedToWindow() override;
    void Draw(BRect updateRect) override;

private:
    BCursor fCursor;
};

} // namespace gallery
