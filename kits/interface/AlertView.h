// Kit-private: the face of an alert, its icon at the left and its message broken into lines
// beside it. The alert's buttons are children of this view, below the message.
#pragma once

#include <vector>

#include "Alert.h"
#include "String.h"
#include "View.h"

namespace BPrivate {

class AlertView : public BView {
public:
    // frame's width sets the width the message is broken to.
    AlertView(BRect frame, alert_type type, const char* text);

    // The lowest line of what the view draws, icon or text.
    float ContentBottom() const;
    float LineHeight() const;

    void Draw(BRect updateRect) override;

    // The text broken into lines no wider than width, at line feeds and spaces; a word wider
    // than a line stands on a line of its own.
    static std::vector<BString> WrapText(const BView* view, const char* text, float width);

private:
    float TextLeft() const;
    void DrawIcon(BRect frame);

    alert_type fType;
    std::vector<BString> fLines;
};

} // namespace BPrivate
