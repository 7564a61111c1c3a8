#include "MenuWindow.h"

#include <algorithm>
#include <cmath>

#include "AppDefs.h"
#include "DisplayServer.h"
#include "InterfaceDefs.h"
#include "Menu.h"
#include "MenuItem.h"
#include "MenuSession.h"
#include "Message.h"

namespace BPrivate {

namespace {

// The frame of a window whose content is size (as GetPreferredSize gives it) with its left
// top at where, moved as little as needed to lie on the screen.
BRect FrameOnScreen(BPoint where, float width, float height) {
    BRect frame(where.x, where.y, where.x + width + 1, where.y + height + 1);
    const BRect screen = DisplayServer::Default()->ScreenFrame();
    if (!screen.IsValid())
        return frame;
    const float dx = std::max(screen.left - frame.left, std::min(0.0f, screen.right - frame.right));
    const float dy = std::max(screen.top - frame.top, std::min(0.0f, screen.bottom - frame.bottom));
    return frame.OffsetBy(dx, dy);
}

// How far the pointer may stray from where it opened the menu for a release to count as
// the end of the opening click.
constexpr float kClickSlop = 3;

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
    MenuWindow* window = new MenuWindow(FrameOnScreen(where, width, height), menu, session,
                                        std::move(titles), openTitle);
    session->SetWindow(window);
    // Held until the grab is on, so that no event can close the window before.
    window->Lock();
    window->Show();
    window->SetMouseGrab(true);
    DisplayServer::Default()->GetMouse(window->ServerToken(), &window->fOpenPointer, nullptr);
    window->Unlock();
}

MenuWindow::MenuWindow(BRect frame, BMenu* menu, std::shared_ptr<MenuSession> session,
                       std::vector<BRect> titles, int32 openTitle)
    : BWindow(frame, "", B_NO_BORDER_WINDOW_LOOK, B_FLOATING_ALL_WINDOW_FEEL, kMenuWindowFlags),
      fMenu(menu), fSession(std::move(session)), fTitles(std::move(titles)), fOpenTitle(openTitle) {
    menu->MoveTo(0, 0);
    menu->ResizeTo(frame.Width() - 1, frame.Height() - 1);
    AddChild(menu);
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
            MouseEvent(message->what, where);
        return;
    }
    case B_KEY_DOWN:
        KeyEvent(message->GetString("bytes", ""));
        return;
    case B_KEY_UP:
    case B_MOUSE_WHEEL_CHANGED:
        // Grabbed input meant for the menu only.
        return;
    case kMenuDismiss:
        Close(nullptr);
        return;
    }
    BWindow::DispatchMessage(message, target);
}

void MenuWindow::MouseEvent(uint32 what, BPoint where) {
    if (fMenu == nullptr)
        return;
    const BPoint screen = ConvertToScreen(where);
    const BPoint local = fMenu->ConvertFromScreen(screen);
    const bool inside = fMenu->Bounds().Contains(local);
    BMenuItem* item = inside ? fMenu->HitItem(local) : nullptr;
    if (!fMenu->IsChoosable(item))
        item = nullptr;
    const int32 otherTitle = OtherTitleAt(screen);

    switch (what) {
    case B_MOUSE_MOVED:
        if (otherTitle >= 0)
            Close(nullptr, otherTitle);
        else
            fMenu->SelectItem(item);
        break;
    case B_MOUSE_DOWN:
        fPressed = true;
        if (inside)
            fMenu->SelectItem(item);
        else
            // Outside, or on this menu's own title, which closes it again.
            Close(nullptr, otherTitle);
        break;
    case B_MOUSE_UP:
        // A release elsewhere, or where the opening click was, leaves the menu open.
        if (item != nullptr && (fPressed || std::abs(where.x - fOpenPointer.x) > kClickSlop ||
                                std::abs(where.y - fOpenPointer.y) > kClickSlop))
            Close(item);
        break;
    }
}

void MenuWindow::KeyEvent(const char* bytes) {
    if (fMenu == nullptr)
        return;
    switch (bytes[0]) {
    case B_ESCAPE:
        Close(nullptr);
        break;
    case B_UP_ARROW:
    case B_DOWN_ARROW:
        fMenu->SelectItem(
            fMenu->NextChoosable(fMenu->SelectedItem(), bytes[0] == B_UP_ARROW ? -1 : 1));
        break;
    case B_LEFT_ARROW:
    case B_RIGHT_ARROW: {
        const int32 title = NeighbourTitle(bytes[0] == B_LEFT_ARROW ? -1 : 1);
        if (title >= 0)
            Close(nullptr, title);
        break;
    }
    case B_RETURN:
    case B_SPACE:
        if (BMenuItem* selected = fMenu->SelectedItem())
            Close(selected);
        break;
    }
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

void MenuWindow::Close(BMenuItem* chosen, int32 switchTo) {
    if (fMenu == nullptr)
        return;
    SetMouseGrab(false);
    fMenu->SelectItem(nullptr);
    RemoveChild(fMenu);
    fMenu->SetMinimumWidth(0);
    fMenu = nullptr;
    fSession->Finish(chosen, switchTo);
    PostMessage(B_QUIT_REQUESTED);
}

} // namespace BPrivate
