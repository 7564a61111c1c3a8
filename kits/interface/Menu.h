// BMenu: a list of menu items laid out in a column (a menu that opens) or in a row (a menu
// bar). The menu owns its items. A menu is a view: it draws in the window of its bar or
// field, or, while it is open, in a menu window of its own. It is changed by the thread of
// the window that holds its bar or field, with that window locked; an open menu is also read
// by its menu window's thread, so it is best left as it is while open.
#pragma once

#include <vector>

#include "View.h"

class BMenuItem;

enum menu_layout {
    B_ITEMS_IN_ROW = 0,
    B_ITEMS_IN_COLUMN,
    B_ITEMS_IN_MATRIX,
};

class BMenu : public BView {
public:
    explicit BMenu(const char* title, menu_layout layout = B_ITEMS_IN_COLUMN);
    ~BMenu() override;

    // Takes ownership of the item. An index past the end appends; a negative one fails.
    bool AddItem(BMenuItem* item);
    bool AddItem(BMenuItem* item, int32 index);
    // Adds an item that opens submenu.
    bool AddItem(BMenu* submenu);
    bool AddItem(BMenu* submenu, int32 index);
    bool AddSeparatorItem();
    // Removed items are not deleted: they go back to the caller.
    bool RemoveItem(BMenuItem* item);
    BMenuItem* RemoveItem(int32 index);
    bool RemoveItem(BMenu* submenu);
    bool RemoveItems(int32 index, int32 count, bool deleteItems = false);

    BMenuItem* ItemAt(int32 index) const;
    BMenu* SubmenuAt(int32 index) const;
    int32 CountItems() const { return static_cast<int32>(fItems.size()); }
    int32 IndexOf(const BMenuItem* item) const;
    int32 IndexOf(const BMenu* submenu) const;
    // Searches submenus too.
    BMenuItem* FindItem(const char* label) const;
    BMenuItem* FindItem(uint32 command) const;
    BMenuItem* FindMarked() const;
    int32 FindMarkedIndex() const;

    // A radio-mode menu keeps at most one item marked.
    void SetRadioMode(bool on);
    bool IsRadioMode() const { return fRadioMode; }
    // The superitem (the title in a bar, the label of a menu field) shows the marked item's
    // label. Turning this on turns on radio mode; turning it off leaves radio mode as it is.
    void SetLabelFromMarked(bool on);
    bool IsLabelFromMarked() const { return fLabelFromMarked; }

    // A disabled menu does not open, and its items' shortcuts do nothing.
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const;

    status_t SetTargetForItems(BHandler* target);

    BMenuItem* Superitem() const { return fSuperitem; }
    BMenu* Supermenu() const;
    menu_layout Layout() const { return fLayout; }

    void GetPreferredSize(float* width, float* height) override;
    void Draw(BRect updateRect) override;
    void AttachedToWindow() override;
    void SetFont(const BFont* font, uint32 mask = B_FONT_ALL) override;

    // Kit-private: tracking and shortcuts.
    // The item whose frame holds the point (menu coordinates), null when none.
    BMenuItem* HitItem(BPoint where) const;
    // Whether the item is in this menu or in one of its submenus, however deep.
    bool HoldsItem(const BMenuItem* item) const;
    // Whether tracking may highlight the item, and choose it or open its submenu: enabled,
    // no separator.
    bool IsChoosable(const BMenuItem* item) const;
    // Highlights the item (null: none).
    void SelectItem(BMenuItem* item);
    BMenuItem* SelectedItem() const;
    // The next (direction 1) or previous (-1) choosable item after from, wrapping around;
    // the first or last one when from is null.
    BMenuItem* NextChoosable(const BMenuItem* from, int direction) const;
    // The user chose the item: marks it in a radio-mode menu, then invokes it.
    void ChooseItem(BMenuItem* item);
    // The item, in this menu or a submenu, whose shortcut the key press triggers; an enabled
    // one when there is one.
    BMenuItem* FindShortcut(uint32 key, uint32 modifiers) const;
    // Keeps a column at least this wide (a menu opened below a wider field).
    void SetMinimumWidth(float width);

    // Kit-private: a column taller than its view (an open menu that does not fit on the
    // screen) scrolls, with a band at its top and bottom that shows which way it can go.
    // Shows the column from its start.
    void ScrollToStart();
    // Scrolls as little as needed for the item to show whole between the bands.
    void ScrollItemIntoView(const BMenuItem* item);
    // Scrolls by dy, as far as the column goes.
    void ScrollColumnBy(float dy);
    // -1 when the point (menu coordinates) is on the band that scrolls up, 1 on the one
    // that scrolls down, 0 elsewhere.
    int32 ScrollBandAt(BPoint where) const;

    // The menu's look, shared with the menu field and the bar.
    static rgb_color BackgroundColor();
    static rgb_color SelectedColor();
    static rgb_color DisabledTextColor();

protected:
    // For menus that stand in a window as views with a frame of their own (a menu bar).
    BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags, menu_layout layout);

private:
    friend class BMenuItem;

    // Called by items when their label, shortcut, state or mark changed.
    void ItemChanged(BMenuItem* item, bool sizeChanged);
    void ItemMarked(BMenuItem* item);
    // The items' frames and the menu's size, made when next needed.
    void InvalidateLayout();
    void LayoutIfNeeded() const;
    void LayoutColumn(float lineHeight);
    void LayoutRow(float lineHeight);
    // Scrolling: whether the column does not fit its view, and where its scroll may go.
    bool IsScrollable() const;
    float MinScroll() const;
    float MaxScroll() const;
    // The index of the first item of a column that ends at or below y.
    int32 FirstItemEndingBelow(float y) const;
    void DrawScrollBands();
    void FitColumnWidth();
    void Attach(BMenuItem* item);
    void Redraw();
    void InvalidateItem(const BMenuItem* item);
    void ShowMarkedLabel();

    std::vector<BMenuItem*> fItems;
    BMenuItem* fSuperitem = nullptr;
    menu_layout fLayout;
    bool fLayoutValid = false;
    float fNaturalWidth = 0;
    float fContentWidth = 0;
    float fContentHeight = 0;
    float fMinimumWidth = 0;
    bool fRadioMode = false;
    bool fLabelFromMarked = false;
    bool fEnabled = true;
};
