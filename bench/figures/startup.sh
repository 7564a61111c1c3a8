#!/usr/bin/env bash
# Start-up figures, taken on one private Xvfb in one run:
#  - the time from starting a program to its main window being mapped, and its resident
#    memory (VmRSS) once idle, for Verbarium, GoldenDict and GNOME Dictionary;
#  - for Verbarium, the time from Return to the definition on screen (and to the title
#    "Verbarium: 1 of n"), looking up "house" at a private dictd serving Debian's WordNet.
# GoldenDict and GNOME Dictionary are installed for the measurement only (they are not
# dependencies of the project). Usage: bench/figures/startup.sh [build folder] [runs]
# [earlier build folder]; an earlier build, say one without the change being measured, is
# measured in the same run, so that the two figures are comparable.
set -euo pipefail

top="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$top/build}"
runs="${2:-5}"
program="$build/verbarium"
earlier="${3:+$3/verbarium}"
for file in "$program" $earlier; do
    [ -x "$file" ] || { echo "$file is missing: build the target verbarium" >&2; exit 1; }
done

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
missing=()
for package in goldendict gnome-dictionary dictd xvfb xdotool dbus; do
    dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if [ "${#missing[@]}" -gt 0 ]; then
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
        "${missing[@]}"
fi
[ -r /usr/share/dictd/wn.index ] || as_root env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y dict-wn

work="$(mktemp -d)"
chmod 755 "$work"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

g++ -std=c++20 -O2 -o "$work/windowclock" "$top/bench/figures/WindowClock.cpp" -lX11
clock="$work/windowclock"

# A black root, so that the lookup's text test never mistakes the background for text.
Xvfb -displayfd 3 -screen 0 1024x768x24 -br -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
dbus-daemon --session --fork --print-address=4 --print-pid=5 4>"$work/bus" 5>"$work/bus.pid"
pids+=("$(cat "$work/bus.pid")")
DBUS_SESSION_BUS_ADDRESS="$(cat "$work/bus")"
export DBUS_SESSION_BUS_ADDRESS

port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
cat >"$work/dictd.conf" <<EOF
global {
  listen_to 127.0.0.1
  port $port
}
database wn {
  data "/usr/share/dictd/wn.dict.dz"
  index "/usr/share/dictd/wn.index"
}
EOF
touch "$work/dictd.log" && chmod 666 "$work/dictd.log"
chmod 644 "$work/dictd.conf"
/usr/sbin/dictd -c "$work/dictd.conf" -p "$port" --listen-to 127.0.0.1 -d nodetach \
    -L "$work/dictd.log" --pid-file "$work/dictd.pid" >/dev/null 2>&1 &
pids+=($!)

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
cp "$top/data/Verbarium" "$XDG_CONFIG_HOME/Verbarium"
cat >"$XDG_CONFIG_HOME/Verbarium.xml" <<EOF
<LIBRARY>
  <SOURCE>
    <NAME>WordNet</NAME>
    <TYPE>remote</TYPE>
    <LOCATION>127.0.0.1</LOCATION>
    <PORT>$port</PORT>
    <HTTP>no</HTTP>
  </SOURCE>
  <DATA>
    <OPEN>DEFINE wn "\$word"\r\nQUIT\r\n</OPEN>
    <CLOSE></CLOSE>
  </DATA>
  <LIST>
    <LIST START>150 </LIST START>
    <LIST END>\n250 </LIST END>
  </LIST>
  <ITEM>
    <ITEM START>151 </ITEM START>
    <ITEM END>\r\n.\r</ITEM END>
    <REFERENCE START></REFERENCE START>
    <REFERENCE END></REFERENCE END>
    <LINK START></LINK START>
    <LINK END></LINK END>
  </ITEM>
  <NO RESULTS>552 </NO RESULTS>
</LIBRARY>
EOF
for _ in $(seq 100); do
    python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break
    sleep 0.05
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
stop() {
    kill "$1" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.02; done
    kill -9 "$1" 2>/dev/null || true
}

# measure <label> <title> <command...>: one warm-up start, then $runs measured ones.
measure() {
    local label="$1" title="$2"
    shift 2
    : >"$work/start" && : >"$work/rss" && : >"$work/title" && : >"$work/text"
    for run in $(seq 0 "$runs"); do
        read -r ms pid window < <("$clock" launch "$title" "$@")
        sleep 2
        rss="$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status")"
        if [ "$run" -gt 0 ]; then
            echo "$ms" >>"$work/start"
            echo "$rss" >>"$work/rss"
        fi
        if [[ "$label" == Verbarium* ]]; then
            xdotool windowfocus --sync "$window" type --delay 0 house
            # The first line of the result view: (2, 110) to (302, 124) in the window at its
            # stored place, (235, 327).
            read -r title_ms text_ms < <("$clock" lookup "$window" 237 437 300 14)
            if [ "$run" -gt 0 ]; then
                echo "$title_ms" >>"$work/title"
                echo "$text_ms" >>"$work/text"
            fi
        fi
        stop "$pid"
    done
    printf '%-18s start %7.1f ms (min %.1f, max %.1f)   idle RSS %6.1f MB\n' "$label" \
        "$(median <"$work/start")" "$(sort -n "$work/start" | head -1)" \
        "$(sort -n "$work/start" | tail -1)" "$(median <"$work/rss" | awk '{ print $1 / 1024 }')"
    eval "${label//[^A-Za-z]/}_start=$(median <"$work/start")"
    eval "${label//[^A-Za-z]/}_rss=$(median <"$work/rss")"
    if [[ "$label" == Verbarium* ]]; then
        printf '%-18s Return to title %.1f ms, to the definition on screen %.1f ms (median; max %.1f)\n' \
            "" "$(median <"$work/title")" "$(median <"$work/text")" \
            "$(sort -n "$work/text" | tail -1)"
    fi
}

echo "Figures on $DISPLAY, $runs runs each after one warm-up run (medians):"
[ -z "$earlier" ] || measure "Verbarium earlier" Verbarium "$earlier"
measure Verbarium Verbarium "$program"
measure GoldenDict GoldenDict goldendict
measure "GNOME Dictionary" Dictionary gnome-dictionary
awk -v vs="$Verbarium_start" -v gs="$GNOMEDictionary_start" -v vr="$Verbarium_rss" \
    -v gr="$GNOMEDictionary_rss" 'BEGIN {
        printf "Verbarium / GNOME Dictionary: start %.2f, memory %.2f (aim: under 0.33)\n", vs / gs, vr / gr }'
