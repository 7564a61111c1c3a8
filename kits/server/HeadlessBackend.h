// HeadlessBackend: a display without a screen. Windows are records in memory and presented
// images are kept for tests (HeadlessDisplay.h is its test API). Every call is synchronous.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "ClickCounter.h"
#include "DisplayServer.h"
#include "HeadlessDisplay.h"
#include "WaitCondition.h"
#include "WindowTable.h"

namespace BPrivate {

class HeadlessBackend : public DisplayServer {
public:
    uint32 CreateWindow(BLooper* target, const NativeWindowSpec& request) override;
    void DestroyWindow(uint32 token) override;
    void SetTitle(uint32 token, const char* title) override;
    void SetFrame(uint32 token, BRect frame) override;
    void SetSizeLimits(uint32 token, bool resizable, BPoint minimum, BPoint maximum) override;
    void SetVisible(uint32 token, bool visible) override;
    void Minimize(uint32 token, bool minimize) override;
    void Activate(uint32 token) override;
    void SetCursor(uint32 token, std::shared_ptr<const CursorShape> cursor) override;
    void SetMouseGrab(uint32 token, bool grab) override;
    void Present(uint32 token, const uint8* pixels, int32 width, int32 height,
                 int32 stride) override;
    void UpdateSynced(uint32 token, int64 syncId) override;
    void SetIcon(const uint8* rgba, int32 width, int32 height) override;
    void SetSelectionText(Selection selection, std::string text) override;
    std::string SelectionText(Selection selection) override;
    void Beep() override;
    uint32 Modifiers() override;
    BRect ScreenFrame() override;
    float Scale() override;
    void GetMouse(uint32 token, BPoint* where, uint32* buttons) override;

    // The test API's side.
    struct Record {
        BString title;
        BRect frame;
        bool decorated = true;
        uint32 owner = 0;
        bool visible = false;
        bool minimized = false;
        bool grabbing = false;
        std::shared_ptr<const CursorShape> cursor;
        Headless::Image image;
        int32 presents = 0;
    };
    // A copy of the window's record; false when there is no such window.
    bool Find(uint32 token, Record* record);
    // Waits until a window with this title exists; its token or 0.
    uint32 FindByTitle(const char* title, bigtime_t deadline);
    uint32 WindowAt(BPoint screenPoint);
    void SetModifiers(uint32 modifiers);
    void SetScale(float scale);
    void PostMouse(uint32 token, uint32 what, BPoint where, uint32 buttons);
    void PostWheel(uint32 token, float deltaY);
    void PostKey(uint32 token, uint32 what, const char* bytes, int32 key);
    void PostWindowEvent(uint32 token, const BMessage& message);
    void UserResize(uint32 token, float width, float height);
    void UserMove(uint32 token, BPoint where);
    bool WaitForUpdate(uint32 token, bigtime_t deadline);
    int32 BeepCount();

private:
    // Brings the window to the front and, as a window manager does, gives it the focus:
    // the window that had it hears that it lost it.
    void Raise(uint32 token);
    void ActivateWindow(uint32 token);
    Record* RecordOf(uint32 token);

    // Guards the state below; waits for windows and syncs use it too.
    WaitCondition fCondition;
    WindowTable fTable;
    std::map<uint32, Record> fRecords;
    // Bottom to top.
    std::vector<uint32> fStacking;
    uint32 fActive = 0;
    ClickCounter fClicks;
    uint32 fModifiers = 0;
    float fScale = 1;
    int32 fBeeps = 0;
    // The process's own clipboard and primary selection, as no other client shares them.
    std::string fSelections[2];
    int64 fNextSync = 1;
    // Syncs answered by their windows.
    std::vector<int64> fSynced;
};

} // namespace BPrivate
