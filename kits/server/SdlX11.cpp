#include "SdlX11.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <future>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>

namespace BPrivate {

namespace {

// The X library that SDL has loaded, null when SDL runs without X11.
void* LoadedXLibrary() {
    return dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
}

// The X connection and window of an SDL window, and the X library SDL has loaded.
struct X11Window {
    Display* display = nullptr;
    Window window = 0;
    void* library = nullptr;

    explicit X11Window(SDL_Window* sdlWindow) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (sdlWindow == nullptr || !SDL_GetWindowWMInfo(sdlWindow, &info) ||
            info.subsystem != SDL_SYSWM_X11)
            return;
        library = LoadedXLibrary();
        display = info.info.x11.display;
        window = info.info.x11.window;
    }
    ~X11Window() {
        if (library != nullptr)
            dlclose(library);
    }
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    template <typename Function> Function* Find(const char* name) const {
        return library != nullptr ? reinterpret_cast<Function*>(dlsym(library, name)) : nullptr;
    }
};

// Xlib has one error handler for the whole process, and these belong to it.
XErrorHandler gXlibErrorHandler = nullptr;
std::atomic<bool> gGoneWindowReported{false};

int HandleXError(Display* display, XErrorEvent* error) {
    if (error->error_code != BadWindow)
        return gXlibErrorHandler(display, error);
    if (!gGoneWindowReported.exchange(true))
        fprintf(stderr,
                "X error ignored: window 0x%lx had already gone (BadWindow, request %d); "
                "later ones are not reported\n",
                error->resourceid, error->request_code);
    return 0;
}

void RingTerminalBell() {
    int terminal = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0)
        return;
    if (write(terminal, "\a", 1) < 0) {
        // Nobody to tell: the bell is a courtesy.
    }
    close(terminal);
}

} // namespace

void ReportErrorsOnGoneWindows() {
    // SDL has not loaded the X library yet; this loads the same one (the program's drawing
    // libraries have it already) and keeps it, as its handler stays installed.
    void* library = dlopen("libX11.so.6", RTLD_LAZY);
    if (library == nullptr)
        return;
    auto setHandler =
        reinterpret_cast<XErrorHandler (*)(XErrorHandler)>(dlsym(library, "XSetErrorHandler"));
    if (setHandler != nullptr)
        gXlibErrorHandler = setHandler(HandleXError);
}

void RingBell(SDL_Window* window) {
    X11Window x11(window);
    auto bell = x11.Find<int(Display*, int)>("XBell");
    auto flush = x11.Find<int(Display*)>("XFlush");
    if (bell == nullptr || flush == nullptr) {
        RingTerminalBell();
        return;
    }
    bell(x11.display, 0);
    flush(x11.display);
}

void SetWindowName(SDL_Window* window, const char* title) {
    X11Window x11(window);
    auto internAtom = x11.Find<Atom(Display*, const char*, Bool)>("XInternAtom");
    auto changeProperty =
        x11.Find<int(Display*, Window, Atom, Atom, int, int, const unsigned char*, int)>(
            "XChangeProperty");
    auto flush = x11.Find<int(Display*)>("XFlush");
    if (internAtom == nullptr || changeProperty == nullptr || flush == nullptr)
        return;
    changeProperty(x11.display, x11.window, internAtom(x11.display, "WM_NAME", False),
                   internAtom(x11.display, "UTF8_STRING", False), 8, PropModeReplace,
                   reinterpret_cast<const unsigned char*>(title), static_cast<int>(strlen(title)));
    flush(x11.display);
}

void MakeDialogOf(SDL_Window* dialog, SDL_Window* owner) {
    SDL_SetWindowModalFor(dialog, owner);
    X11Window x11(dialog);
    auto internAtom = x11.Find<Atom(Display*, const char*, Bool)>("XInternAtom");
    auto changeProperty =
        x11.Find<int(Display*, Window, Atom, Atom, int, int, const unsigned char*, int)>(
            "XChangeProperty");
    if (internAtom == nullptr || changeProperty == nullptr)
        return;
    const Atom type = internAtom(x11.display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    changeProperty(x11.display, x11.window, internAtom(x11.display, "_NET_WM_WINDOW_TYPE", False),
                   XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&type), 1);
}

std::string ReadXResources() {
    void* library = LoadedXLibrary();
    if (library == nullptr)
        return {};
    auto open = reinterpret_cast<Display* (*)(const char*)>(dlsym(library, "XOpenDisplay"));
    auto resources =
        reinterpret_cast<char* (*)(Display*)>(dlsym(library, "XResourceManagerString"));
    auto close = reinterpret_cast<int (*)(Display*)>(dlsym(library, "XCloseDisplay"));
    std::string text;
    // SDL's own connection is not reachable before a window exists: a connection of its own
    // reads the property as the display was opened.
    Display* display =
        open != nullptr && resources != nullptr && close != nullptr ? open(nullptr) : nullptr;
    if (display != nullptr) {
        if (const char* database = resources(display))
            text = database;
        close(display);
    }
    dlclose(library);
    return text;
}

std::future<std::string> StartReadingXResources() {
    void* library = LoadedXLibrary();
    if (library == nullptr)
        return {};
    // Xlib is safe for connections in several threads only once XInitThreads has run, before
    // any other Xlib call; SDL calls it too as it opens its own connection, which it then
    // leaves as it is.
    auto initThreads = reinterpret_cast<int (*)()>(dlsym(library, "XInitThreads"));
    const bool threadSafe = initThreads != nullptr && initThreads() != 0;
    dlclose(library);
    // Without threads the resources are read when asked for, as before SDL's connection.
    return std::async(threadSafe ? std::launch::async | std::launch::deferred
                                 : std::launch::deferred,
                      ReadXResources);
}

} // namespace BPrivate
