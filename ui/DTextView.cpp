#include "ui/DTextView.h"
#include "Message.h"
#include "ui/HostApplication.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "AppDefs.h"
#include "Cursor.h"
#include "MenuItem.h"
#include "NoCancel.h"
#include "PopUpMenu.h"
#include "TextControl.h"
#include "app/Constants.h"
#include "library/XMLPrefs.h"
#include "ui/DFilter.h"
#include "ui/DView.h"
#include "ui/HandCursor.h"
#include "ui/TextZoom.h"

namespace {

constexpr rgb_color kLinkColour = {0, 0, 255, 0};
constexpr const char kWordDelimiters[] = " ,\n\t.(){}\"'/\\!][";

// Removed from a clicked word before it is looked up, in this order.
void CleanWord(BString& word) {
    for (const char* junk : {",", " ", "\n", ".", ";", "\t"})
        word.IReplaceAll(junk, "");
}

} // namespace

DTextView::DTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
                     uint32 flags)
    : BTextView(frame, name, textRect, resizingMode,
                flags | B_WILL_DRAW | B_PULSE_NEEDED | B_FRAME_EVENTS | B_NAVIGABLE),
      linkCursor(new BCursor(kHandCursor)),
      sourcePopUp(new BPopUpMenu("Click Pop Up", false, false, B_ITEMS_IN_COLUMN)) {
    RebuildSourcePopUp();
}

DTextView::~DTextView() {
    delete sourcePopUp;
    delete linkCursor;
}

void DTextView::RebuildSourcePopUp() {
    while (BMenuItem* item = sourcePopUp->RemoveItem(static_cast<int32>(0)))
        delete item;
    XMLPrefs* library = HostApplication::Current()->prefs;
    for (int32 index = 0; index < library->GetNumberOfSources(); ++index) {
        const BString name = library->GetSourceName(index);
        if (name.Length() == 0)
            break;
        sourcePopUp->AddItem(new BMenuItem(name.String(), nullptr));
    }
}

DWindow* DTextView::MainWindow() const {
    return static_cast<DWindow*>(Window());
}

void DTextView::SetDefinition(BString text) {
    // The view keeps this copy itself, and the colouring reads it there: a definition may be
    // megabytes.
    SetText(std::move(text));
    SyntaxColour(std::string_view(Text(), size_t(TextLength())));
    LinkDefs();
}

void DTextView::PrepareFonts() const {
    // The searched word's bold is the first bold text the window shows: finding and opening
    // its face takes milliseconds that are better spent while the server is still silent.
    // The font library opens files, which a killed lookup thread must not be stopped in.
    const BPrivate::NoCancel off;
    Zoomed(be_bold_font).StringWidth("a");
}

BFont DTextView::Zoomed(const BFont* font) const {
    BFont zoomed(font);
    zoomed.SetSize(font->Size() * static_cast<float>(zoom) / Settings::kDefaultTextZoom);
    return zoomed;
}

void DTextView::SetZoom(int32 percent) {
    HostApplication::Current()->settings->SetTextZoom(percent);
    percent = HostApplication::Current()->settings->GetTextZoom();
    if (percent == zoom)
        return;
    zoom = percent;
    // The first character of the line at the top stays where it was in the view.
    // Found by its point, not its line number, which would lay out all the text above it.
    const int32 topOffset = OffsetAt(BPoint(0, Bounds().top));
    const float shown = PointAt(topOffset).y - Bounds().top;
    const BFont size = Zoomed(be_plain_font);
    SetFontAndColor(0, TextLength(), &size, B_FONT_SIZE, nullptr);
    if (Bounds().top > 0)
        ScrollTo(0, std::max(0.0f, PointAt(topOffset).y - shown));
}

void DTextView::SyntaxColour(std::string_view text) {
    const BFont plain = Zoomed(be_plain_font);
    const BFont bold = Zoomed(be_bold_font);
    SetFontAndColor(0, int32(text.size()), &plain, B_FONT_ALL, nullptr);
    if (!MainWindow()->colourResults)
        return;
    BString pattern(" ");
    pattern << MainWindow()->mainView->termControl->Text() << " ";
    // Every hit at once: a long definition may hold the word tens of thousands of times.
    std::vector<std::pair<int32, int32>> hits;
    const int32 length = pattern.Length();
    for (const size_t hit : BPrivate::FindEachIgnoreCase(text, pattern.View()))
        hits.push_back({int32(hit), int32(hit) + length});
    SetFontAndColor(hits, &bold, B_FONT_ALL, nullptr);
}

