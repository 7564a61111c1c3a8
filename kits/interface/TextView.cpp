/*
 * Shows, selects and edits styled text, joining a model that holds bytes and styles to a layout
 * that turns offsets into points and back. Keys, mouse and messages end in Select, MoveCaret or
 * ReplaceSelection; edits pass through InsertText or DeleteText, which change the model first and
 * then call TextChanged, so that the layout, the selection and the anchor follow. Style changes
 * take the same path through StylesChanged. Changes mostly just invalidate the view, and Draw
 * paints and then brings the scroll range up to date. Offsets are bytes, and layout coordinates
 * start at the top left of fTextRect.
 */
#include "TextView.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <cairo.h>

#include "AppDefs.h"
#include "ControlLook.h"
#include "Cursor.h"
#include "DisplayServer.h"
#include "Message.h"
#include "ScrollBar.h"
#include "ScrollView.h"
#include "TextLayout.h"
#include "TextModel.h"
#include "Window.h"

using BPrivate::DisplayServer;
using BPrivate::Selection;
using BPrivate::StyleRun;
using BPrivate::TextStyle;

namespace {

const rgb_color kBlack = {0, 0, 0, 255};

// Wheel notches scroll this many lines.
const float kWheelLines = 3;

// Null gives an empty list. InsertText still passes the model a null pointer in that case, so that
// the text takes the style around it.
std::vector<StyleRun> ToStyleRuns(const text_run_array* runs) {
    std::vector<StyleRun> result;
    for (int32 i = 0; runs && i < runs->count; i++)
        result.push_back({runs->runs[i].offset, {runs->runs[i].font, runs->runs[i].color}});
    return result;
}

enum CharacterClass { kWordCharacter, kBlank, kOtherCharacter };

CharacterClass ClassOf(char byte) {
    uint8 value = uint8(byte);
    // Bytes from 0x80 up belong to multi-byte characters and count as word characters, so WordAt
    // can walk byte by byte without stopping inside one. The unsigned value matters as well:
    // isalnum is undefined for a negative char.
    if (value >= 0x80 || std::isalnum(value) || value == '_')
        return kWordCharacter;
    if (value == ' ' || value == '\t' || value == '\n' || value == '\r')
        return kBlank;
    return kOtherCharacter;
}

enum class EditAction { kNone, kCut, kCopy, kPaste, kSelectAll, kNotTyped };

// The editing keys of both conventions that users bring along: the platform's Command (Alt)
// with C, X, V and A, and the Linux desktop's Control with the same letters, Shift+Insert,
// Control+Insert and Shift+Delete. Any other key held with Command, and any other character
// held with Control, is not typed: it is left to the window.
EditAction EditActionFor(char byte, uint32 modifiers) {
    const bool command = (modifiers & B_COMMAND_KEY) != 0;
    const bool control = (modifiers & B_CONTROL_KEY) != 0;
    const bool shift = (modifiers & B_SHIFT_KEY) != 0;
    // Delete without a modifier falls to kNone here, and KeyDown then treats it as an ordinary
    // deletion.
    if (!command && (byte == B_INSERT || byte == B_DELETE)) {
        if (byte == B_INSERT && shift && !control)
            return EditAction::kPaste;
        if (byte == B_INSERT && control && !shift)
            return EditAction::kCopy;
        if (byte == B_DELETE && shift && !control)
            return EditAction::kCut;
        return EditAction::kNone;
    }
    if (!command && !control)
        return EditAction::kNone;
    // Lower-casing makes the shortcuts work with Shift or Caps Lock too.
    switch (std::tolower(uint8(byte))) {
    case 'c':
        return EditAction::kCopy;
    case 'x':
        return EditAction::kCut;
    case 'v':
        return EditAction::kPaste;
    case 'a':
        return EditAction::kSelectAll;
    }
    // A byte below B_SPACE held with Control stays kNone and goes on to the key handling in
    // KeyDown; with Command, everything that is left goes to the window.
    return command || uint8(byte) >= B_SPACE ? EditAction::kNotTyped : EditAction::kNone;
}

} // namespace

BTextView::BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
                     uint32 flags)
    : BTextView(frame, name, textRect, nullptr, nullptr, resizingMode, flags) {}

// B_FRAME_EVENTS is added because FrameResized, which rewraps the text, is called just for views
// that have this flag. The layout is built on the model itself and later told offsets alone, so it
// needs the model to exist first.
BTextView::BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
                     const rgb_color* initialColor, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags | B_FRAME_EVENTS),
      fModel(std::make_unique<BPrivate::TextModel>(TextStyle{
          initialFont ? *initialFont : *be_plain_font, initialColor ? *initialColor : kBlack})),
      fLayout(std::make_unique<BPrivate::TextLayout>(*fModel)), fTextRect(textRect),
      fBoundsWidth(frame.Width()) {
    // This is the width that SetWordWrap(true) would set.
    fLayout->SetWidth(fTextRect.Width());
}

