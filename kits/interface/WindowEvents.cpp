// BWindow's dispatch rules: window events from the server, mouse events to the view under
// the pointer (or the view that holds the mouse), keys to shortcuts and then to the focus
// view, and the pulse.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "AppDefs.h"
#include "Button.h"
#include "Cursor.h"
#include "DisplayServer.h"
#include "MenuBar.h"
#include "PrivateMessages.h"
#include "SingleLaunch.h"
#include "View.h"
#include "WindowData.h"

using BPrivate::DisplayServer;

namespace {

// A code listed here that is not a key goes to DispatchMouse, whose switch needs a case for it, or
// the event is dropped.
bool IsInputEvent(uint32 what) {
    switch (what) {
    case B_MOUSE_DOWN:
    case B_MOUSE_UP:
    case B_MOUSE_MOVED:
    case B_MOUSE_WHEEL_CHANGED:
    case B_KEY_DOWN:
    case B_KEY_UP:
        return true;
    default:
        return false;
    }
}

// DispatchMessage does not pass these codes on to BLooper, so each one needs a case in
// DispatchWindowEvent.
bool IsWindowEvent(uint32 what) {
    switch (what) {
    case B_WINDOW_RESIZED:
    case B_WINDOW_MOVED:
    case B_WINDOW_ACTIVATED:
    case B_MINIMIZE:
    case B_PULSE:
    case B_PRIVATE_UPDATE:
    case B_PRIVATE_SYNC:
    case BPrivate::B_PRIVATE_ACTIVATE_WINDOW:
        return true;
    default:
        return false;
    }
}

// The deepest shown view under a point of the window, starting from view, which holds it.
BView* ViewAt(BView* view, BPoint where) {
    // From last to first: ViewDrawing paints children in list order, so where siblings overlap the
    // later one is on top and must be found first.
    for (int32 index = view->CountChildren() - 1; index >= 0; index--) {
        BView* child = view->ChildAt(index);
        if (child->IsHidden())
            continue;
        // The point stays in window coordinates through the whole descent. A child is tried only
        // when its parent holds the point, so a part that sticks out of the parent, which drawing
        // clips away, is not hit either.
        if (child->Bounds().Contains(child->ConvertFromWindow(where)))
            return ViewAt(child, where);
    }
    return view;
}

// Only compares the address of view and never reads through it, so callers can ask whether a
// remembered view is still in the tree before they use it.
bool Holds(const BView* tree, const BView* view) {
    if (tree == view)
        return true;
    for (int32 index = 0; index < tree->CountChildren(); index++) {
        if (Holds(tree->ChildAt(index), view))
            return true;
    }
    return false;
}

// Gathers the views before any hook runs, so that a Pulse() that changes the tree does not disturb
// the walk. Hidden views are gathered too; PulseViews skips them.
void CollectPulsed(BView* view, std::vector<BView*>* pulsed) {
    if ((view->Flags() & B_PULSE_NEEDED) != 0)
        pulsed->push_back(view);
    for (int32 index = 0; index < view->CountChildren(); index++)
        CollectPulsed(view->ChildAt(index), pulsed);
}

void TellActivated(BView* view, bool active) {
    view->WindowActivated(active);
    for (int32 index = 0; index < view->CountChildren(); index++)
        TellActivated(view->ChildAt(index), active);
}

} // namespace

BView* BWindow::FindView(BPoint point) const {
    if (!Bounds().Contains(point))
        return nullptr;
    BView* view = ViewAt(fData->top, point);
    // The top view is the window's own root, so a point that no child covers counts as no view.
    return view != fData->top ? view : nullptr;
}

void BWindow::DispatchMessage(BMessage* message, BHandler* target) {
    // Only messages for the window itself are routed here. DeliverMouse and DispatchKey call
    // BLooper::DispatchMessage directly with the chosen view, so a routed event does not come
    // through here again.
    if (message != nullptr && (target == this || target == nullptr)) {
        if (IsInputEvent(message->what)) {
            if (message->what == B_KEY_DOWN || message->what == B_KEY_UP)
                DispatchKey(message);
            else
                DispatchMouse(message);
            return;
        }
        if (IsWindowEvent(message->what)) {
            DispatchWindowEvent(message);
            return;
        }
    }
    BLooper::DispatchMessage(message, target);
}

