/*
 * Keeps a window's state in fData and passes changes on to the display server, which knows the
 * window by a token. The token is 0 until the first Show, so changes to title, frame or limits
 * made earlier are just stored, and Show hands them over when it creates the server window and
 * starts the thread. The views hang from one top view that fills the content area; child calls are
 * forwarded to it and a resize passes through it. Quit takes the server window down before the
 * looper ends.
 */
#include "Window.h"

#include <algorithm>
#include <cctype>

#include "AppDefs.h"
#include "Application.h"
#include "Button.h"
#include "DisplayServer.h"
#include "InterfaceDefs.h"
#include "View.h"
#include "WindowData.h"

using BPrivate::DisplayServer;

namespace {

// The untyped and titled types both fall to the default and get the titled look.
window_look LookOf(window_type type) {
    switch (type) {
    case B_DOCUMENT_WINDOW:
        return B_DOCUMENT_WINDOW_LOOK;
    case B_MODAL_WINDOW:
        return B_MODAL_WINDOW_LOOK;
    case B_BORDERED_WINDOW:
        return B_BORDERED_WINDOW_LOOK;
    case B_FLOATING_WINDOW:
        return B_FLOATING_WINDOW_LOOK;
    default:
        return B_TITLED_WINDOW_LOOK;
    }
}

// A modal type becomes modal for the application, not for a subset, so OwnerToken looks for its
// owner among the application's windows. Document and bordered windows get the normal feel and can
// themselves be such owners.
window_feel FeelOf(window_type type) {
    switch (type) {
    case B_MODAL_WINDOW:
        return B_MODAL_APP_WINDOW_FEEL;
    case B_FLOATING_WINDOW:
        return B_FLOATING_APP_WINDOW_FEEL;
    default:
        return B_NORMAL_WINDOW_FEEL;
    }
}

// A null title is treated as empty: "Mail" gives "w>Mail", null gives just "w>".
BString ThreadName(const char* title) {
    BString name("w>");
    name << (title != nullptr ? title : "");
    return name;
}

constexpr uint32 kShortcutModifiers = B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY;

} // namespace

uint32 BPrivate::ShortcutModifiers(uint32 key, uint32 modifiers) {
    uint32 relevant = kShortcutModifiers;
    // The range test comes first because isalpha accepts only values that fit an unsigned char.
    // Bytes from 128 up therefore count as non-letters and lose Shift.
    if (key < 128 && isalpha(static_cast<int>(key)))
        relevant |= B_SHIFT_KEY;
    return modifiers & relevant;
}

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32 workspace)
    : BWindow(frame, title, LookOf(type), FeelOf(type), flags, workspace) {}

// Every window is on the one desktop there is: the workspace is not kept.
BWindow::BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
                 uint32)
    : BLooper(ThreadName(title).String(), B_DISPLAY_PRIORITY), fData(new Data(this)) {
    fData->title = title;
    fData->look = look;
    fData->feel = feel;
    fData->flags = flags;
    // Must be set before the top view is made, since Bounds() reads it.
    fData->frame = frame;
    fData->top = new BView(Bounds(), "", B_FOLLOW_ALL, 0);
    fData->top->fIsTopView = true;
    fData->top->SetViewColor(ui_panel_background());
    fData->top->AttachTo(this);
    // Comes last, so that the application gets to know the window only once its data and top view
    // exist.
    if (be_app != nullptr)
        be_app->RegisterWindow(this);
}

BWindow::~BWindow() {
    fData->ticker.Stop();
    if (fData->token != 0)
        DisplayServer::Default()->DestroyWindow(fData->token);
    if (be_app != nullptr)
        be_app->UnregisterWindow(this);
    fData->top->DetachFromWindow();
    delete fData->top;
    if (fData->surface != nullptr)
        cairo_surface_destroy(fData->surface);
    // The steps above still read the token, the top view and the image from fData, so it is freed
    // last.
    delete fData;
}

// Showing and quitting.

