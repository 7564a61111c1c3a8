// Kit-private: the borderless window that a menu opens in. While it is open it grabs the
// mouse and the keyboard, so that it sees every press and key of the program's windows, also
// outside itself, and tracks the menu from them: the item under the pointer is highlighted,
// a release on an item chooses it, a press outside or Escape dismisses the menu. When the
// menu closes it leaves the window, the session is finished and the window quits.
//
// An item with a submenu opens it in a menu window of its own beside the item, as soon as
// the pointer is on the item (or with the Right arrow key, Return or Space). The newest
// window of such a chain holds the grab and hands each pointer event outside its menu on to
// the window that opened it, so the first window of the chain sees what happens outside
// every menu of it. Choosing in a submenu closes the whole chain; Left or Escape closes that
// submenu only, and the grab goes back to the window below.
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
    // parent: the window whose item opened this one's menu as its submenu, null for the
    // first window of a chain.
    MenuWindow(BRect frame, BMenu* menu, std::shared_ptr<MenuSession> session,
               std::vector<BRect> titles, int32 openTitle, MenuWindow* parent);
    // Shows the window and takes the grab.
    void Start();

    void PointerEvent(uint32 what, BPoint screen);
    // A press or move outside every menu of the chain (the first window only).
    void OutsideEvent(uint32 what, BPoint screen);
    // The pointer is on item (null: on none) of this menu.
    void PointAt(BMenuItem* item);
    void KeyEvent(const char* bytes);
    // Selects the item (null: none) from the keyboard and scrolls it into view.
    void SelectByKey(BMenuItem* item);
    // Scrolling a menu taller than the screen: the wheel, and the bands' timer.
    void Wheel(float deltaY);
    void StartScrolling();
    void ScrollTick();
    void PointAgain();
    void OpenSubmenu(BMenuItem* item, bool selectFirst);
    void CloseSubmenu();
    void SubmenuClosed(BMessage* notice);
    // The title at the screen point other than the open one, -1 when none.
    int32 OtherTitleAt(BPoint screenPoint) const;
    int32 NeighbourTitle(int32 direction) const;
    void Close(BMenuItem* chosen, int32 switchTo = -1, bool byKeyboard = false);

    BMenu* fMenu;
    std::shared_ptr<MenuSession> fSession;
    std::vector<BRect> fTitles;
    int32 fOpenTitle;
    // The window below this one in a chain, and its server token, which gets the grab back.
    BLooper* fParent;
    uint32 fParentToken;
    // The submenu open above this window, the item of this menu that opened it and the
    // window it shows in (only posted to: it may be gone).
    std::shared_ptr<MenuSession> fSubmenu;
    BMenuItem* fSubmenuItem = nullptr;
    BLooper* fSubmenuWindow = nullptr;
    // Where the pointer was on the screen when the menu opened, and whether a button went
    // down since: the release of the press that opened the menu chooses nothing unless the
    // pointer moved.
    BPoint fOpenPointer;
    bool fPressed = false;
    // The selection was made with the keys (or given at the opening): the pointer resting
    // outside the menu leaves it.
    bool fKeysSelect = false;
    bool fPointerSeen = false;
    // Where the pointer was at the last move handled.
    BPoint fLastPointer;
    // A scroll band's tick is on its way.
    bool fScrollTicking = false;
};

} // namespace BPrivate