void BWindow::MessageReceived(BMessage* message) {
    BLooper::MessageReceived(message);
}

void BWindow::DispatchWindowEvent(BMessage* message) {
    switch (message->what) {
    case B_WINDOW_RESIZED:
        SetContentSize(static_cast<float>(message->GetInt32("width", 0)),
                       static_cast<float>(message->GetInt32("height", 0)), false);
        break;
    case B_WINDOW_MOVED: {
        BPoint where;
        // A report of the position already known is dropped, so FrameMoved() runs only for a real
        // change.
        if (message->FindPoint("where", &where) == B_OK && where != fData->frame.LeftTop()) {
            fData->frame.OffsetTo(where);
            FrameMoved(where);
        }
        break;
    }
    case B_WINDOW_ACTIVATED: {
        bool active = message->GetBool("active", false);
        // A repeated state is dropped, so the hooks run once per change. The new state is stored
        // before they are called.
        if (active == fData->active)
            break;
        fData->active = active;
        WindowActivated(active);
        TellActivated(fData->top, active);
        break;
    }
    case B_MINIMIZE:
        // The display reports what the user did; there is nothing to ask of it.
        fData->minimized = message->GetBool("minimize", true);
        break;
    case B_PULSE:
        PulseViews();
        break;
    case B_PRIVATE_UPDATE:
        // Nothing is drawn here. Clearing the flag lets InvalidateView post again, and the drawing
        // follows in QueueEmptied; the ticker's deadline message works the same way, by waking the
        // window.
        fData->updatePosted = false;
        break;
    case B_PRIVATE_SYNC: {
        int64 sync = 0;
        message->FindInt64("sync", &sync);
        // Not answered yet: AnswerSyncs replies from Update, after the invalid areas were drawn.
        // When Update puts the drawing off to the next frame, the reply waits with it.
        fData->pendingSyncs.push_back(sync);
        break;
    }
    case BPrivate::B_PRIVATE_ACTIVATE_WINDOW:
        // A hidden window stays hidden; a minimized one is brought back before it is activated.
        if (!IsHidden()) {
            if (IsMinimized())
                Minimize(false);
            Activate();
        }
        break;
    }
}

// Mouse events.

void BWindow::DispatchMouse(BMessage* message) {
    BPoint where;
    if (message->FindPoint("where", &where) != B_OK)
        DisplayServer::Default()->GetMouse(fData->token, &where, nullptr);
    uint32 buttons = static_cast<uint32>(message->GetInt32("buttons", 0));
    BView* under = ViewAt(fData->top, where);

    switch (message->what) {
    case B_MOUSE_DOWN:
        // Set before the delivery, so that a view that changes its event mask while handling the
        // press finds the mouse held, and ViewEventMaskChanged gives it the hold only until
        // release.
        fData->mouseHolder = under;
        DeliverMouse(message, under, where, -1);
        break;
    case B_MOUSE_UP: {
        BView* target = fData->mouseHolder != nullptr       ? fData->mouseHolder
                        : fData->pointerListener != nullptr ? fData->pointerListener
                                                            : under;
        // These are the buttons still down. With two pressed, the first release leaves a nonzero
        // value and the hold stays; the second gives 0 and ends it. The target was picked above,
        // so the last release still reaches the holder.
        if (buttons == 0)
            fData->mouseHolder = nullptr;
        DeliverMouse(message, target, where, -1);
        break;
    }
    // The wheel follows the pointer even while another view holds the mouse.
    case B_MOUSE_WHEEL_CHANGED:
        DeliverMouse(message, under, where, -1);
        break;
    case B_MOUSE_MOVED: {
        BView* previous = fData->lastMouseMoved;
        bool exited = message->GetInt32("be:transit", B_INSIDE_VIEW) == B_EXITED_VIEW;
        // ViewAt falls back to the top view for a point outside, so without this the top view
        // would seem to be entered when the pointer leaves the window.
        if (exited)
            under = nullptr;
        fData->lastMouseMoved = under;
        BView* owner = fData->mouseHolder != nullptr ? fData->mouseHolder : fData->pointerListener;
        // The view holding the mouse, or else the one under it, gets the message itself (as
        // CurrentMessage); the view left and the one entered get copies.
        BView* primary = owner != nullptr ? owner : under;
        // The view left, the one entered and the owner, in that order; a view with more than one
        // of these roles gets a single event.
        std::vector<BView*> recipients;
        for (BView* view : {previous, under, owner}) {
            if (view != nullptr &&
                std::find(recipients.begin(), recipients.end(), view) == recipients.end())
                recipients.push_back(view);
        }
        for (BView* view : recipients) {
            // The handler of an earlier recipient may have taken this view out of the window.
            if (!Holds(fData->top, view))
                continue;
            // For example, while A holds the mouse and the pointer goes from A to B, A gets
            // B_EXITED_VIEW and B gets B_ENTERED_VIEW. On the next move within B, B gets
            // B_INSIDE_VIEW and A, as owner, B_OUTSIDE_VIEW.
            int32 transit = view == under ? (view == previous ? B_INSIDE_VIEW : B_ENTERED_VIEW)
                                          : (view == previous ? B_EXITED_VIEW : B_OUTSIDE_VIEW);
            // DeliverMouse writes the view's own position and transit into the message, so
            // recipients cannot share one. A copy taken after the original was delivered is fine,
            // as both values are replaced again.
            BMessage copy(*message);
            DeliverMouse(view == primary ? message : &copy, view, where, transit);
        }
        // While a view owns the mouse its cursor stays, whatever the pointer passes over.
        ShowCursorOf(primary);
        break;
    }
    }
}