BTextView::~BTextView() = default;

// Text.

void BTextView::SetText(const char* text, const text_run_array* runs) {
    SetText(text, text ? int32(strlen(text)) : 0, runs);
}

void BTextView::SetText(const char* text, int32 length, const text_run_array* runs) {
    // The text may be our own (SetText(Text())), which deleting the old text would destroy.
    const std::string& own = fModel->Text();
    std::string copy;
    // A pointer into the middle of the text counts as our own too. The bytes are copied before
    // DeleteText runs, and text then points at the copy, which lives until the end of this method.
    if (text && text >= own.data() && text < own.data() + own.size())
        text = copy.assign(text, size_t(length)).c_str();
    if (TextLength() > 0)
        DeleteText(0, TextLength());
    if (text && length > 0)
        InsertText(text, length, 0, runs);
    // TextChanged moved the caret behind the inserted bytes, from 0 to length, so it has to be put
    // back at the start.
    Select(0, 0);
    ScrollToOffset(0);
}

void BTextView::SetText(BString&& text) {
    if (TextLength() > 0)
        DeleteText(0, TextLength());
    // The length is read before Release gives the bytes away. Adopt takes them over without
    // passing through InsertText, so TextChanged has to be called here.
    const int32 length = text.Length();
    if (length > 0) {
        fModel->Adopt(text.Release());
        TextChanged(0, 0, length);
    }
    Select(0, 0);
    ScrollToOffset(0);
}

void BTextView::Insert(const char* text, const text_run_array* runs) {
    Insert(fSelectionStart, text, text ? int32(strlen(text)) : 0, runs);
}

void BTextView::Insert(const char* text, int32 length, const text_run_array* runs) {
    Insert(fSelectionStart, text, length, runs);
}

void BTextView::Insert(int32 offset, const char* text, int32 length, const text_run_array* runs) {
    // A null text or a length of 0 or less does nothing, which also covers the null that the
    // shorter overloads turn into length 0.
    if (!text || length <= 0)
        return;
    InsertText(text, length, std::clamp(offset, int32(0), TextLength()), runs);
}

void BTextView::Delete() {
    Delete(fSelectionStart, fSelectionEnd);
}

void BTextView::Delete(int32 start, int32 end) {
    start = std::clamp(start, int32(0), TextLength());
    // The lower limit is start, so a reversed range becomes empty and deletes nothing.
    end = std::clamp(end, start, TextLength());
    if (start < end)
        DeleteText(start, end);
}

// The offset has to lie within the text already: TextChanged passes it on unclamped, although the
// model would clamp its own. Insert does the clamping for outside callers.
void BTextView::InsertText(const char* text, int32 length, int32 offset,
                           const text_run_array* runs) {
    std::vector<StyleRun> styleRuns = ToStyleRuns(runs);
    fModel->Insert(offset, std::string_view(text, size_t(length)), runs ? &styleRuns : nullptr);
    TextChanged(offset, 0, length);
}

void BTextView::DeleteText(int32 fromOffset, int32 toOffset) {
    // Both offsets have to be clamped and in order, because their difference is the number of
    // removed bytes reported to the layout.
    fModel->Remove(fromOffset, toOffset);
    TextChanged(fromOffset, toOffset - fromOffset, 0);
}

void BTextView::TextChanged(int32 offset, int32 removed, int32 inserted) {
    fLayout->TextChanged(offset, removed, inserted);
    // Positions behind the change shift with the text and those inside the removed part fall back
    // to its start. Removing 4 bytes at 10 turns 20 into 16 and 12 into 10; inserting 3 bytes at
    // 10 turns a caret at 10 into 13.
    for (int32* position : {&fSelectionStart, &fSelectionEnd, &fAnchor}) {
        if (*position >= offset + removed)
            *position += inserted - removed;
        else if (*position > offset)
            *position = offset;
    }
    Invalidate();
}

const char* BTextView::Text() const {
    // The pointer belongs to the model's string and lasts until the text next changes.
    return fModel->Text().c_str();
}

int32 BTextView::TextLength() const {
    return fModel->Length();
}

void BTextView::GetText(int32 offset, int32 length, char* buffer) const {
    if (!buffer)
        return;
    offset = std::clamp(offset, int32(0), TextLength());
    length = std::clamp(length, int32(0), TextLength() - offset);
    // The buffer needs room for length + 1 bytes. string::copy writes no terminator, so it is
    // added by hand.
    fModel->Text().copy(buffer, size_t(length), size_t(offset));
    buffer[length] = '\0';
}

