/*
 * Opens one menu at a time below a row of titles and acts on how it ended. MouseDown or
 * StartMenuBar leads to OpenMenu, which gives a menu window a new session and the titles' screen
 * frames. The outcome comes back as a kMenuClosed message, on which MenuClosed either opens a
 * neighbouring menu or ends tracking and chooses the item. fOpenItem stays set across such a
 * switch, so the window hears of one beginning and one end.
 */
#include "MenuBar.h"

#include <vector>

#include "ControlLook.h"
#include "MenuItem.h"
#include "MenuSession.h"
#include "MenuWindow.h"
#include "Message.h"

using BPrivate::MenuSession;

BMenuBar::BMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout layout,
                   bool resizeToFit)
    : BMenu(frame, name, resizingMode, B_WILL_DRAW, layout), fResizeToFit(resizeToFit) {
    FitHeight();
}

BMenuBar::~BMenuBar() {
    CloseMenu();
}

void BMenuBar::FitHeight() {
    if (!fResizeToFit)
        return;
    float width;
    float height;
    GetPreferredSize(&width, &height);
    // Only the height follows the content; the width stays as it was set.
    ResizeTo(Bounds().Width(), height);
}

void BMenuBar::AttachedToWindow() {
    BMenu::AttachedToWindow();
    // Has to follow the base call, which drops the old layout, so that the height is measured
    // anew.
    FitHeight();
    Window()->AddShortcutHandler(this);
    if (CanBeKeyMenuBar() && Window()->KeyMenuBar() == nullptr)
        Window()->SetKeyMenuBar(this);
}

void BMenuBar::DetachedFromWindow() {
    // Done while Window() is still there, since EndTracking tells it that the menus ended.
    CloseMenu();
    Window()->RemoveShortcutHandler(this);
    if (Window()->KeyMenuBar() == this)
        Window()->SetKeyMenuBar(nullptr);
    BMenu::DetachedFromWindow();
}

void BMenuBar::SetFont(const BFont* font, uint32 mask) {
    BMenu::SetFont(font, mask);
    FitHeight();
}

void BMenuBar::Draw(BRect updateRect) {
    BMenu::Draw(updateRect);
    const BRect bounds = Bounds();
    SetHighColor(BPrivate::Tint(BackgroundColor(), 0.7f));
    StrokeLine(bounds.LeftBottom(), bounds.RightBottom());
}

BRect BMenuBar::TitleFrame(const BMenuItem* item) const {
    return item->Frame();
}

bool BMenuBar::Opens(const BMenuItem* item) const {
    return item != nullptr && item->Submenu() != nullptr && item->IsEnabled() &&
           item->Submenu()->CountItems() > 0;
}

void BMenuBar::MouseDown(BPoint where) {
    for (int32 index = 0; index < CountItems(); index++) {
        BMenuItem* item = ItemAt(index);
        if (TitleFrame(item).Contains(where)) {
            if (Opens(item) && !IsTracking())
                OpenMenu(item);
            return;
        }
    }
}

void BMenuBar::StartMenuBar(int32 menuIndex) {
    BMenuItem* item = ItemAt(menuIndex);
    if (Opens(item) && !IsTracking())
        OpenMenu(item, true);
}

void BMenuBar::OpenMenu(BMenuItem* item, bool fromKeyboard) {
    if (Window() == nullptr)
        return;
    BMenu* menu = item->Submenu();
    // Also clears a highlight left from the last time the menu was open.
    menu->SelectItem(fromKeyboard ? menu->NextChoosable(nullptr, 1) : nullptr);
    // When switching from a neighbour fOpenItem is still set, and the window is not told again.
    if (fOpenItem == nullptr)
        Window()->MenusBeginning();
    fOpenItem = item;
    SelectItem(item);

    std::vector<BRect> titles;
    for (int32 index = 0; index < CountItems(); index++) {
        BMenuItem* title = ItemAt(index);
        // A title that cannot open keeps its place as an empty rectangle, so positions in the list
        // match item indexes.
        titles.push_back(Opens(title) ? ConvertToScreen(TitleFrame(title)) : BRect());
    }
    const BRect title = TitleFrame(item);
    fSession = std::make_shared<MenuSession>(Window(), this);
    BPrivate::MenuWindow::Open(menu, ConvertToScreen(BPoint(title.left, title.bottom + 1)),
                               title.Width() + 1, fSession, std::move(titles), IndexOf(item));
}

void BMenuBar::CloseMenu() {
    if (fSession != nullptr) {
        fSession->Cancel();
        fSession.reset();
    }
    EndTracking();
}

void BMenuBar::MessageReceived(BMessage* message) {
    if (message->what == BPrivate::kMenuClosed)
        MenuClosed(message);
    else
        BMenu::MessageReceived(message);
}

void BMenuBar::MenuClosed(BMessage* notice) {
    // CloseMenu has already dropped the session and ended tracking, so a notice that arrives
    // afterwards is ignored.
    if (fSession == nullptr)
        return;
    fSession.reset();
    // The open item may have been removed meanwhile; IndexOf compares pointers only, so it is
    // looked into only if still here.
    BMenu* menu = IndexOf(fOpenItem) >= 0 ? fOpenItem->Submenu() : nullptr;
    // Without a "switch" entry the index is -1, ItemAt gives null and no other menu opens.
    BMenuItem* next = ItemAt(notice->GetInt32("switch", -1));
    if (Opens(next)) {
        // Left and Right go on to the neighbour's first item; the pointer selects for itself.
        OpenMenu(next, notice->GetBool("keyboard", false));
        return;
    }
    // Tracking ends before the item is chosen, so its action runs after the window was told that
    // the menus ended.
    EndTracking();
    void* chosen = nullptr;
    notice->FindPointer("item", &chosen);
    // The menu may have changed while it was open: only an item still in it (or in one of
    // its submenus) is chosen.
    BMenuItem* item = static_cast<BMenuItem*>(chosen);
    if (menu != nullptr && item != nullptr && menu->HoldsItem(item))
        item->Menu()->ChooseItem(item);
}

void BMenuBar::EndTracking() {
    // Makes a second call do nothing, so MenusEnded is not repeated.
    if (fOpenItem == nullptr)
        return;
    fOpenItem = nullptr;
    SelectItem(nullptr);
    if (Window() != nullptr)
        Window()->MenusEnded();
}

bool BMenuBar::HandleShortcut(uint32 key, uint32 modifiers) {
    BMenuItem* item = FindShortcut(key, modifiers);
    if (item == nullptr)
        return false;
    // A disabled item's shortcut is taken all the same, and does nothing.
    item->Menu()->ChooseItem(item);
    return true;
}
