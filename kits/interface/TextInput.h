// TextInput: the one-line text view inside a BTextControl. It keeps to one line (line breaks
// and tabs pasted or set become blanks), leaves Return to the control (which invokes its message,
// if any) or to the window, and Tab to the window's keyboard navigation.
#pragma once

#include "TextView.h"

class BTextControl;

namespace BPrivate {

class TextInput : public BTextView {
public:
    TextInput(BRect frame, BTextControl* owner, uint32 resizingMode, uint32 flags);

    // Centres the line vertically in the view.
    void PlaceTextRect();

    void KeyDown(const char* bytes, int32 numBytes) override;
    void MakeFocus(bool focus = true) override;
    void Draw(BRect updateRect) override;
    void FrameResized(float newWidth, float newHeight) override;

protected:
    void InsertText(const char* text, int32 length, int32 offset,
                    const text_run_array* runs) override;
    void DeleteText(int32 fromOffset, int32 toOffset) override;

private:
    void Modified();

    BTextControl* fOwner;
};

} // namespace BPrivate
