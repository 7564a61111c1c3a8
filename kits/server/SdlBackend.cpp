// The sdl backend. One thread owns SDL: it initialises it, runs the requests that windows
// make (each a closure queued here and woken with a registered user event), turns SDL's
// events into messages (SdlEvents) and blits the images windows present.
//
// Opening the display takes as long as the program's own start-up, so nobody waits for it:
// requests made before SDL is ready stay queued, and the server thread runs them as soon as
// it is.
#include "SdlBackend.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <SDL.h>

#include "ComposeCache.h"
#include "CursorShape.h"
#include "DisplayScale.h"
#include "DisplayServer.h"
#include "InputMessages.h"
#include "ScreenPlacement.h"
#include "SdlEvents.h"
#include "SdlWayland.h"
#include "SdlX11.h"
#include "SingleLaunch.h"
#include "WaitCondition.h"
#include "WindowTable.h"

namespace BPrivate {

namespace {

// The server thread's record of a native window.
struct SdlWindow {
    SDL_Window* window = nullptr;
    // Where the window asked its content to be; a window manager may put its frame there.
    SDL_Point wanted{0, 0};
    bool placementChecked = false;
    // While the window manager keeps the window maximised it refuses other sizes: the size
    // changes asked for meanwhile are kept here and made when it is restored.
    SDL_Point heldResize{0, 0};
    // Restored with a held resize: it is made once the restored size is known.
    bool resizeOnRestore = false;
    SDL_Point maximisedSize{0, 0};
    std::shared_ptr<const CursorShape> shape;
    SDL_Cursor* cursor = nullptr;
    // On Wayland, where images go through a renderer; destroyed before the window.
    std::unique_ptr<RendererImage> rendered;
    // A window that cannot be drawn on says so once, not at every frame.
    bool undrawableReported = false;
    // The last image presented. The window surface keeps what is blitted to it, so on X11 the
    // image is let go once shown; through a renderer it is kept to repaint exposed parts.
    std::vector<uint8> image;
    // The window surface holds the last image.
    bool shown = false;
    int32 width = 0;
    int32 height = 0;
    int32 stride = 0;
};

// An image handed over by a window thread and not yet shown.
struct PendingImage {
    std::vector<uint8> pixels;
    int32 width = 0;
    int32 height = 0;
    int32 stride = 0;
    bool queued = false;
};

class SdlDisplay : public DisplayServer {
public:
    // Starts the server thread, which opens the display; returns at once.
    void Start();
    // Closes the windows and ends SDL; later requests are dropped.
    void Stop();
    // Waits until SDL is ready; false when the server stopped first (a display that cannot be
    // opened ends the process instead).
    bool WaitUntilOpen();

    uint32 CreateWindow(BLooper* target, const NativeWindowSpec& request) override;
    void DestroyWindow(uint32 token) override;
    void SetTitle(uint32 token, const char* title) override;
    void SetFrame(uint32 token, BRect frame) override;
    void SetSizeLimits(uint32 token, bool resizable, BPoint minimum, BPoint maximum) override;
    void SetVisible(uint32 token, bool visible) override;
    void Minimize(uint32 token, bool minimize) override;
    void Activate(uint32 token) override;
    void SetCursor(uint32 token, std::shared_ptr<const CursorShape> cursor) override;
    void SetMouseGrab(uint32 token, bool grab) override;
    void Present(uint32 token, const uint8* pixels, int32 width, int32 height,
                 int32 stride) override;
    void UpdateSynced(uint32, int64) override {}
    void SetIcon(const uint8* rgba, int32 width, int32 height) override;
    void SetSelectionText(Selection selection, std::string text) override;
    std::string SelectionText(Selection selection) override;
    void Beep() override;
    uint32 Modifiers() override { return fEvents.Modifiers(); }
    BRect ScreenFrame() override;
    float Scale() override;
    void GetMouse(uint32 token, BPoint* where, uint32* buttons) override {
        fWindows.GetMouse(token, where, buttons);
    }

private:
    void Run();
    bool Initialise();
    // Server thread, once SDL is initialised: the factor the user's settings ask for.
    float ReadScale(float outputScale);
    // A length or position in units as SDL's coordinates.
    int SdlLength(float units) const { return ToPixels(units, fSdlScale); }
    // Queues work for the server thread; false once the server has stopped.
    bool Request(std::function<void()> work);
    // With fCondition held, once SDL is ready: wakes the server thread.
    void PostWake();
    void RunRequests();
    void Dispatch(const SDL_Event& event);
    bool CorrectPlacement(SdlWindow& native, int x, int y);
    void TrackMaximised(SdlWindow& native, const SDL_WindowEvent& event);
    void ResizeBy(SdlWindow& native, SDL_Point delta);
    // Server thread only: the window of a token, null when it is gone.
    SdlWindow* Find(uint32 token);
    void Blit(SdlWindow& window);
    void BlitToSurface(SdlWindow& window);
    void Repaint(SdlWindow& window);
    void ReportUndrawable(SdlWindow& window);
    void ShowImage(uint32 token);
    void ApplyIcon(SDL_Window* window);
    void ApplyCursor(SdlWindow& window);
    SDL_Cursor* CreateBitmapCursor(const CursorShape& shape) const;

