// windowclock: the clock of startup.sh, on the X server the figures are taken on.
//
//   windowclock launch <title> <program> [arguments...]
//       Starts the program and waits for its first top-level window whose name contains
//       title to be mapped. Prints "<milliseconds> <pid> <window>" and leaves the program
//       running.
//   windowclock lookup <window> <x> <y> <width> <height>
//       Presses Return (xdotool) in the window, which has the focus, and waits until the
//       screen area (root coordinates) shows text: mostly white with some dark pixels.
//       Prints "<ms to the title change> <ms to the text on screen>", both from the moment
//       the key press reaches the window.
//
// Built by startup.sh with g++ and -lX11; not part of the project's build.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTimeout = std::chrono::seconds(20);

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

// Waits for the next event up to the deadline; false when none came.
bool NextEvent(Display* display, XEvent* event, Clock::time_point deadline) {
    while (XPending(display) == 0) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    XNextEvent(display, event);
    return true;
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

// Mostly the view's white, and enough dark pixels to be a line of text.
bool ShowsText(Display* display, int x, int y, int width, int height) {
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), x, y, width, height, AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    int white = 0;
    int dark = 0;
    for (int row = 0; row < height; row++) {
        for (int column = 0; column < width; column++) {
            const unsigned long pixel = XGetPixel(image, column, row);
            const int grey =
                static_cast<int>(((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff)) /
                3;
            white += grey > 240;
            dark += grey < 100;
        }
    }
    XDestroyImage(image);
    return white * 2 > width * height && dark >= 10;
}

int Lookup(Display* display, Window window, int x, int y, int width, int height) {
    XSelectInput(display, window, KeyPressMask | PropertyChangeMask);
    XSync(display, False);
    char* press[] = {const_cast<char*>("xdotool"), const_cast<char*>("key"),
                     const_cast<char*>("Return"), nullptr};
    const pid_t xdotool = Spawn(press);
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Clock::time_point deadline = Clock::now() + kTimeout;
    Clock::time_point pressed;
    bool keyed = false;
    double title = -1;
    XEvent event;
    while (!keyed && NextEvent(display, &event, deadline)) {
        keyed = event.type == KeyPress;
        pressed = Clock::now();
    }
    waitpid(xdotool, nullptr, 0);
    while (keyed && Clock::now() < deadline) {
        while (XPending(display) != 0) {
            XNextEvent(display, &event);
            const bool named =
                event.type == PropertyNotify &&
                (event.xproperty.atom == XA_WM_NAME || event.xproperty.atom == netName) &&
                WindowName(display, window).find(" of ") != std::string::npos;
            if (named && title < 0)
                title = MillisecondsSince(pressed);
        }
        if (ShowsText(display, x, y, width, height)) {
            printf("%.1f %.1f\n", title, MillisecondsSince(pressed));
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    fprintf(stderr, keyed ? "no text on screen\n" : "the key press never came\n");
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
    if (argc == 7 && strcmp(argv[1], "lookup") == 0)
        return Lookup(display, std::strtoul(argv[2], nullptr, 0), atoi(argv[3]), atoi(argv[4]),
                      atoi(argv[5]), atoi(argv[6]));
    fprintf(stderr, "usage: windowclock launch <title> <program> [arguments...]\n"
                    "       windowclock lookup <window> <x> <y> <width> <height>\n");
    return 2;
}