void BWindow::Show() {
    // Before the first Show the window has no thread, so that call works without Lock and ends in
    // Run. Later calls lock and unlock around the change instead.
    bool started = fData->started;
    if (started && !Lock())
        return;
    if (!started) {
        fData->started = true;
        BPrivate::NativeWindowSpec request;
        request.frame = fData->frame;
        request.title = fData->title;
        // The bordered look counts as undecorated too, just like the look without a border.
        request.decorated =
            fData->look != B_NO_BORDER_WINDOW_LOOK && fData->look != B_BORDERED_WINDOW_LOOK;
        request.owner = OwnerToken();
        fData->token = DisplayServer::Default()->CreateWindow(this, request);
        // Sends the size limits and resizability to the new server window; calls to SetFlags or
        // SetSizeLimits before this point found no token and only stored them.
        SetFlags(fData->flags);
    }
    // The level counts the hides still open: after two Hides it is 2, the first Show makes it 1
    // and changes nothing, the second makes it 0 and the window appears. A Hide before the first
    // Show thus leaves the window created and its thread running, but unseen.
    if (--fData->showLevel == 0)
        BecomeVisible();
    if (started)
        Unlock();
    else
        Run();
}

void BWindow::Hide() {
    if (!Lock())
        return;
    if (fData->showLevel++ == 0)
        BecomeHidden();
    Unlock();
}

// The window a dialog belongs to: the first of its subset, or for an application-modal
// window (an alert) the application's first ordinary window that is on the screen.
uint32 BWindow::OwnerToken() const {
    const window_feel feel = fData->feel;
    if (feel == B_MODAL_SUBSET_WINDOW_FEEL || feel == B_FLOATING_SUBSET_WINDOW_FEEL)
        return fData->subset.empty() ? 0 : fData->subset.front()->ServerToken();
    if (feel != B_MODAL_APP_WINDOW_FEEL || be_app == nullptr)
        return 0;
    uint32 owner = 0;
    be_app->FindWindow([&](BLooper* looper) {
        auto* window = dynamic_cast<BWindow*>(looper);
        // A window not yet shown for the first time has token 0, so owner stays 0 and the lambda
        // answers false for it.
        if (window != nullptr && window != this && window->Feel() == B_NORMAL_WINDOW_FEEL)
            owner = window->ServerToken();
        return owner != 0;
    });
    return owner;
}

status_t BWindow::AddToSubset(BWindow* window) {
    if (window == nullptr || window == this)
        return B_BAD_VALUE;
    // The order of adding matters, as OwnerToken takes the front entry. Adding a window twice
    // keeps its first place and still returns B_OK.
    if (std::find(fData->subset.begin(), fData->subset.end(), window) == fData->subset.end())
        fData->subset.push_back(window);
    return B_OK;
}

status_t BWindow::SetFeel(window_feel feel) {
    fData->feel = feel;
    return B_OK;
}

bool BWindow::IsHidden() const {
    return fData->showLevel > 0;
}

void BWindow::BecomeVisible() {
    DisplayServer::Default()->SetVisible(fData->token, true);
    fData->top->Invalidate();
    fData->ticker.SetPulseRate(fData->pulseRate);
}

// Pulses pause, but pulseRate keeps the rate for BecomeVisible. The invalid areas can be dropped
// because BecomeVisible invalidates the whole top view again.
void BWindow::BecomeHidden() {
    DisplayServer::Default()->SetVisible(fData->token, false);
    fData->ticker.SetPulseRate(0);
    fData->dirty.clear();
    AnswerSyncs();
}

void BWindow::Quit() {
    if (!IsLocked())
        Lock();
    fData->ticker.Stop();
    if (fData->token != 0) {
        DisplayServer::Default()->DestroyWindow(fData->token);
        // Cleared so that the destructor does not destroy the server window a second time.
        fData->token = 0;
    }
    if ((fData->flags & B_QUIT_ON_WINDOW_CLOSE) != 0 && be_app != nullptr)
        be_app->PostMessage(B_QUIT_REQUESTED);
    // Must stay the last step: it ends in the deletion of this window, so fData may not be touched
    // after it.
    BLooper::Quit();
}

bool BWindow::QuitRequested() {
    return true;
}

// Title, look and flags.

void BWindow::SetTitle(const char* title) {
    fData->title = title;
    if (fData->token != 0)
        DisplayServer::Default()->SetTitle(fData->token, fData->title.String());
}

const char* BWindow::Title() const {
    return fData->title.String();
}

window_look BWindow::Look() const {
    return fData->look;
}

window_feel BWindow::Feel() const {
    return fData->feel;
}

uint32 BWindow::Flags() const {
    return fData->flags;
}

