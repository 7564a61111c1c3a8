// The gallery's menus: the window's menu bar and the pop-up field. Built by functions of their
// own so that the GUI test can build the same menus and find where their items are.
#pragma once

#include "Rect.h"
#include "SupportDefs.h"

class BMenuBar;
class BMenuField;

namespace gallery {

// What the items post: the chosen item is the message's "source".
enum : uint32 {
    kMenuChosen = 'gmnu',
    kSizeChosen = 'gsiz',
    kSourceChosen = 'gsrc',
};

// "Gallery": First, Second (Alt+S), a separator, Marked (marked), Disabled (disabled).
// "Size": a radio-mode menu of Small, Medium (marked) and Large.
BMenuBar* BuildMenuBar(BRect frame);

// "Source:" and a radio pop-up of Alpha (marked), Beta and Gamma that labels the field with
// the marked item.
BMenuField* BuildSourceField(BRect frame);

} // namespace gallery
