#!/usr/bin/env bash
# Exit figures, taken on one private Xvfb with openbox in one run: the time from the settings
# file being written (its rename into place) to the process's end, when the main window is
# closed idle, with a definition shown, and with a display shutdown made 1.5 s slower (a
# preloaded SDL_Quit that waits, as one waiting on a late D-Bus or input method answer would).
# Usage: bench/figures/exit.sh [build folder] [runs] [earlier build folder]; an earlier build,
# say one without the change being measured, is measured in the same run.
set -euo pipefail

top="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$top/build}"
runs="${2:-5}"
programs=("$build/verbarium")
[ -n "${3:-}" ] && programs+=("$3/verbarium")
for program in "${programs[@]}"; do
    [ -x "$program" ] || { echo "$program is missing: build the target verbarium" >&2; exit 1; }
done
for tool in Xvfb openbox xdotool strace gcc; do
    command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done

work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

gcc -O2 -shared -fPIC -o "$work/slowquit.so" "$top/bench/figures/SlowDisplayQuit.c" -ldl
cat >"$work/close.c" <<'C'
#include <X11/Xlib.h>
#include <stdlib.h>
// Sends WM_DELETE_WINDOW, as the close box does.
int main(int argc, char** argv) {
    Display* display = XOpenDisplay(NULL);
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = strtoul(argv[1], 0, 0);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XCloseDisplay(display);
    return 0;
}
C
gcc -O2 -o "$work/close" "$work/close.c" -lX11

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

# One run: milliseconds from the settings file's rename to the process's end.
measure() {
    local program="$1" word="$2" preload="$3"
    export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/home/run"
    rm -rf "$HOME"
    mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
    cp "$top/data/Verbarium" "$top/data/Verbarium.xml" "$XDG_CONFIG_HOME/"
    env ${preload:+LD_PRELOAD=$preload} strace -f -ttt -e trace=rename,exit_group \
        -o "$work/trace" "$program" >/dev/null 2>&1 &
    local traced=$! window=""
    for _ in $(seq 200); do
        window="$(xdotool search --name '^Verbarium$' 2>/dev/null | head -1)" && [ -n "$window" ] && break
        sleep 0.05
    done
    sleep 0.3
    if [ -n "$word" ]; then
        xdotool windowfocus --sync "$window" type "$word"
        xdotool key Return
        sleep 1
    fi
    "$work/close" "$window"
    wait "$traced" || true
    awk '/rename\(/ && !/unfinished/ { written = $2 } /exit_group/ { ended = $2 }
         END { printf "%.0f\n", (ended - written) * 1000 }' "$work/trace"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for program in "${programs[@]}"; do
    echo "$program"
    for case in idle definition slow; do
        word="" preload=""
        [ "$case" = definition ] && word=lexicon
        [ "$case" = slow ] && preload="$work/slowquit.so"
        times="$(for _ in $(seq "$runs"); do measure "$program" "$word" "$preload"; done)"
        printf '  %-10s median %5s ms, max %5s ms (settings written to exit, %s runs)\n' "$case" \
            "$(echo "$times" | median)" "$(echo "$times" | sort -n | tail -1)" "$runs"
    done
done
