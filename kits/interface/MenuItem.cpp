/*
 * Keeps the state of a menu entry, draws it and posts its message. Setters store the new value
 * first and then tell the owning menu, if there is one, so an item can be set up before it is
 * added. Invoke finds a target, either the one set or one derived from the root of the menu chain,
 * and posts a copy of the message there. Measuring and drawing work through the owning menu's font
 * and drawing state, so they need the item to be in a menu.
 */
#include "MenuItem.h"

#include <cctype>
#include <cmath>

#include "Application.h"
#include "ControlLook.h"
#include "InterfaceDefs.h"
#include "Menu.h"
#include "MenuBar.h"
#include "MenuMetrics.h"
#include "Message.h"
#include "OS.h"
#include "Window.h"

using namespace BPrivate::MenuMetrics;

namespace {

struct KeyName {
    char key;
    const char* name;
};

constexpr KeyName kKeyNames[] = {
    {B_LEFT_ARROW, "Left"}, {B_RIGHT_ARROW, "Right"},   {B_UP_ARROW, "Up"}, {B_DOWN_ARROW, "Down"},
    {B_ESCAPE, "Esc"},      {B_RETURN, "Return"},       {B_TAB, "Tab"},     {B_SPACE, "Space"},
    {B_DELETE, "Del"},      {B_BACKSPACE, "Backspace"}, {B_HOME, "Home"},   {B_END, "End"},
    {B_PAGE_UP, "PgUp"},    {B_PAGE_DOWN, "PgDn"},      {B_INSERT, "Ins"},
};

// Keys without an entry in the table are shown as their upper-case character, so 'q' gives "Q".
void AppendKeyName(BString& text, char key) {
    for (const KeyName& entry : kKeyNames) {
        if (entry.key == key) {
            text << entry.name;
            return;
        }
    }
    // The cast to unsigned char matters because toupper is undefined for negative values other
    // than EOF.
    text << static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
}

} // namespace

BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
    : fLabel(label), fMessage(message) {
    // Without a shortcut the modifiers stay 0, the same state that SetShortcut(0, ...) leaves.
    if (shortcut != 0)
        fModifiers = modifiers | B_COMMAND_KEY;
    fShortcut = shortcut;
}

BMenuItem::BMenuItem(BMenu* submenu, BMessage* message)
    : fLabel(submenu != nullptr ? submenu->Name() : ""), fMessage(message), fSubmenu(submenu) {
    // This back link ties the submenu to the item; the destructor clears it again.
    if (submenu != nullptr)
        submenu->fSuperitem = this;
}

BMenuItem::~BMenuItem() {
    // Leaves the menu first, so that it keeps no pointer to a deleted item.
    if (fMenu != nullptr)
        fMenu->RemoveItem(this);
    if (fSubmenu != nullptr) {
        // Cut before the delete, so the submenu does not point back to an item that is being
        // destroyed while its own destructor runs.
        fSubmenu->fSuperitem = nullptr;
        delete fSubmenu;
    }
    delete fMessage;
}

void BMenuItem::SetLabel(const char* label) {
    fLabel = label;
    // The flag is true for changes that can alter the room the text needs (label, shortcut) and
    // false for the enabled state and the mark.
    if (fMenu != nullptr)
        fMenu->ItemChanged(this, true);
}

void BMenuItem::SetEnabled(bool enabled) {
    fEnabled = enabled;
    if (fMenu != nullptr)
        fMenu->ItemChanged(this, false);
}

bool BMenuItem::IsEnabled() const {
    // The submenu alone decides here; the item's own fEnabled is not consulted.
    if (fSubmenu != nullptr)
        return fSubmenu->IsEnabled();
    return fEnabled && (fMenu == nullptr || fMenu->IsEnabled());
}

void BMenuItem::SetMarked(bool marked) {
    fMarked = marked;
    if (fMenu == nullptr)
        return;
    // Only marking involves the other items; clearing a mark leaves them as they are.
    if (marked)
        fMenu->ItemMarked(this);
    fMenu->ItemChanged(this, false);
}