status_t BWindow::SetFlags(uint32 flags) {
    fData->flags = flags;
    if (fData->token != 0) {
        // Blocking one direction alone leaves the window resizable; B_NOT_RESIZABLE or both
        // direction flags together make it fixed. With flags 0x4 the masked value 0x4 differs from
        // 0xc, so it is resizable; with 0xc it is not.
        bool resizable =
            (flags & B_NOT_RESIZABLE) == 0 && (flags & (B_NOT_H_RESIZABLE | B_NOT_V_RESIZABLE)) !=
                                                  (B_NOT_H_RESIZABLE | B_NOT_V_RESIZABLE);
        DisplayServer::Default()->SetSizeLimits(fData->token, resizable, fData->minSize,
                                                fData->maxSize);
    }
    return B_OK;
}

// Geometry.

BRect BWindow::Frame() const {
    return fData->frame;
}

BRect BWindow::Bounds() const {
    return BRect(0, 0, fData->frame.Width(), fData->frame.Height());
}

void BWindow::MoveBy(float dx, float dy) {
    MoveTo(fData->frame.left + dx, fData->frame.top + dy);
}

void BWindow::MoveTo(BPoint where) {
    // A move to the present place ends here, so neither the server nor FrameMoved hears of it.
    if (where == fData->frame.LeftTop())
        return;
    fData->frame.OffsetTo(where);
    if (fData->token != 0)
        DisplayServer::Default()->SetFrame(fData->token, fData->frame);
    FrameMoved(where);
}

void BWindow::ResizeBy(float dx, float dy) {
    ResizeTo(fData->frame.Width() + dx, fData->frame.Height() + dy);
}

void BWindow::ResizeTo(float width, float height) {
    SetContentSize(width, height, true);
}

// The view tree follows the new size; the server is told unless it told us.
void BWindow::SetContentSize(float width, float height, bool tellServer) {
    // The limits apply to sizes from the server as well as from the program. std::clamp needs each
    // minimum to be no larger than its maximum. With a width of 100 and a maximum of 150, asking
    // for 200 gives dx = 50 and a right edge at left + 150.
    width = std::clamp(width, fData->minSize.x, fData->maxSize.x);
    height = std::clamp(height, fData->minSize.y, fData->maxSize.y);
    float dx = width - fData->frame.Width();
    float dy = height - fData->frame.Height();
    if (dx == 0 && dy == 0)
        return;
    // The frame changes before the views are resized, so code that runs during ResizeBy already
    // sees the new Bounds().
    fData->frame.right = fData->frame.left + width;
    fData->frame.bottom = fData->frame.top + height;
    // The image has the old size and is useless now; null marks that there is none.
    if (fData->surface != nullptr) {
        cairo_surface_destroy(fData->surface);
        fData->surface = nullptr;
    }
    fData->top->ResizeBy(dx, dy);
    fData->top->Invalidate();
    if (tellServer && fData->token != 0)
        DisplayServer::Default()->SetFrame(fData->token, fData->frame);
    FrameResized(width, height);
}

void BWindow::SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight) {
    fData->minSize = BPoint(minWidth, minHeight);
    fData->maxSize = BPoint(maxWidth, maxHeight);
    SetFlags(fData->flags);
}

void BWindow::Minimize(bool minimize) {
    fData->minimized = minimize;
    if (fData->token != 0)
        DisplayServer::Default()->Minimize(fData->token, minimize);
}

bool BWindow::IsMinimized() const {
    return fData->minimized;
}

void BWindow::Activate(bool active) {
    if (active && fData->token != 0)
        DisplayServer::Default()->Activate(fData->token);
}

// The window manager's maximise button resizes the window itself.
void BWindow::Zoom() {}

// Only the frame's left top is added: with the frame at (100, 50), the point (10, 20) becomes
// (110, 70).
BPoint BWindow::ConvertToScreen(BPoint point) const {
    return point + fData->frame.LeftTop();
}

BRect BWindow::ConvertToScreen(BRect rect) const {
    return rect.OffsetByCopy(fData->frame.left, fData->frame.top);
}

BPoint BWindow::ConvertFromScreen(BPoint point) const {
    return point - fData->frame.LeftTop();
}

// The view tree.

void BWindow::AddChild(BView* child, BView* before) {
    fData->top->AddChild(child, before);
}

bool BWindow::RemoveChild(BView* child) {
    return fData->top->RemoveChild(child);
}

int32 BWindow::CountChildren() const {
    return fData->top->CountChildren();
}

BView* BWindow::ChildAt(int32 index) const {
    return fData->top->ChildAt(index);
}

BView* BWindow::FindView(const char* name) const {
    // The search starts at the children, so the top view itself is not returned to callers.
    for (BView* child : fData->top->fChildren) {
        if (BView* found = child->FindView(name))
            return found;
    }
    return nullptr;
}