// Hands a mouse event to the view with "where" in the view's coordinates, through the
// looper's and the view's filters.
void BWindow::DeliverMouse(BMessage* message, BView* view, BPoint where, int32 transit) {
    if (view == nullptr)
        return;
    message->ReplacePoint("where", view->ConvertFromWindow(where));
    // Presses, releases and the wheel pass -1, which leaves the field as it came.
    if (transit >= 0)
        message->ReplaceInt32("be:transit", transit);
    BLooper::DispatchMessage(message, view);
}

void BWindow::ViewEventMaskChanged(BView* view) {
    bool wantsPointer = (view->fEventMask & B_POINTER_EVENTS) != 0;
    if (wantsPointer && fData->mouseHolder != nullptr) {
        // Asked for while a button is held: until the buttons are up.
        fData->mouseHolder = view;
    } else if (wantsPointer) {
        // There is one listener at a time; a later request replaces the earlier one.
        fData->pointerListener = view;
    } else if (fData->pointerListener == view) {
        // Only the current listener gives up the place, so a view that was replaced cannot remove
        // its successor.
        fData->pointerListener = nullptr;
    }
}

// The display shows one cursor for the window: that of the view under the pointer, or of
// its nearest parent that has one.
void BWindow::ShowCursorOf(BView* view) {
    std::shared_ptr<const BPrivate::CursorShape> shape;
    for (; view != nullptr && shape == nullptr; view = view->fParent) {
        if (view->fCursor != nullptr)
            shape = view->fCursor->Shape();
    }
    // Runs on every mouse move, so the server is called only when the shape differs. Without a
    // token nothing is recorded either, and the shape is sent by a later call once there is one.
    if (shape == fData->cursorShown || fData->token == 0)
        return;
    fData->cursorShown = shape;
    DisplayServer::Default()->SetCursor(fData->token, shape);
}

void BWindow::ViewCursorChanged(BView* view) {
    BView* shown = fData->mouseHolder != nullptr ? fData->mouseHolder : fData->lastMouseMoved;
    // Cursors are inherited, so the change matters when view is the shown view or one of its
    // ancestors. ShowCursorOf then looks again for the nearest cursor, which may belong to a view
    // in between.
    if (shown != nullptr && Holds(view, shown))
        ShowCursorOf(shown);
}

// Keys.