void BMenuItem::SetShortcut(char shortcut, uint32 modifiers) {
    fShortcut = shortcut;
    fModifiers = shortcut != 0 ? modifiers | B_COMMAND_KEY : 0;
    if (fMenu != nullptr)
        fMenu->ItemChanged(this, true);
}

char BMenuItem::Shortcut(uint32* modifiers) const {
    if (modifiers != nullptr)
        *modifiers = fModifiers;
    return fShortcut;
}

status_t BMenuItem::SetMessage(BMessage* message) {
    // Setting the message the item already has must not delete it.
    if (message != fMessage)
        delete fMessage;
    fMessage = message;
    return B_OK;
}

uint32 BMenuItem::Command() const {
    return fMessage != nullptr ? fMessage->what : 0;
}

status_t BMenuItem::SetTarget(BHandler* target) {
    fTarget = target;
    return B_OK;
}

BHandler* BMenuItem::Target() const {
    return fTarget != nullptr ? fTarget : DefaultTarget();
}

// Climbs to the topmost menu. An item in a submenu of a window's bar thus ends at the bar and gets
// the window. The cast also accepts classes derived from BMenuBar, such as a menu field's bar. A
// bar outside a window, another kind of root or an item in no menu gives the application.
BHandler* BMenuItem::DefaultTarget() const {
    const BMenu* root = fMenu;
    while (root != nullptr && root->Supermenu() != nullptr)
        root = root->Supermenu();
    if (dynamic_cast<const BMenuBar*>(root) != nullptr && root->Window() != nullptr)
        return root->Window();
    return be_app;
}

status_t BMenuItem::Invoke(BMessage* message) {
    const BMessage* source = message != nullptr ? message : fMessage;
    if (source == nullptr)
        return B_BAD_VALUE;
    BHandler* target = Target();
    if (target == nullptr)
        return B_BAD_HANDLER;
    // A looper is itself a handler, so a window as target receives the message in its own loop;
    // other handlers need to belong to a looper.
    BLooper* looper = dynamic_cast<BLooper*>(target);
    if (looper == nullptr)
        looper = target->Looper();
    if (looper == nullptr)
        return B_BAD_HANDLER;

    // The fields go into a copy, since adding them to the item's own message would pile up another
    // set with each choice.
    BMessage copy(*source);
    copy.AddInt64("when", system_time());
    copy.AddPointer("source", this);
    copy.AddInt32("index", fMenu != nullptr ? fMenu->IndexOf(this) : -1);
    return looper->PostMessage(&copy, target);
}

BString BMenuItem::ShortcutText() const {
    BString text;
    if (fShortcut == 0)
        return text;
    // Written without a test because both ways of setting a shortcut add B_COMMAND_KEY. 'z' with
    // B_SHIFT_KEY reads "Alt+Shift+Z".
    text << "Alt+";
    if (fModifiers & B_CONTROL_KEY)
        text << "Ctrl+";
    if (fModifiers & B_OPTION_KEY)
        text << "Super+";
    if (fModifiers & B_SHIFT_KEY)
        text << "Shift+";
    AppendKeyName(text, fShortcut);
    return text;
}

bool BMenuItem::MatchesShortcut(uint32 key, uint32 modifiers) const {
    // The key is expected in lower case: a shortcut of 'S' matches 's' but not 'S'. Testing for 0
    // first keeps an item without a shortcut from matching key 0.
    if (fShortcut == 0 ||
        static_cast<uint32>(std::tolower(static_cast<unsigned char>(fShortcut))) != key)
        return false;
    // Both sets of modifiers pass through the same function for the same key, so they are compared
    // on equal terms.
    return BPrivate::ShortcutModifiers(key, fModifiers) ==
           BPrivate::ShortcutModifiers(key, modifiers);
}