    WindowTable fWindows;
    SdlEvents fEvents{fWindows};
    // The video drivers SDL may choose from, comma-separated.
    std::string fDrivers;
    // The X resources, being read beside SDL_Init when X11 is the first driver.
    std::future<std::string> fXResources;
    std::thread fThread;
    Uint32 fRequestEvent = 0;

    // Guards the members up to fStopped.
    WaitCondition fCondition;
    // SDL is initialised: from now on the server thread may be woken with fRequestEvent.
    bool fReady = false;
    std::deque<std::function<void()>> fRequests;
    bool fWakePosted = false;
    std::map<uint32, PendingImage> fPending;
    // The screens' frames in units, the main one first.
    std::vector<BRect> fScreens;
    // Pixels per unit, and SDL's coordinates per unit (SDL counts in pixels on X11, in points
    // of the output scale on Wayland).
    float fScale = 1;
    float fSdlScale = 1;
    bool fWayland = false;
    bool fStopped = false;

    // Server thread only.
    std::map<uint32, SdlWindow> fNative;
    std::map<Uint32, uint32> fTokens;
    std::vector<uint8> fIcon;
    int32 fIconSize = 0;
};

// There is no display to show windows on: one line says why, and the process ends at once.
[[noreturn]] void FailToOpen(const std::string& reason) {
    fprintf(stderr, "Cannot open the display%s\n", reason.c_str());
    // The other threads go on using the process's objects: end it without destroying them.
    fflush(nullptr);
    _exit(1);
}

// The drivers of the displays that the environment names: SDL would otherwise fall back to
// drivers that show nothing (offscreen, dummy) or take over the console (KMS). A driver that
// the user names in SDL_VIDEODRIVER is theirs to choose. Empty when there is none.
std::string DisplayDrivers() {
    const char* chosen = getenv("SDL_VIDEODRIVER");
    if (chosen != nullptr && chosen[0] != '\0')
        return chosen;
    std::string drivers;
    const char* x11 = getenv("DISPLAY");
    if (x11 != nullptr && x11[0] != '\0')
        drivers = "x11";
    const char* wayland = getenv("WAYLAND_DISPLAY");
    if (wayland != nullptr && wayland[0] != '\0')
        drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

// Closes the display connection before the process's other exit work, which might tear
// down what SDL's thread still uses.
void StopAtExit() {
    static_cast<SdlDisplay*>(DisplayServer::Default())->Stop();
}

// " (DISPLAY=:1)": the displays the environment names, for a message.
std::string NamedDisplays() {
    std::string names;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = getenv(variable);
        if (value != nullptr && value[0] != '\0')
            names += std::string(names.empty() ? " (" : ", ") + variable + "=" + value;
    }
    return names.empty() ? names : names + ")";
}

} // namespace

DisplayServer* StartSdlBackend() {
    auto* display = new SdlDisplay;
    display->Start();
    atexit(StopAtExit);
    // A start whose display fails must not take the single-launch socket from one that works.
    SetSingleLaunchGate([display] { return display->WaitUntilOpen(); });
    return display;
}

namespace {

// Starting and stopping.

void SdlDisplay::Start() {
    // Window titles in the user's character set need the locale; numbers keep the C form
    // that files and diagnostics are written in. Set before the server thread exists, as the
    // other threads go on while it starts (SDL_Init itself still switches the locale for a
    // moment: see ReadFontConfiguration in PangoText.cpp).
    setlocale(LC_ALL, "");
    setlocale(LC_NUMERIC, "C");
    fDrivers = DisplayDrivers();
    if (fDrivers.empty())
        FailToOpen(": neither DISPLAY nor WAYLAND_DISPLAY is set");
    if (fDrivers.find("x11") != std::string::npos)
        OfferComposeCache();
    // SDL tries the drivers in order: where X11 comes first, it connects to the X display
    // anyway, and the resources are read beside it instead of after it.
    if (fDrivers.rfind("x11", 0) == 0)
        fXResources = StartReadingXResources();
    fThread = std::thread([this] { Run(); });
}

bool SdlDisplay::WaitUntilOpen() {
    WaitLocker locker(fCondition);
    fCondition.WaitUntil([&] { return fReady || fStopped; });
    return fReady;
}

bool SdlDisplay::Initialise() {
    // Without these SDL would re-create the X window at the first present (changing its id
    // and taking long), quit when the last window closes, ignore a click that activates a
    // window, turn SIGINT into an event nobody reads, and keep the screen from blanking and
    // locking for as long as the program runs (by inhibiting the screen saver over D-Bus,
    // suspending X's, and reporting user activity every 30 s), which is for games and players.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, fDrivers.c_str());
    ReportErrorsOnGoneWindows();
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return false;
    fRequestEvent = SDL_RegisterEvents(1);
    if (fRequestEvent == static_cast<Uint32>(-1))
        return false;
    fWayland = OnWayland();
    const float outputScale = fWayland ? WaylandOutputScale() : 1;
    fScale = ReadScale(outputScale);
    fSdlScale = fScale / outputScale;
    fEvents.SetScale(fSdlScale);
    for (int display = 0; display < SDL_GetNumVideoDisplays(); display++) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(display, &bounds) == 0)
            fScreens.emplace_back(ToUnits(bounds.x, fSdlScale), ToUnits(bounds.y, fSdlScale),
                                  ToUnits(bounds.x + bounds.w, fSdlScale) - 1,
                                  ToUnits(bounds.y + bounds.h, fSdlScale) - 1);
    }
    SDL_StartTextInput();
    return true;
}

