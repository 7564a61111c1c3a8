// DTextView: the result view. It shows one definition with the searched word in bold and the
// brace-marked links in blue, records the links in the window's link table, and while results
// are shown turns the mouse into a lookup tool: hovering a link names it in the status line,
// clicking it, Control-clicking any word, or choosing a source from the secondary-button
// pop-up looks the word up.
#pragma once

#include <atomic>
#include <string_view>

#include "String.h"
#include "TextView.h"
#include "settings/Settings.h"
#include "ui/DWindow.h"

class BCursor;
class BPopUpMenu;

class DTextView : public BTextView {
public:
    DTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode, uint32 flags);
    ~DTextView() override;

    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    // Return and Escape stop or clear the lookup as in the Word field, which is disabled
    // while the view has the focus.
    // Ctrl+plus, Ctrl+minus and Ctrl+0 zoom the text.
    void KeyDown(const char* bytes, int32 numBytes) override;
    // Ctrl with the mouse wheel zooms the text; the wheel alone scrolls it.
    void MessageReceived(BMessage* message) override;
    // The text just set, read where the view keeps it.
    virtual void SyntaxColour(std::string_view text);
    virtual void LinkDefs();

    void SetDefinition(BString text);
    // Finds and opens the faces the definitions show in, which nothing in the window used
    // before; safe from any thread.
    void PrepareFonts() const;
    void SelectWord(int offset, int& start, int& end);
    bool IsBadWord(BString text);

    // Fills the source pop-up from the library again (after the library was reloaded).
    void RebuildSourcePopUp();

    // The text zoom in percent: the definition's fonts at that size. Setting it sizes the
    // text shown anew, keeps the line at the top in view and keeps the zoom in the settings.
    int32 Zoom() const { return zoom.load(); }
    void SetZoom(int32 percent);

private:
    DWindow* MainWindow() const;
    // The text of [start, end) limited to the text; the range is clamped in place.
    BString RangeText(int32& start, int32& end) const;
    const LinkExtent* LinkAt(int32 offset) const;
    BString LinkText(const LinkExtent& link) const;
    void PostWord(BMessage& message, const BString& word);
    // A font of the definition at the zoom's size.
    BFont Zoomed(const BFont* font) const;

    BCursor* linkCursor;
    BPopUpMenu* sourcePopUp;
    // Read by PrepareFonts on the lookup thread as well.
    std::atomic<int32> zoom{Settings::kDefaultTextZoom};
};
