// windowclock: the clock of peers.sh, on the X server the figures are taken on.
//
//   windowclock launch <title> <program> [arguments...]
//       Starts the program and waits for its first top-level window whose name contains
//       title to be mapped. Prints "<milliseconds> <pid> <window>" and leaves the program
//       running.
//   windowclock lookup <window> <x> <y> <width> <height> <sx> <sy> <swidth> <sheight>
//       Presses Return (XTest) in the window, which has the focus, and watches the screen:
//       the first area (window coordinates) until it shows text (mostly white with some dark
//       pixels), the second until it has not changed for 300 ms. Prints "<ms to a title
//       naming 'n of m'> <ms to the text on screen> <ms to the last change>", all from the
//       moment the key press reaches the window (-1 for a title that never came).
//
// Built by peers.sh with g++, -lX11 and -lXtst; not part of the project's build.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTimeout = std::chrono::seconds(20);
// The screen counts as settled once it has not changed for this long (milliseconds).
constexpr double kSettledAfter = 300;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string WindowName(Display* display, Window window) {
    XTextProperty property;
    std::string name;
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    if (XGetTextProperty(display, window, &property, netName) == 0 || property.value == nullptr)
        XGetWMName(display, window, &property);
    if (property.value != nullptr) {
        name = reinterpret_cast<const char*>(property.value);
        XFree(property.value);
    }
    return name;
}

pid_t Spawn(char** arguments) {
    const pid_t pid = fork();
    if (pid == 0) {
        // The program's chatter must not mix with the figures on standard output.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execvp(arguments[0], arguments);
        _exit(127);
    }
    return pid;
}

int Launch(Display* display, const char* title, char** program) {
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const Clock::time_point start = Clock::now();
    const pid_t pid = Spawn(program);
    const Clock::time_point deadline = start + kTimeout;
    while (Clock::now() < deadline) {
        if (XPending(display) == 0) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                fprintf(stderr, "%s ended before it showed a window\n", program[0]);
                return 1;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        Window window = 0;
        if (event.type == MapNotify) {
            window = event.xmap.window;
            // Named later than mapped: look again when its name changes.
            XSelectInput(display, window, PropertyChangeMask);
        } else if (event.type == PropertyNotify) {
            window = event.xproperty.window;
        }
        if (window != 0 && WindowName(display, window).find(title) != std::string::npos) {
            printf("%.1f %d %lu\n", MillisecondsSince(start), static_cast<int>(pid), window);
            return 0;
        }
    }
    fprintf(stderr, "no window named %s within %lld s\n", title,
            static_cast<long long>(kTimeout.count()));
    return 1;
}

// The pixels of a screen area (root coordinates); empty when it cannot be read.
std::vector<unsigned long> Pixels(Display* display, int x, int y, int width, int height) {
    std::vector<unsigned long> pixels;
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), x, y, width, height, AllPlanes, ZPixmap);
    if (image == nullptr)
        return pixels;
    pixels.reserve(size_t(width) * height);
    for (int row = 0; row < height; row++) {
        for (int column = 0; column < width; column++)
            pixels.push_back(XGetPixel(image, column, row));
    }
    XDestroyImage(image);
    return pixels;
}

// Mostly a view's white, and enough dark pixels to be a line of text.
bool ShowsText(const std::vector<unsigned long>& pixels) {
    size_t white = 0;
    size_t dark = 0;
    for (unsigned long pixel : pixels) {
        const int grey =
            static_cast<int>(((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff)) / 3;
        white += grey > 240;
        dark += grey < 100;
    }
    return white * 2 > pixels.size() && dark >= 10;
}

struct Area {
    int x, y, width, height;
};

// The area, given in the window's coordinates, on the screen, clipped to it.
Area OnScreen(Display* display, Window window, Area area) {
    int left = 0;
    int top = 0;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), area.x, area.y, &left, &top,
                          &child);
    const int right = std::min(left + area.width, DisplayWidth(display, DefaultScreen(display)));
    const int bottom = std::min(top + area.height, DisplayHeight(display, DefaultScreen(display)));
    left = std::max(left, 0);
    top = std::max(top, 0);
    return {left, top, std::max(right - left, 1), std::max(bottom - top, 1)};
}

int Lookup(Display* display, Window window, Area textArea, Area settleArea) {
    const Area text = OnScreen(display, window, textArea);
    const Area settle = OnScreen(display, window, settleArea);
    XSelectInput(display, window, PropertyChangeMask);
    XSync(display, False);
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Clock::time_point deadline = Clock::now() + kTimeout;
    double title = -1;
    double shown = -1;
    XEvent event;
    // The key goes in through XTest, so that its moment is known here: a toolkit may take the
    // keyboard on a window of its own where no other client sees the press.
    const KeyCode enter = XKeysymToKeycode(display, XK_Return);
    XTestFakeKeyEvent(display, enter, True, 0);
    XTestFakeKeyEvent(display, enter, False, 0);
    XFlush(display);
    const Clock::time_point pressed = Clock::now();
    // Until the text shows, then until the whole area has not changed for a while.
    std::vector<unsigned long> last =
        Pixels(display, settle.x, settle.y, settle.width, settle.height);
    double changed = 0;
    while (Clock::now() < deadline) {
        while (XPending(display) != 0) {
            XNextEvent(display, &event);
            const bool named =
                event.type == PropertyNotify &&
                (event.xproperty.atom == XA_WM_NAME || event.xproperty.atom == netName) &&
                WindowName(display, window).find(" of ") != std::string::npos;
            if (named && title < 0)
                title = MillisecondsSince(pressed);
        }
        const double now = MillisecondsSince(pressed);
        if (shown < 0 && ShowsText(Pixels(display, text.x, text.y, text.width, text.height)))
            shown = now;
        std::vector<unsigned long> pixels =
            Pixels(display, settle.x, settle.y, settle.width, settle.height);
        if (pixels != last) {
            changed = now;
            last = std::move(pixels);
        }
        if (shown >= 0 && now - changed > kSettledAfter && now - shown > kSettledAfter) {
            printf("%.1f %.1f %.1f\n", title, shown, std::max(changed, shown));
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    fprintf(stderr, "no text on screen\n");
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    if (argc >= 4 && strcmp(argv[1], "launch") == 0)
        return Launch(display, argv[2], argv + 3);
    if (argc == 11 && strcmp(argv[1], "lookup") == 0) {
        int value[8];
        for (int i = 0; i < 8; i++)
            value[i] = atoi(argv[3 + i]);
        return Lookup(display, std::strtoul(argv[2], nullptr, 0),
                      {value[0], value[1], value[2], value[3]},
                      {value[4], value[5], value[6], value[7]});
    }
    fprintf(stderr, "usage: windowclock launch <title> <program> [arguments...]\n"
                    "       windowclock lookup <window> <x> <y> <width> <height> <settle x> "
                    "<settle y> <settle width> <settle height>\n");
    return 2;
}
