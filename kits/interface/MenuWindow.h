// Kit-private: the borderless window that a menu opens in. While it is open it grabs the
// mouse and the keyboard, so that it sees every press and key of the program's windows, also
// outside itself, and tracks the menu from them: the item under the pointer is highlighted,
// a release on an item chooses it, a press outside or Escape dismisses the menu. When the
// menu closes it leaves the window, the session is finished and the window quits.
#pragma once

#include <memory>
#include <vector>

#include "Window.h"

class BMenu;
class BMenuItem;

namespace BPrivate {

class MenuSession;

class MenuWindow : public BWindow {
public:
    // Opens menu (in no window) with its left top at the screen point, moved to stay on the
    // screen, at least minimumWidth wide. For a menu of a bar, titles are the screen frames
    // of the bar's titles (invalid for those that do not open) and openTitle the index of
    // this menu's: pointing at another title ends the session with a switch to it.
    static void Open(BMenu* menu, BPoint where, float minimumWidth,
                     std::shared_ptr<MenuSession> session, std::vector<BRect> titles = {},
                     int32 openTitle = -1);
    ~MenuWindow() override;

    void DispatchMessage(BMessage* message, BHandler* target) override;
    bool QuitRequested() override;

private:
    MenuWindow(BRect frame, BMenu* menu, std::shared_ptr<MenuSession> session,
               std::vector<BRect> titles, int32 openTitle);

    void MouseEvent(uint32 what, BPoint where);
    void KeyEvent(const char* bytes);
    // The title at the screen point other than the open one, -1 when none.
    int32 OtherTitleAt(BPoint screenPoint) const;
    int32 NeighbourTitle(int32 direction) const;
    void Close(BMenuItem* chosen, int32 switchTo = -1);

    BMenu* fMenu;
    std::shared_ptr<MenuSession> fSession;
    std::vector<BRect> fTitles;
    int32 fOpenTitle;
    // Where the pointer was when the menu opened, and whether a button went down since: the
    // release of the press that opened the menu chooses nothing unless the pointer moved.
    BPoint fOpenPointer;
    bool fPressed = false;
};

} // namespace BPrivate