char BTextView::ByteAt(int32 offset) const {
    return fModel->ByteAt(offset);
}

// Styles.

void BTextView::SetFontAndColor(const BFont* font, uint32 mode, const rgb_color* color) {
    SetFontAndColor(fSelectionStart, fSelectionEnd, font, mode, color);
}

void BTextView::SetFontAndColor(int32 start, int32 end, const BFont* font, uint32 mode,
                                const rgb_color* color) {
    // Setting the style a text has already (the whole of a new text in its font) lays
    // nothing out again.
    if (fModel->SetStyle(start, end, font, mode, color))
        StylesChanged(start, end);
}

void BTextView::SetFontAndColor(const std::vector<std::pair<int32, int32>>& ranges,
                                const BFont* font, uint32 mode, const rgb_color* color) {
    // One span from the start of the first range to the end of the last is reported, which is why
    // the ranges have to come in order.
    if (!ranges.empty() && fModel->SetStyle(ranges, font, mode, color))
        StylesChanged(ranges.front().first, ranges.back().second);
}

void BTextView::StylesChanged(int32 start, int32 end) {
    // A model that is not stylable restyles the whole text whatever range was asked for, so the
    // whole layout is dropped rather than a part of it.
    if (!fModel->IsStylable()) {
        fLayout->Reset();
    } else {
        start = std::clamp(start, int32(0), TextLength());
        end = std::clamp(end, start, TextLength());
        fLayout->StylesChanged(start, end);
    }
    Invalidate();
}

void BTextView::GetFontAndColor(int32 offset, BFont* font, rgb_color* color) const {
    const TextStyle& style = fModel->StyleAt(offset);
    if (font)
        *font = style.font;
    if (color)
        *color = style.color;
}

text_run_array* BTextView::AllocRunArray(int32 count, int32* length) {
    count = std::max(count, int32(1));
    // The struct already contains one run, so count - 1 more are added: 3 runs take the struct
    // plus 2. At least one run is allocated, which keeps that difference from going below 0.
    size_t size = sizeof(text_run_array) + sizeof(text_run) * size_t(count - 1);
    auto* array = static_cast<text_run_array*>(::operator new(size));
    array->count = count;
    // The memory is raw, so the runs are constructed in place before anyone assigns to them.
    // FreeRunArray is the matching end: it destroys them one by one and frees with operator
    // delete, so the array must not go to free or delete.
    for (int32 i = 0; i < count; i++)
        new (&array->runs[i]) text_run{0, *be_plain_font, kBlack};
    if (length)
        *length = int32(size);
    return array;
}

void BTextView::FreeRunArray(text_run_array* array) {
    if (!array)
        return;
    for (int32 i = 0; i < array->count; i++)
        array->runs[i].~text_run();
    ::operator delete(array);
}

text_run_array* BTextView::RunArray(int32 start, int32 end, int32* length) const {
    start = std::clamp(start, int32(0), TextLength());
    std::vector<StyleRun> runs = fModel->Runs(start, end);
    text_run_array* array = AllocRunArray(int32(runs.size()), length);
    // Offsets become relative to start, the form that Insert expects. With runs at 0 and 8, asking
    // for 5 to 12 gives offsets 0 and 3.
    for (size_t i = 0; i < runs.size(); i++)
        array->runs[i] = {runs[i].offset - start, runs[i].style.font, runs[i].style.color};
    return array;
}

void BTextView::SetStylable(bool stylable) {
    fModel->SetStylable(stylable);
    // Called for both directions: when styling is turned off, the model has just spread its first
    // style over the whole text.
    StylesChanged(0, TextLength());
}

bool BTextView::IsStylable() const {
    return fModel->IsStylable();
}

// Layout.

void BTextView::SetWordWrap(bool wrap) {
    fWordWrap = wrap;
    // A width of 0 tells the layout not to wrap.
    fLayout->SetWidth(wrap ? fTextRect.Width() : 0);
    Invalidate();
}

void BTextView::SetTextRect(BRect rect) {
    fTextRect = rect;
    fLayout->SetWidth(fWordWrap ? fTextRect.Width() : 0);
    Invalidate();
}

BRect BTextView::TextRect() const {
    BRect rect = fTextRect;
    // The height is an estimate that can change as more text is laid out, so the bottom edge is
    // not fixed between calls.
    rect.bottom = rect.top + fLayout->EstimatedHeight();
    return rect;
}

void BTextView::MakeEditable(bool editable) {
    fEditable = editable;
    // The caret is drawn in editable text alone, so it has to appear or vanish now.
    Invalidate();
}

void BTextView::MakeSelectable(bool selectable) {
    fSelectable = selectable;
    Invalidate();
}