float SdlDisplay::ReadScale(float outputScale) {
    // Read beside SDL_Init where X11 was the first driver, else now; used only on X11.
    const bool started = fXResources.valid();
    std::string resources = started ? fXResources.get() : std::string();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || strcmp(driver, "x11") != 0)
        resources.clear();
    else if (!started)
        resources = ReadXResources();
    const std::string dpi = ResourceValue(resources.c_str(), "Xft.dpi");
    return ScaleFromSettings(getenv("GDK_SCALE"), dpi.c_str(), outputScale);
}

void SdlDisplay::Run() {
    if (!Initialise())
        FailToOpen(NamedDisplays() + ": " + SDL_GetError());
    {
        WaitLocker locker(fCondition);
        fReady = true;
        fCondition.Broadcast();
        // What was asked for while SDL started, a stop included, runs as later requests do.
        if (!fRequests.empty() || fStopped) {
            fWakePosted = true;
            PostWake();
        }
    }
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == fRequestEvent) {
            RunRequests();
            WaitLocker locker(fCondition);
            if (fStopped)
                break;
        } else {
            Dispatch(event);
        }
    }
    for (auto& [token, native] : fNative) {
        if (native.cursor != nullptr)
            SDL_FreeCursor(native.cursor);
        native.rendered.reset();
        SDL_DestroyWindow(native.window);
    }
    SDL_Quit();
}

void SdlDisplay::Stop() {
    {
        WaitLocker locker(fCondition);
        if (fStopped)
            return;
        fStopped = true;
        // Whoever waits for an answer of the server thread gets none now.
        fCondition.Broadcast();
        // Before SDL is ready the server thread finds fStopped set once it is.
        if (fReady)
            PostWake();
    }
    // The server thread itself ends the process when the display connection breaks.
    if (fThread.joinable() && fThread.get_id() != std::this_thread::get_id())
        fThread.join();
}

// Requests.

bool SdlDisplay::Request(std::function<void()> work) {
    WaitLocker locker(fCondition);
    if (fStopped)
        return false;
    fRequests.push_back(std::move(work));
    if (!fReady || fWakePosted)
        return true;
    fWakePosted = true;
    PostWake();
    return true;
}