void BWindow::DispatchKey(BMessage* message) {
    const char* bytes = "";
    message->FindString("bytes", &bytes);
    uint32 modifiers = static_cast<uint32>(message->GetInt32("modifiers", 0));
    // A Command key that no shortcut takes goes on to the focus view like any other key. Key-up
    // events are not held back, even when the key-down was taken.
    if (message->what == B_KEY_DOWN && (modifiers & B_COMMAND_KEY) != 0 && bytes[0] != '\0' &&
        TakeShortcut(bytes, modifiers))
        return;
    // F10 opens the menu bar, as on other desktops.
    if (message->what == B_KEY_DOWN && bytes[0] == B_FUNCTION_KEY &&
        message->GetInt32("key", 0) == B_F10_KEY && fData->keyMenuBar != nullptr &&
        !fData->keyMenuBar->IsHidden()) {
        fData->keyMenuBar->StartMenuBar(0);
        return;
    }
    BLooper::DispatchMessage(message, fData->focus != nullptr ? fData->focus : fData->top);
}

// The window's shortcuts, then those of its menus, then the built-in Command+Q and W.
bool BWindow::TakeShortcut(const char* bytes, uint32 modifiers) {
    // Only the first byte counts, and letters match in either case. The cast matters because
    // tolower is undefined for negative char values.
    uint32 key = static_cast<uint32>(tolower(static_cast<uint8>(bytes[0])));
    modifiers = BPrivate::ShortcutModifiers(key, modifiers);
    for (Data::Shortcut& shortcut : fData->shortcuts) {
        if (shortcut.key != key || shortcut.modifiers != modifiers)
            continue;
        BHandler* target = shortcut.target != nullptr ? shortcut.target : this;
        // Posted, not called, so the action runs later as a message in the target's own looper. A
        // match counts as taken even when the target has no looper.
        if (BLooper* looper = target->Looper())
            looper->PostMessage(shortcut.message.get(), target);
        return true;
    }
    // Walks a copy, since a handler may add or remove handlers while it runs.
    for (BPrivate::ShortcutHandler* handler : std::vector(fData->shortcutHandlers)) {
        if (handler->HandleShortcut(key, modifiers))
            return true;
    }
    // Comes last, so a shortcut of the window or its menus for Q or W wins. The modifiers must be
    // Command alone.
    if ((key == 'q' || key == 'w') && modifiers == B_COMMAND_KEY) {
        PostMessage(B_QUIT_REQUESTED);
        return true;
    }
    return false;
}

void BWindow::KeyNotTaken(BView* view, const char* bytes, int32 numBytes) {
    BButton* button = fData->defaultButton;
    // When the default button itself passed the key on, it must not be handed the same key again.
    if (bytes[0] == B_RETURN && button != nullptr && button != view) {
        button->KeyDown(bytes, numBytes);
        return;
    }
    if (bytes[0] != B_TAB || view == nullptr)
        return;
    // Tab moves the focus to the next navigable view, in the order of the tree.
    std::vector<BView*> order;
    // A hidden view, or one that does not take focus, leaves out its whole subtree. The lambda
    // gets itself as an argument because it cannot name itself while it is being defined.
    auto collect = [&](auto& self, BView* from) -> void {
        if (from->IsHidden() || !from->TakesFocus())
            return;
        if ((from->Flags() & B_NAVIGABLE) != 0)
            order.push_back(from);
        for (int32 index = 0; index < from->CountChildren(); index++)
            self(self, from->ChildAt(index));
    };
    collect(collect, fData->top);
    if (order.empty())
        return;
    auto current = std::find(order.begin(), order.end(), view);
    bool backwards = (modifiers() & B_SHIFT_KEY) != 0;
    size_t index = current == order.end() ? 0 : current - order.begin();
    // Wraps at both ends: with three views, forwards from 2 gives 3 % 3 = 0, and backwards from 0
    // gives (0 + 3 - 1) % 3 = 2. Adding the size first keeps the unsigned index from going below
    // 0.
    index = backwards ? (index + order.size() - 1) % order.size() : (index + 1) % order.size();
    order[index]->MakeFocus(true);
}

// The pulse.

void BWindow::PulseViews() {
    // Tells the ticker first, so the next pulse may be queued while the views still work on this
    // one.
    fData->ticker.PulseHandled();
    std::vector<BView*> pulsed;
    CollectPulsed(fData->top, &pulsed);
    for (BView* view : pulsed) {
        // An earlier Pulse() may have removed this view, so membership is checked before it is
        // used.
        if (Holds(fData->top, view) && !view->IsHidden())
            view->Pulse();
    }
}
