// BTextView: a view of editable, selectable, optionally styled and word-wrapped text.
//
// The text is kept as bytes; every offset is a byte offset into it, also where the bytes are
// not valid UTF-8. Lines wrap at the width of the text rectangle, of which only the left, top
// and right count: the text grows downward as far as it needs. Long texts are laid out lazily
// (see TextLayout.h), so setting and showing a large text costs what its first screen costs.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "View.h"

class BScrollBar;

namespace BPrivate {
class TextLayout;
class TextModel;
} // namespace BPrivate

struct text_run {
    int32 offset;
    BFont font;
    rgb_color color;
};

// A variable-length array of runs: allocate it with BTextView::AllocRunArray and release it
// with BTextView::FreeRunArray.
struct text_run_array {
    int32 count;
    text_run runs[1];
};

class BTextView : public BView {
public:
    BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
              uint32 flags = B_WILL_DRAW | B_PULSE_NEEDED);
    BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
              const rgb_color* initialColor, uint32 resizingMode, uint32 flags);
    ~BTextView() override;

    // The text. Runs, when given and the view is stylable, style it (offsets relative to the
    // text); otherwise it takes the style at the place where it goes.
    void SetText(const char* text, const text_run_array* runs = nullptr);
    void SetText(const char* text, int32 length, const text_run_array* runs = nullptr);
    // The same without runs, taking the bytes over instead of copying them.
    void SetText(BString&& text);
    // Inserts at the selection's start (replacing nothing), or at offset.
    void Insert(const char* text, const text_run_array* runs = nullptr);
    void Insert(const char* text, int32 length, const text_run_array* runs = nullptr);
    void Insert(int32 offset, const char* text, int32 length, const text_run_array* runs = nullptr);
    // Deletes the selection, or the bytes from start to end.
    void Delete();
    void Delete(int32 start, int32 end);

    const char* Text() const;
    int32 TextLength() const;
    // Copies at most length bytes from offset into buffer, which gets a terminating NUL
    // (buffer holds length + 1 bytes).
    void GetText(int32 offset, int32 length, char* buffer) const;
    // The byte at offset, 0 outside the text.
    char ByteAt(int32 offset) const;

    // Styles. Only the font attributes that mode names change; a null colour is left alone.
    // A view that is not stylable has one style, which these change everywhere.
    void SetFontAndColor(const BFont* font, uint32 mode = B_FONT_ALL,
                         const rgb_color* color = nullptr);
    void SetFontAndColor(int32 start, int32 end, const BFont* font, uint32 mode = B_FONT_ALL,
                         const rgb_color* color = nullptr);
    // The same over many ranges (start, end), in order and apart, laid out again once.
    void SetFontAndColor(const std::vector<std::pair<int32, int32>>& ranges, const BFont* font,
                         uint32 mode = B_FONT_ALL, const rgb_color* color = nullptr);
    void GetFontAndColor(int32 offset, BFont* font, rgb_color* color = nullptr) const;
    // The runs over start to end, offsets relative to start; free with FreeRunArray.
    text_run_array* RunArray(int32 start, int32 end, int32* length = nullptr) const;
    static text_run_array* AllocRunArray(int32 count, int32* length = nullptr);
    static void FreeRunArray(text_run_array* array);
    void SetStylable(bool stylable);
    bool IsStylable() const;

    void SetWordWrap(bool wrap);
    bool DoesWordWrap() const { return fWordWrap; }
    void SetTextRect(BRect rect);
    // The text rectangle as set, its bottom at the bottom of the text.
    BRect TextRect() const;
    void MakeEditable(bool editable = true);
    bool IsEditable() const { return fEditable; }
    void MakeSelectable(bool selectable = true);
    bool IsSelectable() const { return fSelectable; }

    // Geometry, in view coordinates. OffsetAt gives 0 above the first line and the text
    // length below the last.
    int32 OffsetAt(BPoint point) const;
    // The first offset of a line.
    int32 OffsetAt(int32 line) const;
    BPoint PointAt(int32 offset, float* height = nullptr) const;
    int32 LineAt(int32 offset) const;
    int32 LineAt(BPoint point) const;
    int32 CountLines() const;
    float LineHeight(int32 line = 0) const;
    // The height of the lines from startLine to endLine, both included.
    float TextHeight(int32 startLine, int32 endLine) const;

    void Select(int32 start, int32 end);
    void SelectAll();
    void GetSelection(int32* start, int32* end) const;

    // Lays out what the view shows there first; where that replaces estimated heights above
    // the text it already showed, the position moves with that text (see TextLayout.h).
    void ScrollTo(BPoint where) override;
    using BView::ScrollTo;
    void ScrollToOffset(int32 offset);
    void ScrollToSelection();

    // The desktop's clipboard.
    void Cut();
    void Copy();
    void Paste();

    void Draw(BRect updateRect) override;
    void AttachedToWindow() override;
    void FrameResized(float newWidth, float newHeight) override;
    void MouseDown(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void MakeFocus(bool focus = true) override;
    void WindowActivated(bool active) override;
    void MessageReceived(BMessage* message) override;

protected:
    // Every change of the text goes through these two.
    virtual void InsertText(const char* text, int32 length, int32 offset,
                            const text_run_array* runs);
    virtual void DeleteText(int32 fromOffset, int32 toOffset);

private:
    void TextChanged(int32 offset, int32 removed, int32 inserted);
    void StylesChanged(int32 start, int32 end);
    void ReplaceSelection(const char* text, int32 length);
    void MoveCaret(int32 offset, bool extend);
    int32 NextOffset(int32 offset) const;
    int32 PreviousOffset(int32 offset) const;
    int32 LineOffset(int32 offset, int32 lines) const;
    void WordAt(int32 offset, int32* start, int32* end) const;
    void ExtendTracking(BPoint where);
    std::string SelectedText() const;
    // Offers the selection, when there is one, as the desktop's primary selection.
    void ClaimPrimarySelection();
    void PastePrimarySelection(int32 offset);
    void SelectAllByUser();
    // Scrolls with the text shown where laying out text above the view has moved it.
    void FollowShownText();
    void ScrollToPoint(BPoint point, float height);
    void ScrollTextBy(float dy);
    bool ScrollByKey(char key);
    BScrollBar* VerticalScrollBar() const;
    void UpdateScrollBar();
    uint32 CurrentModifiers() const;
    int32 CurrentClicks() const;
    uint32 CurrentButtons() const;

    std::unique_ptr<BPrivate::TextModel> fModel;
    std::unique_ptr<BPrivate::TextLayout> fLayout;
    BRect fTextRect;
    int32 fSelectionStart = 0;
    int32 fSelectionEnd = 0;
    // The end of the selection that stays put while Shift or a drag moves the other.
    int32 fAnchor = 0;
    bool fEditable = true;
    bool fSelectable = true;
    bool fWordWrap = true;
    bool fActive = true;
    // While the mouse button is held after a click: 1 by bytes, 2 by words.
    int32 fTracking = 0;
    int32 fTrackStart = 0;
    int32 fTrackEnd = 0;
    // A press of the primary button selected: its release offers the selection.
    bool fClaimOnRelease = false;
    // The scrolled height last given to the scroll bar.
    float fScrollHeight = -1;
    // The view's width, which the text rectangle's right edge follows.
    float fBoundsWidth;
};
