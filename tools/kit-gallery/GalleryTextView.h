// The gallery's styled text: a bold run and a blue run in more text than the view shows, so
// that its scroll bar has somewhere to go. Each scroll is reported ("scroll: 15").
#pragma once

#include "TextView.h"

namespace gallery {

class GalleryTextView : public BTextView {
public:
    explicit GalleryTextView(BRect frame);

    void ScrollTo(BPoint where) override;
};

} // namespace gallery
