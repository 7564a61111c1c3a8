// BMenuItem: one entry of a menu, with a label, an optional keyboard shortcut, a mark and an
// enabled state, and either a message it posts when chosen or a submenu it opens.
// BSeparatorItem: a line between groups of items; it is never enabled.
#pragma once

#include "Rect.h"
#include "String.h"
#include "SupportDefs.h"

class BHandler;
class BMenu;
class BMessage;

class BMenuItem {
public:
    // Takes ownership of message. A shortcut always includes B_COMMAND_KEY besides the
    // modifiers given.
    BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
    // An item that opens submenu (owned); its label is the submenu's name.
    explicit BMenuItem(BMenu* submenu, BMessage* message = nullptr);
    virtual ~BMenuItem();

    BMenuItem(const BMenuItem&) = delete;
    BMenuItem& operator=(const BMenuItem&) = delete;

    virtual void SetLabel(const char* label);
    const char* Label() const { return fLabel.String(); }

    // An item is enabled when it and every menu above it are; an item with a submenu is
    // enabled when the submenu is.
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const;

    // Marking an item of a radio-mode menu unmarks the others.
    virtual void SetMarked(bool marked);
    bool IsMarked() const { return fMarked; }

    virtual void SetShortcut(char shortcut, uint32 modifiers);
    char Shortcut(uint32* modifiers = nullptr) const;

    BMenu* Submenu() const { return fSubmenu; }
    BMenu* Menu() const { return fMenu; }
    // In the coordinates of the menu that holds the item.
    BRect Frame() const;
    bool IsSelected() const { return fSelected; }

    // Takes ownership of message, deleting the previous one.
    status_t SetMessage(BMessage* message);
    BMessage* Message() const { return fMessage; }
    uint32 Command() const;
    // Without a target set, items of a window's menu bar (or menu field) post to that
    // window, and items of a free pop-up menu to the application.
    status_t SetTarget(BHandler* target);
    BHandler* Target() const;
    // Posts a copy of message (the item's own when null) to the target, with the fields
    // "when", "source" and "index" added.
    virtual status_t Invoke(BMessage* message = nullptr);

    // Kit-private: the shortcut as shown at the right of the item ("Alt+Ctrl+1"), empty
    // when there is none.
    BString ShortcutText() const;
    // Kit-private: whether the key and modifiers of a key press trigger the shortcut.
    bool MatchesShortcut(uint32 key, uint32 modifiers) const;

protected:
    // The size of the item's content (everything but the menu's padding) in menu.
    virtual void GetContentSize(float* width, float* height);
    // Draws the item inside Frame(), in its menu's drawing.
    virtual void Draw();
    // Whether tracking may highlight and choose the item.
    virtual bool IsSelectable() const;

private:
    friend class BMenu;

    BHandler* DefaultTarget() const;

    BString fLabel;
    BMessage* fMessage = nullptr;
    BHandler* fTarget = nullptr;
    BMenu* fSubmenu = nullptr;
    BMenu* fMenu = nullptr;
    BRect fFrame;
    char fShortcut = 0;
    uint32 fModifiers = 0;
    bool fEnabled = true;
    bool fMarked = false;
    bool fSelected = false;
};

class BSeparatorItem : public BMenuItem {
public:
    BSeparatorItem();

    void SetEnabled(bool enabled) override;

protected:
    void GetContentSize(float* width, float* height) override;
    void Draw() override;
    bool IsSelectable() const override { return false; }
};