BRect BMenuItem::Frame() const {
    // The menu lays its items out when first asked.
    if (fMenu != nullptr)
        fMenu->LayoutIfNeeded();
    return fFrame;
}

void BMenuItem::GetContentSize(float* width, float* height) {
    *width = fMenu->StringWidth(fLabel.String());
    *height = LineHeight(fMenu);
}

bool BMenuItem::IsSelectable() const {
    return true;
}

// Reads fFrame directly, without the layout request that Frame() makes, so the menu must be laid
// out by then.
void BMenuItem::Draw() {
    BMenu* menu = fMenu;
    const bool enabled = IsEnabled();
    const bool column = menu->Layout() != B_ITEMS_IN_ROW;
    menu->SetHighColor(fSelected && enabled ? BMenu::SelectedColor() : BMenu::BackgroundColor());
    menu->FillRect(fFrame);

    font_height height;
    menu->GetFontHeight(&height);
    // Rounding the ascent up keeps the text within the padding: with the top at 20 and an ascent
    // of 9.3 the baseline is 20 + 3 + 10 = 33.
    const float baseline = fFrame.top + kVerticalPad + std::ceil(height.ascent);
    const rgb_color text = enabled ? rgb_color{0, 0, 0, 255} : BMenu::DisabledTextColor();
    menu->SetHighColor(text);
    menu->DrawString(fLabel.String(),
                     BPoint(fFrame.left + (column ? kMarkArea : kRowPad), baseline));
    if (!column)
        return;

    // Works from the right edge inwards. With the frame's right at 150 this is 140; an arrow takes
    // 132 to 140, and the shortcut then ends at 126.
    float right = fFrame.right - kRightPad;
    if (fSubmenu != nullptr) {
        BPrivate::DrawArrow(menu, BRect(right - 8, fFrame.top + 4, right, fFrame.bottom - 4),
                            BPrivate::Direction::kRight, text);
        right -= kArrowArea;
    }
    const BString shortcut = ShortcutText();
    if (!shortcut.IsEmpty())
        menu->DrawString(shortcut.String(),
                         BPoint(right - menu->StringWidth(shortcut.String()), baseline));
    if (fMarked) {
        // A check mark two pixels thick.
        const float x = fFrame.left + 6;
        const float y = std::floor((fFrame.top + fFrame.bottom) / 2);
        // For a frame from 0 to 18 at left 0, the first pass runs from (6, 9) to (9, 12) and up to
        // (15, 6); the second repeats it one pixel lower.
        for (float dy = 0; dy < 2; dy++) {
            menu->StrokeLine(BPoint(x, y + dy), BPoint(x + 3, y + 3 + dy));
            menu->StrokeLine(BPoint(x + 3, y + 3 + dy), BPoint(x + 9, y - 3 + dy));
        }
    }
}

BSeparatorItem::BSeparatorItem() : BMenuItem("", nullptr) {
    // Calls the base version by name, since the override below ignores every request.
    BMenuItem::SetEnabled(false);
}

void BSeparatorItem::SetEnabled(bool) {}

// The menu adds its padding around the content, so 8 - 2 * 3 = 2 brings the whole item back to 8.
void BSeparatorItem::GetContentSize(float* width, float* height) {
    *width = 0;
    *height = kSeparatorHeight - 2 * kVerticalPad;
}

void BSeparatorItem::Draw() {
    BMenu* menu = Menu();
    const BRect frame = Frame();
    menu->SetHighColor(BMenu::BackgroundColor());
    menu->FillRect(frame);
    // A grey line with a white one right below looks engraved. A frame from 40 to 47 puts them at
    // 43 and 44.
    const float y = std::floor((frame.top + frame.bottom) / 2);
    menu->SetHighColor(BMenu::DisabledTextColor());
    menu->StrokeLine(BPoint(frame.left + 4, y), BPoint(frame.right - 4, y));
    menu->SetHighColor(255, 255, 255);
    menu->StrokeLine(BPoint(frame.left + 4, y + 1), BPoint(frame.right - 4, y + 1));
}