// Every link of the definition is registered; long entries have many more than a screenful.
void DTextView::LinkDefs() {
    DWindow* window = MainWindow();
    window->linkTable.clear();
    // Colouring changes no text, so the view's own is read as it stands, not copied.
    const std::string_view text(Text(), size_t(TextLength()));
    // The links are apart and in order: all of them are coloured in one pass over the styles,
    // as the links of a definition of megabytes may be a hundred thousand.
    std::vector<std::pair<int32, int32>> links;
    size_t from = 0;
    for (int32 i = 0;; ++i) {
        const size_t openAt = text.find('{', from);
        const size_t closeAt = text.find('}', openAt);
        if (openAt == std::string_view::npos || closeAt == std::string_view::npos)
            break;
        from = closeAt;
        const int32 open = int32(openAt);
        const int32 close = int32(closeAt);
        links.push_back({open + 1, close});
        window->linkTable.push_back(LinkExtent{open + 1, close});
        std::printf("LinkDefs:\tLink %i is %i to %i\n", static_cast<int>(i), static_cast<int>(open),
                    static_cast<int>(close));
    }
    if (window->colourResults) {
        const BFont plain = Zoomed(be_plain_font);
        SetFontAndColor(links, &plain, B_FONT_ALL, &kLinkColour);
    }
}

bool DTextView::IsBadWord(BString text) {
    for (const char* c = kWordDelimiters; *c != '\0'; ++c) {
        if (text.FindFirst(*c) >= 0)
            return true;
    }
    return false;
}

void DTextView::SelectWord(int offset, int& start, int& end) {
    auto isDelimiter = [this](int position) {
        const char c[2] = {ByteAt(position), '\0'};
        return IsBadWord(BString(c));
    };
    int anchor = offset + 1;
    if (isDelimiter(anchor))
        anchor = offset + 2;
    start = anchor - 19;
    for (int q = anchor - 1; q >= anchor - 20; --q) {
        if (isDelimiter(q)) {
            start = q + 1;
            break;
        }
    }
    end = anchor + 21;
    for (int q = anchor + 1; q <= anchor + 20; ++q) {
        if (isDelimiter(q)) {
            end = q;
            break;
        }
    }
    std::printf("SelectWord:\tStart: %i. End: %i\n", start, end);
}

BString DTextView::RangeText(int32& start, int32& end) const {
    start = std::clamp(start, int32(0), TextLength());
    end = std::clamp(end, start, TextLength());
    BString text;
    BString(Text()).CopyInto(text, start, end - start);
    return text;
}

const LinkExtent* DTextView::LinkAt(int32 offset) const {
    for (const LinkExtent& link : MainWindow()->linkTable) {
        if (link.start < offset && offset < link.end)
            return &link;
    }
    return nullptr;
}

// Line breaks inside a link are dropped. A server that breaks a long link across lines
// indents the rest, so each run of blanks left then becomes one blank, and the lookup asks for
// the words as they read ("atomic number 49").
BString DTextView::LinkText(const LinkExtent& link) const {
    int32 start = link.start;
    int32 end = link.end;
    const BString text = RangeText(start, end);
    std::string collapsed;
    bool blank = false;
    for (const char c : text.View()) {
        if (c == '\n')
            continue;
        if (c == ' ' || c == '\t' || c == '\r') {
            blank = true;
            continue;
        }
        if (blank && !collapsed.empty())
            collapsed += ' ';
        blank = false;
        collapsed += c;
    }
    return BString(collapsed.c_str(), int32(collapsed.size()));
}

