// A patch of the window that shows the result view's hand cursor (ui/HandCursor.h) while the
// pointer is over it.
#pragma once

#include "Cursor.h"
#include "View.h"

namespace gallery {

class HandCursorView : public BView {
public:
    explicit HandCursorView(BRect frame);

    void AttachedToWindow() override;
    void Draw(BRect updateRect) override;

private:
    BCursor fCursor;
};

} // namespace gallery
