// Kit-private: the bar inside a menu field. It holds one item, whose submenu is the field's
// menu, and draws it as a button-like field with the item's label and a down arrow; a click
// anywhere on it opens the menu below it, and its items' shortcuts work in the window.
#pragma once

#include "MenuBar.h"

namespace BPrivate {

class MenuFieldBar : public BMenuBar {
public:
    MenuFieldBar(BRect frame, BMenu* menu);

    void Draw(BRect updateRect) override;

protected:
    BRect TitleFrame(const BMenuItem* item) const override;
    bool CanBeKeyMenuBar() const override { return false; }
};

} // namespace BPrivate