void SdlDisplay::PostWake() {
    SDL_Event wake{};
    wake.type = fRequestEvent;
    SDL_PushEvent(&wake);
}

void SdlDisplay::RunRequests() {
    std::deque<std::function<void()>> requests;
    {
        WaitLocker locker(fCondition);
        requests.swap(fRequests);
        fWakePosted = false;
    }
    for (auto& request : requests)
        request();
}

SdlWindow* SdlDisplay::Find(uint32 token) {
    auto found = fNative.find(token);
    return found != fNative.end() ? &found->second : nullptr;
}

// Windows.

uint32 SdlDisplay::CreateWindow(BLooper* target, const NativeWindowSpec& request) {
    uint32 token = fWindows.Add(target, request.frame);
    Request([this, token, request = request]() mutable {
        if (request.decorated) {
            const BRect placed = PlaceOnScreens(request.frame, fScreens);
            if (placed != request.frame) {
                request.frame = placed;
                fWindows.SetFrame(token, placed);
                fWindows.Post(token, MovedMessage(placed.LeftTop()));
            }
        }
        Uint32 flags = SDL_WINDOW_HIDDEN;
        // On Wayland the window's buffer then has the output's pixels, not its points.
        if (fWayland)
            flags |= SDL_WINDOW_ALLOW_HIGHDPI;
        if (request.resizable)
            flags |= SDL_WINDOW_RESIZABLE;
        if (!request.decorated) {
            // A pop-up: no decoration, placed exactly, above the others, not in task lists.
            flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_ALWAYS_ON_TOP |
                     SDL_WINDOW_SKIP_TASKBAR;
        }
        const SDL_Point at{SdlLength(request.frame.left), SdlLength(request.frame.top)};
        int width = std::max(1, SdlLength(request.frame.Width()));
        int height = std::max(1, SdlLength(request.frame.Height()));
        SDL_Window* window =
            SDL_CreateWindow(request.title.String(), at.x, at.y, width, height, flags);
        if (window == nullptr) {
            fprintf(stderr, "Cannot create a window: %s\n", SDL_GetError());
            return;
        }
        SetWindowName(window, request.title.String());
        if (SdlWindow* owner = Find(request.owner))
            MakeDialogOf(window, owner->window);
        fNative[token].window = window;
        fNative[token].wanted = at;
        fNative[token].placementChecked = !request.decorated;
        if (fWayland)
            fNative[token].rendered = std::make_unique<RendererImage>();
        fTokens[SDL_GetWindowID(window)] = token;
        ApplyIcon(window);
    });
    return token;
}

void SdlDisplay::DestroyWindow(uint32 token) {
    fWindows.Remove(token);
    {
        WaitLocker locker(fCondition);
        fPending.erase(token);
    }
    Request([this, token] {
        SdlWindow* native = Find(token);
        if (native == nullptr)
            return;
        if (native->cursor != nullptr) {
            if (SDL_GetCursor() == native->cursor)
                SDL_SetCursor(SDL_GetDefaultCursor());
            SDL_FreeCursor(native->cursor);
        }
        // Without a window manager SDL gives each window it shows the keyboard focus, which
        // would go nowhere once that window has gone: it passes to the window that has the
        // grab now (the menu below a submenu that closes).
        if (SDL_GetKeyboardFocus() == native->window) {
            SdlWindow* grabber = Find(fWindows.Grabber());
            if (grabber != nullptr && grabber != native)
                SDL_SetWindowInputFocus(grabber->window);
        }
        fTokens.erase(SDL_GetWindowID(native->window));
        native->rendered.reset();
        SDL_DestroyWindow(native->window);
        fNative.erase(token);
    });
}

void SdlDisplay::SetTitle(uint32 token, const char* title) {
    Request([this, token, title = BString(title)] {
        if (SdlWindow* native = Find(token)) {
            SDL_SetWindowTitle(native->window, title.String());
            SetWindowName(native->window, title.String());
        }
    });
}