void DTextView::MouseMoved(BPoint where, uint32 /*transit*/, const BMessage* /*dragMessage*/) {
    DWindow* window = MainWindow();
    if (window->searchState != SEARCH_SHOWN)
        return;
    const int32 offset = OffsetAt(where);
    if (offset <= 0)
        return;
    if (const LinkExtent* link = LinkAt(offset)) {
        BString hint("Search for ");
        hint << "'" << LinkText(*link) << "' at "
             << window->prefs->GetSourceName(window->sourceNumber);
        window->SetStatus(hint.String(), true, true);
        SetViewCursor(linkCursor, true);
    } else {
        window->SetStatus("", true, true);
        SetViewCursor(B_CURSOR_I_BEAM, true);
    }
}

void DTextView::MouseDown(BPoint where) {
    BTextView::MouseDown(where);
    SetViewCursor(B_CURSOR_I_BEAM, true);
    DWindow* window = MainWindow();
    if (window->searchState != SEARCH_SHOWN)
        return;
    BMessage message(GET_WORD);
    message.AddString("term", "");
    message.AddInt8("sourceNumber", static_cast<int8>(window->sourceNumber));
    const int32 offset = OffsetAt(where);
    if (offset <= 0)
        return;

    int32 buttons = 0;
    int32 clicks = 0;
    if (BMessage* event = window->CurrentMessage()) {
        event->FindInt32("buttons", &buttons);
        event->FindInt32("clicks", &clicks);
    }
    std::printf("MouseDown:\tModifier: %i\n", static_cast<int>(modifiers()));
    std::printf("MouseDown:\tClicks: %i\n", static_cast<int>(clicks));

    if (buttons == B_PRIMARY_MOUSE_BUTTON) {
        if (clicks <= 1 && (modifiers() & B_CONTROL_KEY) != 0) {
            int start, end;
            SelectWord(offset, start, end);
            BString word = RangeText(start, end);
            Select(start, end);
            CleanWord(word);
            std::printf("MouseDown:\t:Parsed String is \"%s\"\n", word.String());
            PostWord(message, word);
        } else if (clicks <= 1) {
            if (const LinkExtent* link = LinkAt(offset)) {
                const BString word = LinkText(*link);
                std::printf("MouseDown:\tClicked word is \"%s\"\n", word.String());
                PostWord(message, word);
                Select(link->start, link->end);
            }
        } else if (clicks == 2) {
            int start, end;
            SelectWord(offset, start, end);
            RangeText(start, end);
            Select(start, end);
        }
    } else if (buttons == B_SECONDARY_MOUSE_BUTTON) {
        int start, end;
        SelectWord(offset, start, end);
        BString word = RangeText(start, end);
        Select(start, end);
        std::printf("MouseDown:\tSelected word is \"%s\"\n", word.String());
        CleanWord(word);
        message.ReplaceString("term", word.String());
        // The pop-up holds the window's thread until it closes: the word it is about is
        // shown selected before it opens.
        Window()->UpdateIfNeeded();
        BMenuItem* chosen = sourcePopUp->Go(ConvertToScreen(where), false, false, false);
        Select(0, 0);
        if (chosen != nullptr) {
            message.ReplaceInt8("sourceNumber", static_cast<int8>(sourcePopUp->IndexOf(chosen)));
            std::printf("MouseDown:\tDatabase %s\n", chosen->Label());
            window->PostMessage(&message, window);
        }
    }
}

void DTextView::KeyDown(const char* bytes, int32 numBytes) {
    ZoomStep step;
    const BMessage* key = Window()->CurrentMessage();
    if (key != nullptr &&
        ZoomStepOfKey(bytes, static_cast<uint32>(key->GetInt32("modifiers", 0)), &step)) {
        SetZoom(NextZoom(zoom, step));
        return;
    }
    if (DFilter* filter = MainWindow()->mainView->keyFilter;
        filter != nullptr && filter->TakeStopKey(bytes[0]))
        return;
    BTextView::KeyDown(bytes, numBytes);
}

void DTextView::MessageReceived(BMessage* message) {
    ZoomStep step;
    if (message->what == B_MOUSE_WHEEL_CHANGED && ZoomStepOfWheel(*message, &step))
        SetZoom(NextZoom(zoom, step));
    else
        BTextView::MessageReceived(message);
}

void DTextView::PostWord(BMessage& message, const BString& word) {
    message.ReplaceString("term", word.String());
    MainWindow()->PostMessage(&message, MainWindow());
}
