#include "MenuWindow.h"

#include <algorithm>
#include <cmath>

#include "AppDefs.h"
#include "DisplayServer.h"
#include "InterfaceDefs.h"
#include "Menu.h"
#include "MenuItem.h"
#include "MenuMetrics.h"
#include "MenuSession.h"
#include "Message.h"

namespace BPrivate {

using MenuMetrics::kBorder;

namespace {

// The frame of a window whose content is size (as GetPreferredSize gives it) with its left
// top at where, moved as little as needed to lie on the screen, and no taller than the
// screen: a taller menu scrolls.
BRect FrameOnScreen(BPoint where, float width, float height) {
    const BRect screen = DisplayServer::Default()->ScreenFrame();
    if (screen.IsValid())
        height = std::min(height, screen.Height() - 1);
    BRect frame(where.x, where.y, where.x + width + 1, where.y + height + 1);
    if (!screen.IsValid())
        return frame;
    const float dx = std::max(screen.left - frame.left, std::min(0.0f, screen.right - frame.right));
    const float dy = std::max(screen.top - frame.top, std::min(0.0f, screen.bottom - frame.bottom));
    return frame.OffsetBy(dx, dy);
}

// How far the pointer may stray from where it opened the menu for a release to count as
// the end of the opening click.
constexpr float kClickSlop = 3;

// To the window below from a submenu's: a pointer event outside the submenu, int32 "event"
// (its code) and point "screen".
constexpr uint32 kSubmenuPointer = '_MSP';

// While the pointer rests on a scroll band: the menu's timer, every kScrollInterval.
constexpr uint32 kScrollTick = '_MST';
constexpr bigtime_t kScrollInterval = 40000;
// Lines that a step of the mouse wheel scrolls.
constexpr float kWheelLines = 3;

// Whether the item opens a submenu, one with items to show.
bool Opens(const BMenuItem* item) {
    return item != nullptr && item->Submenu() != nullptr && item->Submenu()->CountItems() > 0;
}

constexpr uint32 kMenuWindowFlags = B_NOT_MOVABLE | B_NOT_RESIZABLE | B_NOT_CLOSABLE |
                                    B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE | B_WILL_ACCEPT_FIRST_CLICK;

} // namespace

void MenuWindow::Open(BMenu* menu, BPoint where, float minimumWidth,
                      std::shared_ptr<MenuSession> session, std::vector<BRect> titles,
                      int32 openTitle) {
    menu->SetMinimumWidth(minimumWidth);
    float width;
    float height;
    menu->GetPreferredSize(&width, &height);
    MenuWindow* window = new MenuWindow(FrameOnScreen(where, width, height), menu,
                                        std::move(session), std::move(titles), openTitle, nullptr);
    window->Start();
}

MenuWindow::MenuWindow(BRect frame, BMenu* menu, std::shared_ptr<MenuSession> session,
                       std::vector<BRect> titles, int32 openTitle, MenuWindow* parent)
    : BWindow(frame, "", B_NO_BORDER_WINDOW_LOOK, B_FLOATING_ALL_WINDOW_FEEL, kMenuWindowFlags),
      fMenu(menu), fSession(std::move(session)), fTitles(std::move(titles)), fOpenTitle(openTitle),
      fParent(parent), fParentToken(parent != nullptr ? parent->ServerToken() : 0) {
    menu->MoveTo(0, 0);
    menu->ResizeTo(frame.Width() - 1, frame.Height() - 1);
    AddChild(menu);
    fKeysSelect = menu->SelectedItem() != nullptr;
    // A menu that scrolls opens at its start, or at the item selected or marked in it.
    menu->ScrollToStart();
    menu->ScrollItemIntoView(fKeysSelect ? menu->SelectedItem() : menu->FindMarked());
}

void MenuWindow::Start() {
    fSession->SetWindow(this);
    // Held until the grab is on, so that no event can close the window before.
    Lock();
    Show();
    SetMouseGrab(true);
    DisplayServer::Default()->GetMouse(ServerToken(), &fOpenPointer, nullptr);
    fOpenPointer = ConvertToScreen(fOpenPointer);
    fLastPointer = fOpenPointer;
    Unlock();
}

MenuWindow::~MenuWindow() {
    // Only when the window was destroyed without closing the menu: the menu is not ours.
    Close(nullptr);
}

bool MenuWindow::QuitRequested() {
    Close(nullptr);
    return true;
}

void MenuWindow::DispatchMessage(BMessage* message, BHandler* target) {
    switch (message->what) {
    case B_MOUSE_DOWN:
    case B_MOUSE_UP:
    case B_MOUSE_MOVED: {
        BPoint where;
        if (message->FindPoint("where", &where) == B_OK)
            PointerEvent(message->what, ConvertToScreen(where));
        return;
    }
    case kSubmenuPointer: {
        BPoint screen;
        if (message->FindPoint("screen", &screen) == B_OK)
            PointerEvent(static_cast<uint32>(message->GetInt32("event", 0)), screen);
        return;
    }
    case B_KEY_DOWN:
        // Keys typed while a submenu opens or closes may reach the wrong window of the
        // chain: they go on to the newest open one.
        if (fMenu == nullptr && fParent != nullptr)
            fParent->PostMessage(message);
        else if (fSubmenuWindow != nullptr)
            fSubmenuWindow->PostMessage(message);
        else
            KeyEvent(message->GetString("bytes", ""));
        return;
    case B_MOUSE_WHEEL_CHANGED: {
        float delta = 0;
        message->FindFloat("be:wheel_delta_y", &delta);
        Wheel(delta);
        return;
    }
    case kScrollTick:
        ScrollTick();
        return;
    case B_KEY_UP:
        // Grabbed input meant for the menu only.
        return;
    case kMenuDismiss:
        Close(nullptr);
        return;
    case kMenuClosed:
        SubmenuClosed(message);
        return;
    }
    BWindow::DispatchMessage(message, target);
}

void MenuWindow::PointerEvent(uint32 what, BPoint screen) {
    if (fMenu == nullptr)
        return;
    // A move counts for where the pointer is now: one handed on from a submenu may come after
    // the pointer has gone on into that submenu. Windows that open and close under the pointer
    // bring moves where it stays put, which must not undo a selection made with the keys.
    if (what == B_MOUSE_MOVED) {
        DisplayServer::Default()->GetMouse(ServerToken(), &screen, nullptr);
        screen = ConvertToScreen(screen);
        if (screen == fLastPointer)
            return;
        fLastPointer = screen;
        // A menu opened from the keyboard may open under a pointer that stays put: where it
        // is first seen, it selects nothing.
        if (fKeysSelect && !fPointerSeen) {
            fPointerSeen = true;
            return;
        }
        fPointerSeen = true;
    }
    const BPoint local = fMenu->ConvertFromScreen(screen);
    if (!fMenu->Bounds().Contains(local)) {
        // The item whose submenu is open stays selected while the pointer is away.
        if (what == B_MOUSE_MOVED && fSubmenu == nullptr && !fKeysSelect)
            fMenu->SelectItem(nullptr);
        if (fParent != nullptr) {
            BMessage forward(kSubmenuPointer);
            forward.AddInt32("event", static_cast<int32>(what));
            forward.AddPoint("screen", screen);
            fParent->PostMessage(&forward);
        } else {
            OutsideEvent(what, screen);
        }
        return;
    }
    if (fMenu->ScrollBandAt(local) != 0) {
        if (what == B_MOUSE_DOWN)
            fPressed = true;
        if (what != B_MOUSE_UP) {
            fKeysSelect = false;
            PointAt(nullptr);
            StartScrolling();
        }
        return;
    }
    BMenuItem* item = fMenu->HitItem(local);
    if (!fMenu->IsChoosable(item))
        item = nullptr;
    fKeysSelect = false;

    switch (what) {
    case B_MOUSE_DOWN:
        fPressed = true;
        PointAt(item);
        break;
    case B_MOUSE_MOVED:
        PointAt(item);
        break;
    case B_MOUSE_UP: {
        // A release elsewhere, or where the opening click was, leaves the menu open.
        const bool moved = std::abs(screen.x - fOpenPointer.x) > kClickSlop ||
                           std::abs(screen.y - fOpenPointer.y) > kClickSlop;
        if (item != nullptr && item->Submenu() == nullptr && (fPressed || moved))
            Close(item);
        break;
    }
    }
}

void MenuWindow::OutsideEvent(uint32 what, BPoint screen) {
    const int32 otherTitle = OtherTitleAt(screen);
    if (what == B_MOUSE_MOVED && otherTitle >= 0) {
        Close(nullptr, otherTitle);
    } else if (what == B_MOUSE_DOWN) {
        // Outside, or on this menu's own title, which closes it again.
        fPressed = true;
        Close(nullptr, otherTitle);
    }
}

void MenuWindow::PointAt(BMenuItem* item) {
    // On the way to an open submenu the pointer may cross the border, a separator or a
    // disabled item: only another item closes the submenu.
    if (fSubmenu != nullptr && (item == nullptr || item == fSubmenuItem))
        return;
    CloseSubmenu();
    fMenu->SelectItem(item);
    if (Opens(item))
        OpenSubmenu(item, false);
}

void MenuWindow::KeyEvent(const char* bytes) {
    if (fMenu == nullptr)
        return;
    BMenuItem* selected = fMenu->SelectedItem();
    fKeysSelect = true;
    switch (bytes[0]) {
    case B_ESCAPE:
        Close(nullptr);
        break;
    case B_UP_ARROW:
    case B_DOWN_ARROW:
        SelectByKey(fMenu->NextChoosable(selected, bytes[0] == B_UP_ARROW ? -1 : 1));
        break;
    case B_HOME:
    case B_END:
        SelectByKey(fMenu->NextChoosable(nullptr, bytes[0] == B_HOME ? 1 : -1));
        break;
    case B_LEFT_ARROW:
    case B_RIGHT_ARROW: {
        if (bytes[0] == B_RIGHT_ARROW && Opens(selected)) {
            OpenSubmenu(selected, true);
        } else if (fParent != nullptr) {
            if (bytes[0] == B_LEFT_ARROW)
                Close(nullptr);
        } else if (const int32 title = NeighbourTitle(bytes[0] == B_LEFT_ARROW ? -1 : 1);
                   title >= 0) {
            Close(nullptr, title, true);
        }
        break;
    }
    case B_RETURN:
    case B_SPACE:
        if (Opens(selected))
            OpenSubmenu(selected, true);
        else if (selected != nullptr && selected->Submenu() == nullptr)
            Close(selected);
        break;
    }
}

void MenuWindow::SelectByKey(BMenuItem* item) {
    CloseSubmenu();
    fMenu->SelectItem(item);
    fMenu->ScrollItemIntoView(item);
}

void MenuWindow::Wheel(float deltaY) {
    if (fMenu == nullptr || deltaY == 0)
        return;
    fMenu->ScrollColumnBy(deltaY * kWheelLines * MenuMetrics::LineHeight(fMenu));
    PointAgain();
}

// The timer runs while the pointer rests on a band, one tick at a time.
void MenuWindow::StartScrolling() {
    if (fScrollTicking)
        return;
    fScrollTicking = true;
    PostAfter(kScrollInterval, BMessage(kScrollTick), fMenu);
}

void MenuWindow::ScrollTick() {
    fScrollTicking = false;
    if (fMenu == nullptr)
        return;
    BPoint where;
    DisplayServer::Default()->GetMouse(ServerToken(), &where, nullptr);
    const int32 direction = fMenu->ScrollBandAt(fMenu->ConvertFromScreen(ConvertToScreen(where)));
    if (direction == 0)
        return;
    fMenu->ScrollColumnBy(direction * MenuMetrics::LineHeight(fMenu));
    StartScrolling();
}

// The items moved under a pointer that stayed put: the one now under it is selected.
void MenuWindow::PointAgain() {
    if (fKeysSelect)
        return;
    const BPoint local = fMenu->ConvertFromScreen(fLastPointer);
    if (!fMenu->Bounds().Contains(local) || fMenu->ScrollBandAt(local) != 0)
        return;
    BMenuItem* item = fMenu->HitItem(local);
    PointAt(fMenu->IsChoosable(item) ? item : nullptr);
}

void MenuWindow::OpenSubmenu(BMenuItem* item, bool selectFirst) {
    CloseSubmenu();
    BMenu* submenu = item->Submenu();
    // Opened from the keyboard, the submenu takes the keys at its first item.
    submenu->SelectItem(selectFirst ? submenu->NextChoosable(nullptr, 1) : nullptr);
    float width;
    float height;
    submenu->GetPreferredSize(&width, &height);

    // Beside this menu, its first item level with the item; on the left when there is no
    // room on the right.
    const BRect menuFrame = Frame();
    BPoint where(menuFrame.right, fMenu->ConvertToScreen(item->Frame()).top - kBorder);
    const BRect screen = DisplayServer::Default()->ScreenFrame();
    if (screen.IsValid() && where.x + width + 1 > screen.right &&
        menuFrame.left - (width + 1) >= screen.left)
        where.x = menuFrame.left - (width + 1);

    fSubmenu = std::make_shared<MenuSession>(this, this);
    fSubmenuItem = item;
    MenuWindow* window =
        new MenuWindow(FrameOnScreen(where, width, height), submenu, fSubmenu, {}, -1, this);
    fSubmenuWindow = window;
    window->Start();
}

void MenuWindow::CloseSubmenu() {
    if (fSubmenu == nullptr)
        return;
    std::shared_ptr<MenuSession> session = std::move(fSubmenu);
    fSubmenuItem = nullptr;
    fSubmenuWindow = nullptr;
    // Returns once the submenu has left its window, which has given the grab back to us.
    session->Cancel();
}

// The submenu closed by itself: with a choice, which closes this menu too, or with Left or
// Escape, which leaves this menu open with the submenu's item selected.
void MenuWindow::SubmenuClosed(BMessage* notice) {
    void* session = nullptr;
    notice->FindPointer("session", &session);
    if (fSubmenu == nullptr || session != fSubmenu.get())
        return;
    fSubmenu.reset();
    fSubmenuItem = nullptr;
    fSubmenuWindow = nullptr;
    void* chosen = nullptr;
    if (notice->FindPointer("item", &chosen) == B_OK && chosen != nullptr)
        Close(static_cast<BMenuItem*>(chosen));
}

int32 MenuWindow::OtherTitleAt(BPoint screenPoint) const {
    for (int32 index = 0; index < static_cast<int32>(fTitles.size()); index++) {
        if (index != fOpenTitle && fTitles[index].Contains(screenPoint))
            return index;
    }
    return -1;
}

int32 MenuWindow::NeighbourTitle(int32 direction) const {
    const int32 count = static_cast<int32>(fTitles.size());
    for (int32 step = 1; step < count; step++) {
        const int32 index = ((fOpenTitle + direction * step) % count + count) % count;
        if (fTitles[index].IsValid())
            return index;
    }
    return -1;
}

void MenuWindow::Close(BMenuItem* chosen, int32 switchTo, bool byKeyboard) {
    if (fMenu == nullptr)
        return;
    CloseSubmenu();
    // The window below takes the grab back before this one lets it go, so that no event
    // slips through to the program's windows in between.
    if (fParentToken != 0)
        DisplayServer::Default()->SetMouseGrab(fParentToken, true);
    SetMouseGrab(false);
    fMenu->SelectItem(nullptr);
    RemoveChild(fMenu);
    fMenu->SetMinimumWidth(0);
    fMenu = nullptr;
    fSession->Finish(chosen, switchTo, byKeyboard);
    PostMessage(B_QUIT_REQUESTED);
}

} // namespace BPrivate