int32 BTextView::OffsetAt(BPoint point) const {
    // The layout knows nothing of the text rectangle; its corner is taken off here and added back
    // in PointAt.
    return fLayout->OffsetAt(point - fTextRect.LeftTop());
}

int32 BTextView::OffsetAt(int32 line) const {
    return fLayout->LineStart(line);
}

BPoint BTextView::PointAt(int32 offset, float* height) const {
    return fLayout->PointAt(offset, height) + fTextRect.LeftTop();
}

int32 BTextView::LineAt(int32 offset) const {
    return fLayout->LineAt(offset);
}

int32 BTextView::LineAt(BPoint point) const {
    return fLayout->LineAt(point.y - fTextRect.top);
}

int32 BTextView::CountLines() const {
    return fLayout->CountLines();
}

float BTextView::LineHeight(int32 line) const {
    return fLayout->LineHeight(line);
}

float BTextView::TextHeight(int32 startLine, int32 endLine) const {
    int32 last = CountLines() - 1;
    startLine = std::clamp(startLine, int32(0), last);
    endLine = std::clamp(endLine, startLine, last);
    // Measures from the top of the first line to the bottom of the last, so lines of different
    // heights add up correctly.
    return fLayout->LineTop(endLine) + fLayout->LineHeight(endLine) - fLayout->LineTop(startLine);
}

// Selection.

void BTextView::Select(int32 start, int32 end) {
    start = std::clamp(start, int32(0), TextLength());
    end = std::clamp(end, int32(0), TextLength());
    if (start > end)
        std::swap(start, end);
    // The anchor becomes the lower end even when the selection stays the same. A caller that needs
    // it elsewhere has to set it after this call, as MoveCaret, MouseDown and ExtendTracking do.
    fAnchor = start;
    if (start == fSelectionStart && end == fSelectionEnd)
        return;
    fSelectionStart = start;
    fSelectionEnd = end;
    Invalidate();
}

void BTextView::SelectAll() {
    Select(0, TextLength());
}

void BTextView::GetSelection(int32* start, int32* end) const {
    if (start)
        *start = fSelectionStart;
    if (end)
        *end = fSelectionEnd;
}

void BTextView::MoveCaret(int32 offset, bool extend) {
    if (!extend) {
        Select(offset, offset);
    } else {
        // Select overwrites the anchor, so it is saved and put back. Extending from anchor 10 to 5
        // selects 5 to 10 and keeps the anchor at 10, so the next key moves the end at 5 again.
        int32 anchor = fAnchor;
        Select(anchor, offset);
        fAnchor = anchor;
        ClaimPrimarySelection();
    }
    ScrollToOffset(offset);
}

int32 BTextView::NextOffset(int32 offset) const {
    return fModel->NextCharacter(offset);
}

int32 BTextView::PreviousOffset(int32 offset) const {
    return fModel->PreviousCharacter(offset);
}

int32 BTextView::LineOffset(int32 offset, int32 lines) const {
    float top = 0, height = 0;
    // Without a line that far away, the caret goes to the start or the end of the text.
    if (!fLayout->LineAway(offset, lines, &top, &height))
        return lines < 0 ? 0 : TextLength();
    // The x of the current offset is kept and the y is aimed at the middle of the target line,
    // where rounding cannot slip into a neighbouring line. The column is taken afresh on each
    // call, so a short line on the way pulls the caret left for good.
    BPoint point = PointAt(offset);
    point.y = fTextRect.top + top + height / 2;
    return OffsetAt(point);
}

void BTextView::WordAt(int32 offset, int32* start, int32* end) const {
    *start = *end = offset;
    if (TextLength() == 0)
        return;
    // At the end of the text there is no byte to classify, so the character before it decides. In
    // "foo  bar" offset 8 gives 5 to 8, and offset 4 gives the run of blanks, 3 to 5.
    int32 at = offset < TextLength() ? offset : PreviousOffset(offset);
    CharacterClass wanted = ClassOf(ByteAt(at));
    *start = at;
    while (*start > 0 && ClassOf(ByteAt(*start - 1)) == wanted)
        (*start)--;
    *end = NextOffset(at);
    while (*end < TextLength() && ClassOf(ByteAt(*end)) == wanted)
        (*end)++;
}

// Scrolling.

BScrollBar* BTextView::VerticalScrollBar() const {
    // Null is a normal answer here, for a view outside a scroll view or one whose bar scrolls
    // something else; callers then scroll the view directly.
    auto* scrollView = dynamic_cast<BScrollView*>(Parent());
    if (!scrollView)
        return nullptr;
    BScrollBar* bar = scrollView->ScrollBar(B_VERTICAL);
    return bar && bar->Target() == this ? bar : nullptr;
}

