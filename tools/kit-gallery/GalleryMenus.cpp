/*
 * Builds the menu bar and the pop-up field from labelled items that each carry a message code.
 * Items of one menu share a code, so the receiver tells them apart by the item pointer. Nothing
 * here keeps the finished objects: the caller has to attach them to a window.
 */
#include "GalleryMenus.h"

#include "GalleryLayout.h"
#include "MenuBar.h"
#include "MenuField.h"
#include "MenuItem.h"
#include "Message.h"
#include "PopUpMenu.h"

namespace gallery {

namespace {

// Returns the item so that a caller can mark or disable it in the same statement.
BMenuItem* AddItem(BMenu* menu, const char* label, uint32 what, char shortcut = 0) {
    auto* item = new BMenuItem(label, new BMessage(what), shortcut);
    menu->AddItem(item);
    return item;
}

} // namespace

BMenuBar* BuildMenuBar(BRect frame) {
    auto* bar = new BMenuBar(frame, "menu bar");

    auto* gallery = new BMenu("Gallery");
    AddItem(gallery, "First", kMenuChosen);
    AddItem(gallery, "Second", kMenuChosen, 'S');
    gallery->AddSeparatorItem();
    AddItem(gallery, "Marked", kMenuChosen)->SetMarked(true);
    AddItem(gallery, "Disabled", kMenuChosen)->SetEnabled(false);
    bar->AddItem(gallery);

    auto* size = new BMenu("Size");
    // With radio mode on, marking one size unmarks the one before.
    size->SetRadioMode(true);
    AddItem(size, "Small", kSizeChosen);
    AddItem(size, "Medium", kSizeChosen)->SetMarked(true);
    AddItem(size, "Large", kSizeChosen);
    bar->AddItem(size);
    return bar;
}

BMenuField* BuildSourceField(BRect frame) {
    auto* menu = new BPopUpMenu("Source");
    AddItem(menu, "Alpha", kSourceChosen)->SetMarked(true);
    AddItem(menu, "Beta", kSourceChosen);
    AddItem(menu, "Gamma", kSourceChosen);
    auto* field = new BMenuField(frame, "source field", "Source:", menu);
    field->SetDivider(kDivider);
    return field;
}

} // namespace gallery
