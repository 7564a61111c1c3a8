/*
 * Plays a desktop in memory: records hold what windows asked for and presented, and the test calls
 * post the messages that a user would cause. fRecords, fStacking and fTable gain and lose tokens
 * together, under the lock of fCondition. Messages are posted after that lock is released.
 * Creating, retitling, destroying, presenting and syncing broadcast, which wakes tests waiting in
 * FindByTitle and WaitForUpdate.
 */
#include "HeadlessBackend.h"

#include <algorithm>
#include <cstring>

#include "AppDefs.h"
#include "InputMessages.h"
#include "Looper.h"
#include "PrivateMessages.h"
#include "ScreenPlacement.h"

namespace BPrivate {

namespace {
// The screen that headless windows are placed on.
constexpr BRect kScreen(0, 0, 1023, 767);
} // namespace

// Call with the lock held and drop the pointer before releasing it, since DestroyWindow erases the
// record. Null when there is no such window.
HeadlessBackend::Record* HeadlessBackend::RecordOf(uint32 token) {
    auto found = fRecords.find(token);
    return found != fRecords.end() ? &found->second : nullptr;
}

// Call with the lock held. Erasing first keeps the token in the list just once.
void HeadlessBackend::Raise(uint32 token) {
    std::erase(fStacking, token);
    fStacking.push_back(token);
}

// Without the lock: it posts.
void HeadlessBackend::ActivateWindow(uint32 token) {
    uint32 previous;
    {
        WaitLocker locker(fCondition);
        Record* record = RecordOf(token);
        if (record == nullptr)
            return;
        // Raising comes before the focus test, so a menu or the window that is already active
        // still moves to the top.
        Raise(token);
        // Borderless windows (menus) never take the focus.
        if (!record->decorated || fActive == token)
            return;
        previous = fActive;
        fActive = token;
    }
    // The loser hears before the winner; 0 means that no window had the focus.
    if (previous != 0)
        fTable.Post(previous, ActivatedMessage(false));
    fTable.Post(token, ActivatedMessage(true));
}

uint32 HeadlessBackend::CreateWindow(BLooper* target, const NativeWindowSpec& request) {
    const BRect frame =
        request.decorated ? PlaceOnScreens(request.frame, {kScreen}) : request.frame;
    uint32 token;
    {
        WaitLocker locker(fCondition);
        token = fTable.Add(target, frame);
        Record& record = fRecords[token];
        record.title = request.title;
        record.frame = frame;
        record.decorated = request.decorated;
        record.owner = request.owner;
        // A new window goes on top of the stack but is not visible yet, so WindowAt passes over it
        // until SetVisible.
        fStacking.push_back(token);
        fCondition.Broadcast();
    }
    // The program knows just the frame it requested, so a window placed elsewhere is told its real
    // corner. The token must be in fTable before this.
    if (frame != request.frame)
        fTable.Post(token, MovedMessage(frame.LeftTop()));
    return token;
}

void HeadlessBackend::DestroyWindow(uint32 token) {
    WaitLocker locker(fCondition);
    fTable.Remove(token);
    fRecords.erase(token);
    std::erase(fStacking, token);
    if (fActive == token)
        fActive = 0;
    // Wakes a WaitForUpdate on this window, which then gives up without waiting for its deadline.
    fCondition.Broadcast();
}

void HeadlessBackend::SetTitle(uint32 token, const char* title) {
    WaitLocker locker(fCondition);
    if (Record* record = RecordOf(token))
        record->title = title;
    // FindByTitle may be waiting for a window that gets its title only now.
    fCondition.Broadcast();
}

// The program's own change, so no message goes back, unlike in UserMove and UserResize. The record
// and the table both hold the frame and must change together.
void HeadlessBackend::SetFrame(uint32 token, BRect frame) {
    WaitLocker locker(fCondition);
    if (Record* record = RecordOf(token))
        record->frame = frame;
    fTable.SetFrame(token, frame);
}

void HeadlessBackend::SetSizeLimits(uint32, bool, BPoint, BPoint) {}

void HeadlessBackend::SetVisible(uint32 token, bool visible) {
    {
        WaitLocker locker(fCondition);
        Record* record = RecordOf(token);
        // Showing a window that is already visible does nothing, so it is not raised again.
        if (record == nullptr || record->visible == visible)
            return;
        record->visible = visible;
    }
    // Outside the block, because ActivateWindow takes the lock itself.
    if (visible)
        ActivateWindow(token);
}

void HeadlessBackend::Minimize(uint32 token, bool minimize) {
    WaitLocker locker(fCondition);
    if (Record* record = RecordOf(token))
        record->minimized = minimize;
}

void HeadlessBackend::Activate(uint32 token) {
    ActivateWindow(token);
}

void HeadlessBackend::SetCursor(uint32 token, std::shared_ptr<const CursorShape> cursor) {
    WaitLocker locker(fCondition);
    if (Record* record = RecordOf(token))
        record->cursor = std::move(cursor);
}

void HeadlessBackend::SetMouseGrab(uint32 token, bool grab) {
    WaitLocker locker(fCondition);
    // One window at most grabs: a submenu takes the grab from its menu and gives it back.
    const uint32 grabber = fTable.SetGrab(token, grab);
    // Going through all the records also clears the flag of the window that has just lost the
    // grab.
    for (auto& [each, record] : fRecords)
        record.grabbing = each == grabber;
}

void HeadlessBackend::Present(uint32 token, const uint8* pixels, int32 width, int32 height,
                              int32 stride) {
    WaitLocker locker(fCondition);
    Record* record = RecordOf(token);
    if (record == nullptr)
        return;
    Headless::Image& image = record->image;
    image.width = width;
    image.height = height;
    // The kept rows are packed, width pixels each, whatever the stride of the source; PixelAt and
    // WritePNG count on that. Copying leaves the caller free to reuse its buffer.
    image.pixels.resize(static_cast<size_t>(width) * height);
    for (int32 y = 0; y < height; y++)
        memcpy(&image.pixels[static_cast<size_t>(y) * width], pixels + y * stride, width * 4);
    record->presents++;
    fCondition.Broadcast();
}

void HeadlessBackend::UpdateSynced(uint32, int64 syncId) {
    WaitLocker locker(fCondition);
    // WaitForUpdate looks for its number here and takes it out.
    fSynced.push_back(syncId);
    fCondition.Broadcast();
}

void HeadlessBackend::SetIcon(const uint8*, int32, int32) {}

void HeadlessBackend::SetSelectionText(Selection selection, std::string text) {
    WaitLocker locker(fCondition);
    // The enumerator is the index, Clipboard 0 and Primary 1, so a new kind of selection needs
    // another slot in fSelections.
    fSelections[static_cast<int>(selection)] = std::move(text);
}

std::string HeadlessBackend::SelectionText(Selection selection) {
    WaitLocker locker(fCondition);
    return fSelections[static_cast<int>(selection)];
}

void HeadlessBackend::Beep() {
    WaitLocker locker(fCondition);
    fBeeps++;
}

uint32 HeadlessBackend::Modifiers() {
    WaitLocker locker(fCondition);
    return fModifiers;
}

BRect HeadlessBackend::ScreenFrame() {
    return kScreen;
}

float HeadlessBackend::Scale() {
    WaitLocker locker(fCondition);
    return fScale;
}

void HeadlessBackend::SetScale(float scale) {
    WaitLocker locker(fCondition);
    fScale = scale;
}

void HeadlessBackend::GetMouse(uint32 token, BPoint* where, uint32* buttons) {
    fTable.GetMouse(token, where, buttons);
}

// Copies the whole record under the lock, pixels included, so the caller can read it while the
// window goes on presenting.
bool HeadlessBackend::Find(uint32 token, Record* record) {
    WaitLocker locker(fCondition);
    Record* found = RecordOf(token);
    if (found == nullptr)
        return false;
    *record = *found;
    return true;
}

uint32 HeadlessBackend::FindByTitle(const char* title, bigtime_t deadline) {
    WaitLocker locker(fCondition);
    uint32 token = 0;
    fCondition.WaitUntil(
        [&] {
            // The map runs by ascending token and the loop does not stop at a match, so of several
            // windows with this title the highest token wins.
            for (auto& [candidate, record] : fRecords) {
                if (record.title == title)
                    token = candidate;
            }
            return token != 0;
        },
        deadline);
    return token;
}

uint32 HeadlessBackend::WindowAt(BPoint screenPoint) {
    WaitLocker locker(fCondition);
    // From the top down, so the first match is the window seen at that point. RecordOf cannot give
    // null here, as tokens enter and leave fStacking and fRecords together.
    for (auto token = fStacking.rbegin(); token != fStacking.rend(); ++token) {
        Record* record = RecordOf(*token);
        // Left and top edges belong to the window, right and bottom do not: a frame from x 10 to
        // 110 contains 10 but not 110.
        BRect frame = record->frame;
        // The content area covers Width() × Height() units.
        bool inside = screenPoint.x >= frame.left && screenPoint.x < frame.right &&
                      screenPoint.y >= frame.top && screenPoint.y < frame.bottom;
        if (record->visible && !record->minimized && inside)
            return *token;
    }
    return 0;
}

void HeadlessBackend::SetModifiers(uint32 modifiers) {
    WaitLocker locker(fCondition);
    fModifiers = modifiers;
}

void HeadlessBackend::PostMouse(uint32 token, uint32 what, BPoint where, uint32 buttons) {
    int32 clicks = 0;
    uint32 modifiers;
    {
        WaitLocker locker(fCondition);
        modifiers = fModifiers;
        // Presses are counted at screen positions, so the same point in two windows is not the
        // same place: (5, 5) in a window at (100, 50) counts as (105, 55). Other mouse events
        // carry 0 clicks.
        if (what == B_MOUSE_DOWN)
            clicks = fClicks.Press(where + fTable.Frame(token).LeftTop(), buttons, system_time());
    }
    fTable.PostInput(token, MouseMessage(what, where, buttons, clicks, modifiers));
}

void HeadlessBackend::PostWheel(uint32 token, float deltaY) {
    fTable.PostInput(token, WheelMessage(0, deltaY, Modifiers()));
}

void HeadlessBackend::PostKey(uint32 token, uint32 what, const char* bytes, int32 key) {
    // The raw character is the first byte, with ASCII capitals lowered: "A" (65) gives 97. The
    // cast keeps bytes from 0x80 up from turning negative where char is signed.
    int32 rawChar = static_cast<uint8>(bytes[0]);
    if (rawChar >= 'A' && rawChar <= 'Z')
        rawChar += 'a' - 'A';
    fTable.PostInput(token, KeyMessage(what, bytes, key, rawChar, Modifiers()));
}

void HeadlessBackend::PostWindowEvent(uint32 token, const BMessage& message) {
    fTable.Post(token, message);
}

// The top left corner stays: 200 by 100 at (10, 20) gives right 210 and bottom 120. The frame is
// stored before the window hears of it, and the message carries whole units with fractions cut
// off.
void HeadlessBackend::UserResize(uint32 token, float width, float height) {
    {
        WaitLocker locker(fCondition);
        Record* record = RecordOf(token);
        if (record == nullptr)
            return;
        record->frame.right = record->frame.left + width;
        record->frame.bottom = record->frame.top + height;
        fTable.SetFrame(token, record->frame);
    }
    fTable.Post(token, ResizedMessage(static_cast<int32>(width), static_cast<int32>(height)));
}

// Keeps the size and shifts the frame to the new corner before telling the window. An unknown
// token posts nothing.
void HeadlessBackend::UserMove(uint32 token, BPoint where) {
    {
        WaitLocker locker(fCondition);
        Record* record = RecordOf(token);
        if (record == nullptr)
            return;
        record->frame.OffsetTo(where);
        fTable.SetFrame(token, record->frame);
    }
    fTable.Post(token, MovedMessage(where));
}

// Sends the window a numbered sync message and waits until UpdateSynced brings the number back.
// False when the window goes away unanswered or the deadline passes.
bool HeadlessBackend::WaitForUpdate(uint32 token, bigtime_t deadline) {
    int64 syncId;
    {
        WaitLocker locker(fCondition);
        // A fresh number for each call keeps waiters apart: the answer to one cannot end the wait
        // of another.
        syncId = fNextSync++;
    }
    BMessage sync(B_PRIVATE_SYNC);
    sync.AddInt64("sync", syncId);
    fTable.Post(token, sync);

    WaitLocker locker(fCondition);
    bool synced = fCondition.WaitUntil(
        [&] {
            return std::find(fSynced.begin(), fSynced.end(), syncId) != fSynced.end() ||
                   RecordOf(token) == nullptr;
        },
        deadline);
    // The wait also ends when the window is gone, so the answer itself decides: without it the
    // result is false, with it the number is removed from the list.
    auto answered = std::find(fSynced.begin(), fSynced.end(), syncId);
    if (answered == fSynced.end())
        return false;
    fSynced.erase(answered);
    return synced;
}

int32 HeadlessBackend::BeepCount() {
    WaitLocker locker(fCondition);
    return fBeeps;
}

} // namespace BPrivate