void BTextView::UpdateScrollBar() {
    // The top margin is counted twice, to leave the same space below the text.
    float height = fTextRect.top * 2 + fLayout->EstimatedHeight();
    if (height == fScrollHeight)
        return;
    // Stored even when there is no bar, because ScrollTextBy clamps against it.
    fScrollHeight = height;
    BScrollBar* bar = VerticalScrollBar();
    if (!bar)
        return;
    // Rectangle edges are inclusive, so a height of 99 shows 100 rows. With a text 500 high the
    // range is then 0 to 400 and the proportion 0.2.
    float visible = Bounds().Height() + 1;
    float line = LineHeight(0);
    bar->SetRange(0, std::max(height - visible, 0.0f));
    bar->SetProportion(height > 0 ? std::min(visible / height, 1.0f) : 1.0f);
    // A page step leaves one line in view for context, and is never less than a line.
    bar->SetSteps(line, std::max(visible - line, line));
}

void BTextView::ScrollTextBy(float dy) {
    // The clamp below uses fScrollHeight, so it has to be current first. Text shorter than the
    // view gets an upper limit of 0.
    UpdateScrollBar();
    BRect bounds = Bounds();
    float top =
        std::clamp(bounds.top + dy, 0.0f, std::max(fScrollHeight - bounds.Height() - 1, 0.0f));
    // Setting the bar's value scrolls the view through its target; without a bar the view scrolls
    // itself.
    if (BScrollBar* bar = VerticalScrollBar())
        bar->SetValue(top);
    else
        ScrollTo(bounds.left, top);
}

void BTextView::ScrollTo(BPoint where) {
    where.y = fTextRect.top + fLayout->Show(where.y - fTextRect.top, Bounds().Height() + 1);
    // The layout's Show may answer with another top than the one asked for, so where.y is now the
    // real position. The bar is set to it afterwards, and just when it differs, which keeps view
    // and bar from calling each other without end.
    BView::ScrollTo(where);
    if (BScrollBar* bar = VerticalScrollBar(); bar && bar->Value() != where.y)
        bar->SetValue(where.y);
}

void BTextView::FollowShownText() {
    if (const float shift = fLayout->ShownShift(); shift != 0)
        ScrollTo(Bounds().left, Bounds().top + shift);
}

void BTextView::ScrollToPoint(BPoint point, float height) {
    // Finding the point may have laid out text above the view, moving what it shows.
    FollowShownText();
    // Read after FollowShownText, which may have scrolled the view.
    BRect bounds = Bounds();
    float x = bounds.left;
    float y = bounds.top;
    if (point.y < bounds.top)
        y = point.y - fTextRect.top;
    else if (point.y + height > bounds.bottom + 1)
        y = point.y + height - bounds.Height() - 1;
    y = std::max(y, 0.0f);
    if (!fWordWrap) {
        // One long line: keep the caret in sight with a quarter of the width of context.
        float margin = bounds.Width() / 4;
        // In a view 200 wide scrolled to 0, a caret at 260 gives x = 260 - 200 + 50 = 110, which
        // leaves 50 to its right.
        if (point.x < bounds.left)
            x = std::max(point.x - margin, 0.0f);
        else if (point.x > bounds.right)
            x = point.x - bounds.Width() + margin;
    }
    if (x == bounds.left && y == bounds.top)
        return;
    // Finding the point may have laid out more text: the bar's range must reach it.
    UpdateScrollBar();
    ScrollTo(x, y);
}

void BTextView::ScrollToOffset(int32 offset) {
    float height = 0;
    // The height is filled in by PointAt, so that the whole line comes into view and not just its
    // top.
    BPoint point = PointAt(offset, &height);
    ScrollToPoint(point, height);
}

void BTextView::ScrollToSelection() {
    // Scrolls to the end that moves, the one opposite the anchor.
    ScrollToOffset(fSelectionStart == fAnchor ? fSelectionEnd : fSelectionStart);
}

// The clipboard and the primary selection, which the display server shares with the other
// programs of the desktop. What the user selects becomes the primary selection; selections
// that the program makes (a completion, the text of a field coming to the focus) do not.

std::string BTextView::SelectedText() const {
    // substr throws when its start lies past the end, so this relies on Select and TextChanged
    // keeping the selection inside the text.
    return fModel->Text().substr(size_t(fSelectionStart), size_t(fSelectionEnd - fSelectionStart));
}

void BTextView::Cut() {
    if (!fEditable)
        return;
    Copy();
    ReplaceSelection("", 0);
}

void BTextView::Copy() {
    // An empty selection leaves the clipboard as it was.
    if (fSelectionStart < fSelectionEnd)
        DisplayServer::Default()->SetSelectionText(Selection::Clipboard, SelectedText());
}

