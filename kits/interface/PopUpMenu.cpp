#include "PopUpMenu.h"

#include <memory>

#include "MenuItem.h"
#include "MenuSession.h"
#include "MenuWindow.h"

namespace {

// Closes the menu when the waiting thread is killed, so that it does not stay open with
// nobody to answer.
struct CancelOnExit {
    BPrivate::MenuSession& session;
    ~CancelOnExit() { session.Cancel(); }
};

} // namespace

BPopUpMenu::BPopUpMenu(const char* name, bool radioMode, bool labelFromMarked, menu_layout layout)
    : BMenu(name, layout) {
    SetRadioMode(radioMode);
    if (labelFromMarked)
        SetLabelFromMarked(true);
}

BMenuItem* BPopUpMenu::Go(BPoint where, bool deliversMessage, bool, bool) {
    if (Window() != nullptr || !IsEnabled() || CountItems() == 0)
        return nullptr;
    auto session = std::make_shared<BPrivate::MenuSession>();
    BPrivate::MenuWindow::Open(this, where, 0, session);
    BMenuItem* chosen;
    {
        CancelOnExit cancel{*session};
        chosen = session->Wait();
    }
    if (chosen == nullptr || !HoldsItem(chosen))
        return nullptr;
    // The mark goes to the menu that holds the item, a submenu's in its own radio mode.
    if (chosen->Menu()->IsRadioMode())
        chosen->SetMarked(true);
    if (deliversMessage)
        chosen->Invoke();
    return chosen;
}
