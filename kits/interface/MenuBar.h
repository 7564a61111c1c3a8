// BMenuBar: a row of menu titles at the top of a window (or inside a menu field). A click on
// a title opens its menu below it; while a menu is open, pointing at another title opens
// that one instead. The bar gives its window the keyboard shortcuts of every item of its
// menus, and the first bar added to a window becomes the window's key menu bar.
#pragma once

#include <memory>

#include "Menu.h"
#include "Window.h"

namespace BPrivate {
class MenuSession;
}

class BMenuBar : public BMenu, private BPrivate::ShortcutHandler {
public:
    // With resizeToFit the bar's height fits its titles; its width stays as given.
    BMenuBar(BRect frame, const char* name,
             uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
             menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
    ~BMenuBar() override;

    void AttachedToWindow() override;
    void DetachedFromWindow() override;
    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MessageReceived(BMessage* message) override;
    void SetFont(const BFont* font, uint32 mask = B_FONT_ALL) override;

    // Kit-private: whether one of the bar's menus is open.
    bool IsTracking() const { return fSession != nullptr; }
    // Opens the menu of the title at menuIndex as the keyboard does (F10): its first item is
    // selected, and the arrow keys go on from there.
    void StartMenuBar(int32 menuIndex);

protected:
    // Where the item's title is, in the bar's coordinates; its menu opens below it.
    virtual BRect TitleFrame(const BMenuItem* item) const;
    // Whether the bar may become its window's key menu bar.
    virtual bool CanBeKeyMenuBar() const { return true; }

private:
    bool HandleShortcut(uint32 key, uint32 modifiers) override;
    bool Opens(const BMenuItem* item) const;
    void FitHeight();
    void OpenMenu(BMenuItem* item, bool fromKeyboard = false);
    void CloseMenu();
    void MenuClosed(BMessage* notice);
    void EndTracking();

    std::shared_ptr<BPrivate::MenuSession> fSession;
    BMenuItem* fOpenItem = nullptr;
    bool fResizeToFit;
};