void BTextView::Paste() {
    if (!fEditable)
        return;
    std::string text = DisplayServer::Default()->SelectionText(Selection::Clipboard);
    ReplaceSelection(text.data(), int32(text.size()));
}

void BTextView::ClaimPrimarySelection() {
    // A click that selects nothing does not wipe out what was selected before, here or in another
    // program.
    if (fSelectionStart < fSelectionEnd)
        DisplayServer::Default()->SetSelectionText(Selection::Primary, SelectedText());
}

void BTextView::PastePrimarySelection(int32 offset) {
    std::string text = DisplayServer::Default()->SelectionText(Selection::Primary);
    // Collapsing the selection to the click first means that ReplaceSelection inserts there and
    // deletes nothing.
    Select(offset, offset);
    ReplaceSelection(text.data(), int32(text.size()));
}

void BTextView::SelectAllByUser() {
    if (!fSelectable)
        return;
    SelectAll();
    ClaimPrimarySelection();
}

void BTextView::ReplaceSelection(const char* text, int32 length) {
    // Kept from before the deletion, as the place where the new text goes.
    int32 start = fSelectionStart;
    if (fSelectionStart < fSelectionEnd)
        DeleteText(fSelectionStart, fSelectionEnd);
    // A subclass may insert other bytes than it was given (a field turns line breaks into
    // blanks), so the caret goes after what was inserted.
    const int32 before = TextLength();
    if (length > 0)
        InsertText(text, length, start, nullptr);
    // The growth of the text is what counts, not length: with start 5 and the text going from 20
    // to 23 bytes, the caret lands on 8.
    const int32 end = start + TextLength() - before;
    Select(end, end);
    ScrollToSelection();
}

// Hooks.

void BTextView::Draw(BRect updateRect) {
    if (cairo_t* cr = DrawingContext()) {
        cairo_save(cr);
        // The layout draws from its own origin, so the context is moved to the text rectangle and
        // the update rows are shifted by the same amount.
        cairo_translate(cr, fTextRect.left, fTextRect.top);
        // Text that cannot be selected is drawn with an empty selection, whatever the fields hold.
        int32 start = fSelectable ? fSelectionStart : 0;
        int32 end = fSelectable ? fSelectionEnd : 0;
        fLayout->Draw(cr, updateRect.top - fTextRect.top, updateRect.bottom - fTextRect.top, start,
                      end, BPrivate::Tint(ViewColor(), fActive ? 0.75f : 0.88f));
        cairo_restore(cr);
    }
    // The caret shows in the focused view of an active window, and just when nothing is selected.
    // The rectangle's edges are inclusive, so equal left and right make it one pixel wide.
    if (fEditable && fActive && IsFocus() && fSelectionStart == fSelectionEnd) {
        float height = 0;
        BPoint caret = PointAt(fSelectionStart, &height);
        const rgb_color high = HighColor();
        SetHighColor(kBlack);
        FillRect(BRect(caret.x, caret.y, caret.x, caret.y + height - 1));
        SetHighColor(high);
    }
    // The scroll range follows the text here, once for all the changes since the last
    // drawing and for what drawing laid out.
    UpdateScrollBar();
    // Text laid out above the view since it scrolled (the first paragraph, for the range)
    // moved what it showed: the view follows, so the next frame shows the same text.
    FollowShownText();
}

void BTextView::AttachedToWindow() {
    BView::AttachedToWindow();
    SetViewCursor(B_CURSOR_I_BEAM);
    // No real height is negative, so the next UpdateScrollBar sees a change and sets up the bar.
    fScrollHeight = -1;
}

void BTextView::FrameResized(float newWidth, float newHeight) {
    BView::FrameResized(newWidth, newHeight);
    // The text keeps its margins as the view stretches, so lines wrap at the new width; the
    // line at the top of a scrolled text stays at the top.
    const float scrolled = Bounds().top;
    // The offset at the top has to be found while the layout still has the old width.
    const int32 top = scrolled > 0 ? OffsetAt(BPoint(fTextRect.left, fTextRect.top + scrolled)) : 0;
    // The right edge moves by the same amount as the view's: going from 300 to 340 turns 296 into
    // 336.
    fTextRect.right += newWidth - fBoundsWidth;
    fBoundsWidth = newWidth;
    fLayout->SetWidth(fWordWrap ? fTextRect.Width() : 0);
    // The visible part changed, so the range must be given again.
    fScrollHeight = -1;
    // If the remembered offset was at 200 and now lies at 260 after wrapping, the view scrolls by
    // 60 to keep it at the top.
    if (scrolled > 0)
        ScrollTextBy(PointAt(top).y - fTextRect.top - scrolled);
    Invalidate();
}