void SdlDisplay::SetFrame(uint32 token, BRect frame) {
    fWindows.SetFrame(token, frame);
    Request([this, token, frame] {
        SdlWindow* native = Find(token);
        if (native == nullptr)
            return;
        int x, y, width, height;
        native->wanted = {SdlLength(frame.left), SdlLength(frame.top)};
        SDL_GetWindowPosition(native->window, &x, &y);
        SDL_GetWindowSize(native->window, &width, &height);
        int newWidth = std::max(1, SdlLength(frame.Width()));
        int newHeight = std::max(1, SdlLength(frame.Height()));
        if ((SDL_GetWindowFlags(native->window) & SDL_WINDOW_MAXIMIZED) != 0) {
            // The window manager keeps the place and size; the window is told the size it
            // has, and a resize waits for the restore.
            native->heldResize.x += newWidth - width;
            native->heldResize.y += newHeight - height;
            fEvents.PostSize(token, width, height);
            return;
        }
        if (x != native->wanted.x || y != native->wanted.y)
            SDL_SetWindowPosition(native->window, native->wanted.x, native->wanted.y);
        if (width != newWidth || height != newHeight)
            SDL_SetWindowSize(native->window, newWidth, newHeight);
    });
}

void SdlDisplay::SetSizeLimits(uint32 token, bool resizable, BPoint minimum, BPoint maximum) {
    Request([this, token, resizable, minimum, maximum] {
        SdlWindow* native = Find(token);
        if (native == nullptr)
            return;
        SDL_SetWindowResizable(native->window, resizable ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowMinimumSize(native->window, std::max(1, SdlLength(minimum.x)),
                                 std::max(1, SdlLength(minimum.y)));
        SDL_SetWindowMaximumSize(native->window, std::max(1, SdlLength(maximum.x)),
                                 std::max(1, SdlLength(maximum.y)));
    });
}

void SdlDisplay::SetVisible(uint32 token, bool visible) {
    Request([this, token, visible] {
        if (SdlWindow* native = Find(token))
            (visible ? SDL_ShowWindow : SDL_HideWindow)(native->window);
    });
}

void SdlDisplay::Minimize(uint32 token, bool minimize) {
    Request([this, token, minimize] {
        if (SdlWindow* native = Find(token))
            (minimize ? SDL_MinimizeWindow : SDL_RestoreWindow)(native->window);
    });
}

void SdlDisplay::Activate(uint32 token) {
    Request([this, token] {
        if (SdlWindow* native = Find(token))
            SDL_RaiseWindow(native->window);
    });
}

void SdlDisplay::SetMouseGrab(uint32 token, bool grab) {
    // Capturing also brings the clicks outside every window, which close a menu. It lasts
    // while any window grabs: a submenu gives the grab back to its menu as it closes.
    const bool grabbed = fWindows.SetGrab(token, grab) != 0;
    Request([grabbed] { SDL_CaptureMouse(grabbed ? SDL_TRUE : SDL_FALSE); });
}

BRect SdlDisplay::ScreenFrame() {
    WaitLocker locker(fCondition);
    fCondition.WaitUntil([&] { return fReady; });
    return fScreens.empty() ? BRect() : fScreens.front();
}

float SdlDisplay::Scale() {
    WaitLocker locker(fCondition);
    fCondition.WaitUntil([&] { return fReady; });
    return fScale;
}

// Cursors. The cursor is the process's, not a window's: it is set again whenever the
// pointer enters or moves in a window.

void SdlDisplay::SetCursor(uint32 token, std::shared_ptr<const CursorShape> shape) {
    Request([this, token, shape = std::move(shape)] {
        SdlWindow* native = Find(token);
        if (native == nullptr)
            return;
        if (native->cursor != nullptr) {
            if (SDL_GetCursor() == native->cursor)
                SDL_SetCursor(SDL_GetDefaultCursor());
            SDL_FreeCursor(native->cursor);
            native->cursor = nullptr;
        }
        native->shape = shape;
        if (shape == nullptr || shape->system == SystemCursor::Arrow)
            native->cursor = nullptr;
        else if (shape->system == SystemCursor::IBeam)
            native->cursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM);
        else
            native->cursor = CreateBitmapCursor(*shape);
        if (SDL_GetMouseFocus() == native->window)
            ApplyCursor(*native);
    });
}

// At a whole scale of 2 or more the cursor grows with everything else; between whole
// factors it keeps the smaller size, as one-bit pixels cannot be split.
SDL_Cursor* SdlDisplay::CreateBitmapCursor(const CursorShape& shape) const {
    constexpr int32 kSize = 16;
    const int32 factor = std::max(1, static_cast<int32>(fScale));
    const std::vector<uint8> data = ScaleBitmap(shape.data, kSize, factor);
    const std::vector<uint8> mask = ScaleBitmap(shape.mask, kSize, factor);
    return SDL_CreateCursor(data.data(), mask.data(), kSize * factor, kSize * factor,
                            shape.hotX * factor, shape.hotY * factor);
}

