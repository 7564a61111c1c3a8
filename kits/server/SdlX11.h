// What the sdl backend does on X11 beyond SDL: the bell, which SDL does not offer, the
// window name that tools read, and errors about windows that have gone. Its source is the only one
// that sees the X11 headers (whose macros clash with ordinary names); the X library is the one SDL
// has loaded.
#pragma once

#include <future>
#include <string>

struct SDL_Window;

namespace BPrivate {

// Makes an X error about a window that has already gone (BadWindow) a line on standard error,
// the first time, instead of the end of the process; every other error keeps Xlib's handling,
// and a lost display connection stays fatal. SDL wakes the server thread's event wait from
// other threads by sending an event to its newest window over a second connection, and that
// window (a menu, an alert) may have been destroyed over the first by the time the X server
// handles the send. Before SDL_Init, so that SDL's own handler passes errors on to this one
// and SDL puts this one back when it closes its connections; once per process.
void ReportErrorsOnGoneWindows();

// Rings the display's bell through the window's X11 connection, or the terminal's bell when
// there is none (window may be null). Server thread only.
void RingBell(SDL_Window* window);

// SDL writes WM_NAME in the locale's encoding, with a type that other clients (xdotool
// search, older window managers) cannot read in a UTF-8 locale; this writes it as
// UTF8_STRING, as _NET_WM_NAME is. Server thread only; nothing without X11.
void SetWindowName(SDL_Window* window, const char* title);

// Makes dialog a dialog of owner: the window manager keeps it above owner and decorates it
// as a dialog (WM_TRANSIENT_FOR, _NET_WM_WINDOW_TYPE_DIALOG). Before dialog is shown; server
// thread only.
void MakeDialogOf(SDL_Window* dialog, SDL_Window* owner);

// The X resource database of the display (the root window's RESOURCE_MANAGER, where the
// desktop sets Xft.dpi), read over a connection of its own; empty without an X display.
std::string ReadXResources();

// ReadXResources on a thread of its own, beside SDL_Init: opening a connection takes about a
// millisecond. Before SDL_Init and before any other X call of the process, as it makes Xlib
// safe for threads; an invalid future when SDL has not loaded the X library.
std::future<std::string> StartReadingXResources();

} // namespace BPrivate