uint32 BTextView::CurrentModifiers() const {
    BMessage* message = Window() ? Window()->CurrentMessage() : nullptr;
    int32 value = 0;
    // The modifiers carried by the message are those held when the event happened; the current
    // state serves when there are none.
    if (message && message->FindInt32("modifiers", &value) == B_OK)
        return uint32(value);
    return modifiers();
}

uint32 BTextView::CurrentButtons() const {
    BMessage* message = Window() ? Window()->CurrentMessage() : nullptr;
    const int32 primary = B_PRIMARY_MOUSE_BUTTON;
    // Without a message or a buttons field the click counts as one of the primary button, and in
    // CurrentClicks as a single click.
    return uint32(message ? message->GetInt32("buttons", primary) : primary);
}

int32 BTextView::CurrentClicks() const {
    BMessage* message = Window() ? Window()->CurrentMessage() : nullptr;
    return message ? message->GetInt32("clicks", 1) : 1;
}

void BTextView::MouseDown(BPoint where) {
    if (!fSelectable)
        return;
    if (!IsFocus())
        MakeFocus(true);
    const int32 offset = OffsetAt(where);
    // The middle button pastes the primary selection at the click, as X users expect.
    if (CurrentButtons() & B_TERTIARY_MOUSE_BUTTON) {
        if (fEditable)
            PastePrimarySelection(offset);
        return;
    }
    // The primary selection is claimed when the button is released, so a drag hands its text over
    // once rather than at each move.
    fClaimOnRelease = (CurrentButtons() & B_PRIMARY_MOUSE_BUTTON) != 0;
    const int32 clicks = CurrentClicks();
    int32 start = offset, end = offset;
    if (clicks == 2) {
        WordAt(offset, &start, &end);
        fTracking = 2;
    } else if (clicks >= 3) {
        start = fLayout->LineStartAt(offset);
        end = fLayout->LineEndAt(offset);
        // After a triple click dragging does not extend the selection.
        fTracking = 0;
    } else {
        if (CurrentModifiers() & B_SHIFT_KEY)
            start = fAnchor;
        fTracking = 1;
    }
    // The span of the first click, which ExtendTracking keeps selected whichever way the drag
    // goes.
    fTrackStart = std::min(start, end);
    fTrackEnd = std::max(start, end);
    Select(start, end);
    // Shift-clicking at 4 with the anchor at 10 selects 4 to 10; Select sets the anchor to 4, and
    // this puts it back to 10.
    fAnchor = start;
}

void BTextView::ExtendTracking(BPoint where) {
    int32 offset = OffsetAt(where);
    int32 start = fTrackStart, end = fTrackEnd;
    if (fTracking == 2) {
        int32 wordStart, wordEnd;
        // After a double click the selection grows by whole words.
        WordAt(offset, &wordStart, &wordEnd);
        start = std::min(start, wordStart);
        end = std::max(end, wordEnd);
    } else {
        start = std::min(start, offset);
        end = std::max(end, offset);
    }
    Select(start, end);
    // The anchor is the end of the first span that lies away from the pointer. With the word 10 to
    // 15 clicked and a drag back into the word 2 to 6, the selection is 2 to 15 and the anchor 15.
    fAnchor = offset < fTrackStart ? fTrackEnd : fTrackStart;
    ScrollToOffset(offset);
}