void SdlDisplay::ApplyCursor(SdlWindow& native) {
    SDL_Cursor* cursor = native.cursor != nullptr ? native.cursor : SDL_GetDefaultCursor();
    if (SDL_GetCursor() != cursor)
        SDL_SetCursor(cursor);
}

// Icons.

void SdlDisplay::SetIcon(const uint8* rgba, int32 width, int32 height) {
    std::vector<uint8> icon(rgba, rgba + static_cast<size_t>(width) * height * 4);
    Request([this, icon = std::move(icon), width] {
        fIcon = icon;
        fIconSize = width;
        for (auto& [token, native] : fNative)
            ApplyIcon(native.window);
    });
}

void SdlDisplay::ApplyIcon(SDL_Window* window) {
    if (fIcon.empty())
        return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        fIcon.data(), fIconSize, static_cast<int>(fIcon.size() / 4 / fIconSize), 32, fIconSize * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr)
        return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// The clipboard and the primary selection. SDL serves other clients' requests for them
// from the server thread's event loop, and reading another client's selection waits there
// for its answer (a second at most).

void SdlDisplay::SetSelectionText(Selection selection, std::string text) {
    Request([selection, text = std::move(text)] {
        if (selection == Selection::Primary)
            SDL_SetPrimarySelectionText(text.c_str());
        else
            SDL_SetClipboardText(text.c_str());
    });
}

std::string SdlDisplay::SelectionText(Selection selection) {
    struct Answer {
        bool given = false;
        std::string text;
    };
    auto answer = std::make_shared<Answer>();
    const bool asked = Request([this, selection, answer] {
        char* text = selection == Selection::Primary ? SDL_GetPrimarySelectionText()
                                                     : SDL_GetClipboardText();
        WaitLocker locker(fCondition);
        answer->text = text != nullptr ? text : "";
        answer->given = true;
        fCondition.Broadcast();
        SDL_free(text);
    });
    WaitLocker locker(fCondition);
    fCondition.WaitUntil([&] { return !asked || answer->given || fStopped; });
    return answer->text;
}

// Presenting.

void SdlDisplay::Present(uint32 token, const uint8* pixels, int32 width, int32 height,
                         int32 stride) {
    bool queue;
    {
        WaitLocker locker(fCondition);
        PendingImage& pending = fPending[token];
        pending.pixels.assign(pixels, pixels + static_cast<size_t>(stride) * height);
        pending.width = width;
        pending.height = height;
        pending.stride = stride;
        // A window that presents faster than the screen is shown only its latest image.
        queue = !pending.queued;
        pending.queued = true;
    }
    if (queue)
        Request([this, token] { ShowImage(token); });
}

void SdlDisplay::ShowImage(uint32 token) {
    SdlWindow* native = Find(token);
    {
        WaitLocker locker(fCondition);
        auto pending = fPending.find(token);
        if (pending == fPending.end())
            return;
        pending->second.queued = false;
        if (native == nullptr)
            return;
        native->image.swap(pending->second.pixels);
        native->width = pending->second.width;
        native->height = pending->second.height;
        native->stride = pending->second.stride;
        if (native->rendered == nullptr)
            std::vector<uint8>().swap(pending->second.pixels);
    }
    Blit(*native);
    if (native->rendered == nullptr)
        std::vector<uint8>().swap(native->image);
}

void SdlDisplay::Blit(SdlWindow& native) {
    if (native.image.empty())
        return;
    if (native.rendered == nullptr)
        BlitToSurface(native);
    else if (!native.rendered->Show(native.window, native.image.data(), native.width, native.height,
                                    native.stride))
        ReportUndrawable(native);
}

void SdlDisplay::ReportUndrawable(SdlWindow& native) {
    if (native.undrawableReported)
        return;
    native.undrawableReported = true;
    fprintf(stderr, "Cannot draw a window on the display: %s\n", SDL_GetError());
}

