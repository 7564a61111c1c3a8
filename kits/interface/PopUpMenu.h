// BPopUpMenu: a menu that opens where the program asks (Go) or from a menu field, by default
// in radio mode with the field showing the marked item's label.
#pragma once

#include "Menu.h"

class BPopUpMenu : public BMenu {
public:
    explicit BPopUpMenu(const char* name, bool radioMode = true, bool labelFromMarked = true,
                        menu_layout layout = B_ITEMS_IN_COLUMN);

    // Opens the menu with its left top at the screen point (moved to stay on the screen) and
    // tracks the mouse until the user chooses an item, which it returns (marked in radio
    // mode, and invoked when deliversMessage is true), or dismisses the menu with a press
    // outside it or Escape, which gives null. The calling thread waits meanwhile; when it
    // is a window's thread, that window handles nothing until Go returns. The menu stays
    // open after a release that chose nothing whatever openAnyway says, and Go always waits:
    // async is not supported. A disabled or empty menu does not open.
    BMenuItem* Go(BPoint where, bool deliversMessage = false, bool openAnyway = false,
                  bool async = false);
};