void BTextView::KeyDown(const char* bytes, int32 numBytes) {
    const uint32 modifierKeys = CurrentModifiers();
    // Shortcuts come before the editable check, so text that is only read can still be copied and
    // selected; Cut and Paste check fEditable themselves.
    switch (EditActionFor(bytes[0], modifierKeys)) {
    case EditAction::kCut:
        Cut();
        return;
    case EditAction::kCopy:
        Copy();
        return;
    case EditAction::kPaste:
        Paste();
        return;
    case EditAction::kSelectAll:
        SelectAllByUser();
        return;
    case EditAction::kNotTyped:
        BView::KeyDown(bytes, numBytes);
        return;
    case EditAction::kNone:
        break;
    }
    if (!fEditable && (modifierKeys & B_COMMAND_KEY) == 0 && ScrollByKey(bytes[0]))
        return;
    if (!fEditable) {
        BView::KeyDown(bytes, numBytes);
        return;
    }
    const bool extend = modifierKeys & B_SHIFT_KEY;
    const bool selection = fSelectionStart < fSelectionEnd;
    // The end opposite the anchor is the one that the arrow keys move.
    const int32 moving = fSelectionStart == fAnchor ? fSelectionEnd : fSelectionStart;
    switch (uint8(bytes[0])) {
    case B_BACKSPACE:
        // Without a selection the neighbouring character is selected first, so one path deletes
        // both cases. At the start of the text that selection is empty and nothing happens.
        if (!selection)
            Select(PreviousOffset(fSelectionStart), fSelectionStart);
        ReplaceSelection("", 0);
        break;
    case B_DELETE:
        if (!selection)
            Select(fSelectionStart, NextOffset(fSelectionStart));
        ReplaceSelection("", 0);
        break;
    case B_LEFT_ARROW:
        // Without Shift, an arrow key first collapses a selection to the edge on its side instead
        // of stepping past it.
        MoveCaret(selection && !extend ? fSelectionStart : PreviousOffset(moving), extend);
        break;
    case B_RIGHT_ARROW:
        MoveCaret(selection && !extend ? fSelectionEnd : NextOffset(moving), extend);
        break;
    case B_UP_ARROW:
        MoveCaret(LineOffset(moving, -1), extend);
        break;
    case B_DOWN_ARROW:
        MoveCaret(LineOffset(moving, 1), extend);
        break;
    case B_PAGE_UP:
    case B_PAGE_DOWN: {
        // At least one line, so that the key still moves the caret in a view lower than a line.
        int32 lines = std::max(int32(Bounds().Height() / LineHeight(0)), int32(1));
        MoveCaret(LineOffset(moving, uint8(bytes[0]) == B_PAGE_UP ? -lines : lines), extend);
        break;
    }
    case B_HOME:
        MoveCaret(fLayout->LineStartAt(moving), extend);
        break;
    case B_END:
        MoveCaret(fLayout->LineEndAt(moving), extend);
        break;
    default:
        // Control bytes other than tab and return are not text. The unsigned cast keeps the lead
        // byte of a multi-byte character from looking like one of them.
        if (uint8(bytes[0]) < B_SPACE && bytes[0] != B_TAB && bytes[0] != B_RETURN)
            BView::KeyDown(bytes, numBytes);
        else
            ReplaceSelection(bytes, numBytes);
        break;
    }
}

// A text that is only read scrolls with the keys that move the caret in one being edited.
bool BTextView::ScrollByKey(char key) {
    const float line = LineHeight(0);
    const float page = std::max(Bounds().Height() + 1 - line, line);
    switch (uint8(key)) {
    case B_UP_ARROW:
        ScrollTextBy(-line);
        return true;
    case B_DOWN_ARROW:
        ScrollTextBy(line);
        return true;
    case B_PAGE_UP:
        ScrollTextBy(-page);
        return true;
    case B_PAGE_DOWN:
        ScrollTextBy(page);
        return true;
    case B_HOME:
        // Going up by the current position ends exactly at 0.
        ScrollTextBy(-Bounds().top);
        return true;
    case B_END:
        // The whole text is laid out first, so that the end is where it really is.
        ScrollToOffset(TextLength());
        ScrollTextBy(fScrollHeight);
        return true;
    default:
        return false;
    }
}

void BTextView::MakeFocus(bool focus) {
    BView::MakeFocus(focus);
    // The caret depends on the focus.
    Invalidate();
    // A scroll view shows the focus of the text it holds.
    if (auto* scrollView = dynamic_cast<BScrollView*>(Parent()))
        scrollView->Invalidate();
}

void BTextView::WindowActivated(bool active) {
    BView::WindowActivated(active);
    fActive = active;
    // Both the caret and the tint of the selection depend on fActive.
    Invalidate();
}

void BTextView::MessageReceived(BMessage* message) {
    switch (message->what) {
    case B_CUT:
        Cut();
        break;
    case B_COPY:
        Copy();
        break;
    case B_PASTE:
        Paste();
        break;
    case B_SELECT_ALL:
        SelectAllByUser();
        break;
    // A move extends the selection just while the message still reports a pressed button.
    case B_MOUSE_MOVED:
        // Tracking lives here rather than in MouseMoved, so that subclasses that take
        // MouseMoved over still select by dragging.
        if (fTracking && message->GetInt32("buttons", 0) != 0) {
            BPoint where;
            message->FindPoint("where", &where);
            ExtendTracking(where);
        }
        BView::MessageReceived(message);
        break;
    case B_MOUSE_UP:
        // Ends the drag before the selection is claimed, and the flag is cleared so that a later
        // release without a click of ours claims nothing.
        fTracking = 0;
        if (fClaimOnRelease) {
            fClaimOnRelease = false;
            ClaimPrimarySelection();
        }
        BView::MessageReceived(message);
        break;
    case B_MOUSE_WHEEL_CHANGED: {
        float delta = 0;
        message->FindFloat("be:wheel_delta_y", &delta);
        ScrollTextBy(delta * kWheelLines * LineHeight(0));
        break;
    }
    default:
        BView::MessageReceived(message);
        break;
    }
}