// The window surface's format is the screen's (it may be 16-bit): blitting converts.
void SdlDisplay::BlitToSurface(SdlWindow& native) {
    SDL_Surface* target = SDL_GetWindowSurface(native.window);
    if (target == nullptr) {
        ReportUndrawable(native);
        return;
    }
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(native.image.data(), native.width, native.height, 32,
                                           native.stride, SDL_PIXELFORMAT_ARGB8888);
    if (source == nullptr)
        return;
    // The image is premultiplied and opaque: copy it as it is.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    // A window of an odd number of pixels at a scale above 1 is a fraction of a unit wider
    // than the image drawn for it: the image is stretched by that pixel rather than leaving
    // a stripe.
    const int slack = static_cast<int>(std::ceil(fScale));
    const bool rounded = (target->w != native.width || target->h != native.height) &&
                         std::abs(target->w - native.width) <= slack &&
                         std::abs(target->h - native.height) <= slack;
    if (rounded)
        SDL_BlitScaled(source, nullptr, target, nullptr);
    else
        SDL_BlitSurface(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(native.window);
    native.shown = true;
}

// An exposed window shows its last image again. A window surface made anew for a new size
// holds nothing yet: the window presents an image of that size next.
void SdlDisplay::Repaint(SdlWindow& native) {
    if (native.rendered != nullptr)
        Blit(native);
    else if (native.shown)
        SDL_UpdateWindowSurface(native.window);
}

// Events.

void SdlDisplay::Dispatch(const SDL_Event& event) {
    Uint32 windowId = 0;
    switch (event.type) {
    case SDL_WINDOWEVENT:
        windowId = event.window.windowID;
        break;
    case SDL_MOUSEMOTION:
        windowId = event.motion.windowID;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        windowId = event.button.windowID;
        break;
    case SDL_MOUSEWHEEL:
        windowId = event.wheel.windowID;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        windowId = event.key.windowID;
        break;
    case SDL_TEXTINPUT:
        windowId = event.text.windowID;
        break;
    default:
        return;
    }
    auto found = fTokens.find(windowId);
    if (found == fTokens.end())
        return;
    uint32 token = found->second;
    SdlWindow& native = fNative[token];
    if (event.type == SDL_MOUSEMOTION ||
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_ENTER))
        ApplyCursor(native);
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
        Repaint(native);
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_MOVED &&
        CorrectPlacement(native, event.window.data1, event.window.data2))
        return;
    fEvents.Post(event, token);
    if (event.type == SDL_WINDOWEVENT)
        TrackMaximised(native, event.window);
}

// A window restored from maximised gets the size changes it asked for while maximised,
// applied to the size the window manager restores. The restore may be reported before or
// after the new size.
void SdlDisplay::TrackMaximised(SdlWindow& native, const SDL_WindowEvent& event) {
    int width = 0, height = 0;
    SDL_GetWindowSize(native.window, &width, &height);
    const bool maximised = (SDL_GetWindowFlags(native.window) & SDL_WINDOW_MAXIMIZED) != 0;
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (maximised) {
            native.maximisedSize = {width, height};
        } else if (native.resizeOnRestore) {
            native.resizeOnRestore = false;
            ResizeBy(native, native.heldResize);
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
        if (native.heldResize.x == 0 && native.heldResize.y == 0)
            break;
        if (width != native.maximisedSize.x || height != native.maximisedSize.y)
            ResizeBy(native, native.heldResize);
        else
            native.resizeOnRestore = true;
        break;
    }
}

void SdlDisplay::ResizeBy(SdlWindow& native, SDL_Point delta) {
    native.heldResize = {0, 0};
    int width = 0, height = 0;
    SDL_GetWindowSize(native.window, &width, &height);
    SDL_SetWindowSize(native.window, std::max(1, width + delta.x), std::max(1, height + delta.y));
}

// A window manager that puts a new window's frame, not its content, where the window asked
// moves the content by the decoration; the window is moved back once, so that a frame stored
// at exit opens at the same place next time. True when the move was such a shift.
bool SdlDisplay::CorrectPlacement(SdlWindow& native, int x, int y) {
    if (native.placementChecked)
        return false;
    native.placementChecked = true;
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(native.window, &top, &left, &bottom, &right);
    if ((top == 0 && left == 0) || x - native.wanted.x != left || y - native.wanted.y != top)
        return false;
    SDL_SetWindowPosition(native.window, native.wanted.x, native.wanted.y);
    return true;
}

void SdlDisplay::Beep() {
    Request([this] { RingBell(fNative.empty() ? nullptr : fNative.begin()->second.window); });
}

} // namespace
} // namespace BPrivate