BView* BWindow::CurrentFocus() const {
    return fData->focus;
}

void BWindow::SetFocusView(BView* view, bool focus) {
    if (!focus) {
        // Giving up the focus has an effect only for the view that holds it; a late call from
        // another view leaves the present focus alone.
        if (fData->focus == view)
            fData->focus = nullptr;
        return;
    }
    if (fData->focus == view || view->Window() != this)
        return;
    BView* previous = fData->focus;
    // The new focus is stored before the old view is told. If its MakeFocus(false) calls back here
    // to give up the focus, the test above finds another view in place and keeps it.
    fData->focus = view;
    if (previous != nullptr)
        previous->MakeFocus(false);
}

// Forgets the view wherever it is remembered here, so that later mouse and key events are not sent
// to a view that has left the window.
void BWindow::ViewRemoved(BView* view) {
    if (fData->focus == view)
        fData->focus = nullptr;
    if (fData->mouseHolder == view)
        fData->mouseHolder = nullptr;
    if (fData->pointerListener == view)
        fData->pointerListener = nullptr;
    if (fData->lastMouseMoved == view)
        fData->lastMouseMoved = nullptr;
    if (fData->defaultButton == view)
        fData->defaultButton = nullptr;
}

// Shortcuts.

void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message) {
    AddShortcut(key, modifiers, message, nullptr);
}

void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target) {
    if (message == nullptr)
        return;
    // Keeps one entry for each key and modifier set: a new shortcut replaces the old one, whose
    // message is deleted with it. A null message returns earlier and leaves the existing entry in
    // place.
    RemoveShortcut(key, modifiers);
    key = static_cast<uint32>(tolower(static_cast<int>(key)));
    fData->shortcuts.push_back({key, BPrivate::ShortcutModifiers(key, modifiers | B_COMMAND_KEY),
                                std::unique_ptr<BMessage>(message), target});
}

void BWindow::RemoveShortcut(uint32 key, uint32 modifiers) {
    key = static_cast<uint32>(tolower(static_cast<int>(key)));
    // Must normalise just as AddShortcut does, or entries would not match. Modifiers of 0 and
    // B_COMMAND_KEY name the same shortcut, and so do 'S' and 's'.
    modifiers = BPrivate::ShortcutModifiers(key, modifiers | B_COMMAND_KEY);
    std::erase_if(fData->shortcuts, [&](const Data::Shortcut& shortcut) {
        return shortcut.key == key && shortcut.modifiers == modifiers;
    });
}

void BWindow::AddShortcutHandler(BPrivate::ShortcutHandler* handler) {
    if (handler != nullptr)
        fData->shortcutHandlers.push_back(handler);
}

void BWindow::RemoveShortcutHandler(BPrivate::ShortcutHandler* handler) {
    std::erase(fData->shortcutHandlers, handler);
}

void BWindow::SetKeyMenuBar(BMenuBar* bar) {
    fData->keyMenuBar = bar;
}

BMenuBar* BWindow::KeyMenuBar() const {
    return fData->keyMenuBar;
}

void BWindow::SetDefaultButton(BButton* button) {
    fData->defaultButton = button;
}

BButton* BWindow::DefaultButton() const {
    return fData->defaultButton;
}

void BWindow::SetPulseRate(bigtime_t rate) {
    fData->pulseRate = rate;
    // While the window is hidden or not yet started the rate is only stored; BecomeVisible passes
    // it to the ticker.
    if (fData->started && !IsHidden())
        fData->ticker.SetPulseRate(rate);
}

// Each update hands the whole image to the server, so there is nothing left to flush.
void BWindow::Flush() const {}
void BWindow::Sync() const {}

void BWindow::SetMouseGrab(bool grab) {
    if (fData->token != 0)
        DisplayServer::Default()->SetMouseGrab(fData->token, grab);
}

void BWindow::PostAfter(bigtime_t delay, const BMessage& message, BHandler* handler) {
    // The ticker takes a point in time, not a span, so the delay is counted from this call.
    fData->ticker.PostAt(system_time() + delay, message, handler);
}

uint32 BWindow::ServerToken() const {
    return fData->token;
}

// Hooks: the defaults do nothing.

void BWindow::FrameMoved(BPoint) {}
void BWindow::FrameResized(float, float) {}
void BWindow::WindowActivated(bool) {}
void BWindow::MenusBeginning() {}
void BWindow::MenusEnded() {}
