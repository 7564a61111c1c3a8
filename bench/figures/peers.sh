#!/usr/bin/env bash
# Verbarium's figures beside its peers, taken on one private X server in one run, each the
# median of at least 7 runs:
#  - warm start to the main window mapped, and idle RSS and PSS, beside GNOME Dictionary and
#    GoldenDict (each only when installed: an absent peer is reported as absent), and idle
#    memory beside the floor of the stack, an empty SDL2 program drawing one line with pango
#    (bench/figures/MemoryFloor.cpp), both running side by side, alone and with five idle
#    copies of the floor (a busy desktop); and as root the cold start, each after the page
#    cache is dropped;
#  - from Return to the first text drawn and to the screen settled, looking up "house" at a
#    private dictd serving Debian's WordNet, watched on the screen (bench/figures/
#    WindowClock.cpp), beside the best of GNOME Dictionary and GoldenDict asking the same
#    server;
#  - the same for a reply of 7.9 MB (one entry of a database built with dictfmt, served by the
#    same dictd), beside GNOME Dictionary, and whether it settles within the aim of 100 ms;
#  - one lookup through the engine beside the bare DICT exchange and Debian's dict client, the
#    offline WordNet lookup beside dict with dictd, and DownloadFile of 100 MB beside curl
#    (the benchmarks bench_LookupBench, bench_LocalDictionaryBench, bench_DownloadBench).
# Started as root, the script runs the measured programs and their session bus as the user
# nobody, with a home that user owns: no user starts a desktop program as root, and libX11
# keeps its parsed Compose table (the input method's, read at every start) for other users only.
# Each figure is one line "FIGURE name verbarium=V peer=P ratio=R aim=A ahead|behind" (ratio
# V / P, lower is better; ahead when the ratio is at most the aim), and the last line counts
# the figures ahead.
#
# Usage: bench/figures/peers.sh [--install] [build folder] [runs]
#   --install   installs what is missing with apt-get, the peers included
#   build       a Release build folder (default build-release), configured and built here
#   runs        at least 7 (default 7)
set -euo pipefail

install=no
if [ "${1:-}" = --install ]; then
    install=yes
    shift
fi
top="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$top/build-release}"
runs="${2:-7}"
[ "$runs" -ge 7 ] || { echo "runs must be at least 7" >&2; exit 2; }

as_user=()
[ "$(id -u)" = 0 ] && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
tools=(xvfb xdotool dbus dictd dict dict-wn curl nginx g++ libx11-dev libxtst-dev libsdl2-dev libpango1.0-dev)
peers=(gnome-dictionary goldendict)
if [ "$install" = yes ]; then
    # The build's own packages too, after the package lists: a fresh machine has neither.
    "$top/scripts/setup" "${tools[@]}" "${peers[@]}"
else
    missing=()
    for package in "${tools[@]}"; do
        dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
    done
    if [ "${#missing[@]}" -gt 0 ]; then
        echo "missing Debian packages: ${missing[*]} (run with --install)" >&2
        exit 1
    fi
fi

[ -f "$build/CMakeCache.txt" ] || cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target verbarium verbarium-start bench_LookupBench bench_LocalDictionaryBench \
    bench_DownloadBench >/dev/null
build="$(cd "$build" && pwd)"
if [ "${#as_user[@]}" -gt 0 ] && ! "${as_user[@]}" test -x "$build/verbarium-start"; then
    echo "the user nobody, who runs the measured programs, cannot reach $build:" \
        "use a build folder that every user may read (not under /root)" >&2
    exit 1
fi

work="$(mktemp -d)"
chmod 755 "$work"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

g++ -std=c++20 -O2 -o "$work/windowclock" "$top/bench/figures/WindowClock.cpp" -lX11 -lXtst
g++ -std=c++20 -O2 -o "$work/memoryfloor" "$top/bench/figures/MemoryFloor.cpp" \
    $(pkg-config --cflags --libs sdl2 pangocairo)
clock="$work/windowclock"

# A black root, so that the text watcher never mistakes the background for text.
Xvfb -displayfd 3 -screen 0 1024x768x24 -br -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME" "$HOME/.local/share" && mkdir -m 700 "$XDG_RUNTIME_DIR"
[ "${#as_user[@]}" -eq 0 ] || chown 65534:65534 "$XDG_RUNTIME_DIR"
"${as_user[@]}" dbus-daemon --session --fork --print-address=4 --print-pid=5 4>"$work/bus" 5>"$work/bus.pid" \
    2>/dev/null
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
database big {
  data "$work/big.dict"
  index "$work/big.index"
}
EOF
# One entry of 7.9 MB: lines of ten words in paragraphs, the headword among them. The reply,
# with dictd's line ends, stays under the lookup's reply limit of 8 MiB. The headword is in no
# other database: GNOME Dictionary asks every database of the server.
python3 - "$work/big.txt" <<'PYTHON'
import random, sys
random.seed(7)
words = ("quillword word river mountain language definition reference example quick "
         "brown fox jumps over the lazy dog of a").split()
lines, size = [":quillword:"], 0
while size < 7900000:
    line = " ".join(random.choice(words) for _ in range(10))
    lines.append(line)
    size += len(line) + 1
    if random.random() < 0.1:
        lines.append("")
        size += 1
open(sys.argv[1], "w").write("\n".join(lines) + "\n")
PYTHON
dictfmt -j --utf8 -s "One large entry" -u file:big "$work/big" <"$work/big.txt" >/dev/null 2>&1
chmod 644 "$work/big.dict" "$work/big.index"
touch "$work/dictd.log" && chmod 666 "$work/dictd.log"
chmod 644 "$work/dictd.conf"
# dictd builds an entry's reply on its stack: with the usual 8 MB limit its child dies of
# SIGSEGV on the large entry, and the client sees the connection reset.
# dictd also looks up the machine's full name for every greeting: where that name is not in
# /etc/hosts the lookup asks DNS, and a dropped query holds the greeting 5 s. Where root may
# make a namespace, the server has a host name of its own that /etc/hosts always has.
named_localhost=()
unshare --uts hostname localhost 2>/dev/null &&
    named_localhost=(unshare --uts /bin/sh -c 'hostname localhost && exec "$0" "$@"')
(ulimit -s 65536 && exec "${named_localhost[@]}" /usr/sbin/dictd -c "$work/dictd.conf" -p "$port" \
    --listen-to 127.0.0.1 -d nodetach -L "$work/dictd.log" --pid-file "$work/dictd.pid" \
    >/dev/null 2>&1) &
pids+=($!)

cp "$top/data/Verbarium" "$XDG_CONFIG_HOME/Verbarium"
cat >"$XDG_CONFIG_HOME/Verbarium.xml" <<EOF
<LIBRARY>
  <NAME>WordNet</NAME>
  <TYPE>remote</TYPE>
  <LOCATION>127.0.0.1</LOCATION>
  <PORT>$port</PORT>
  <HTTP>no</HTTP>
  <OPEN>DEFINE wn "\$word"\r\nQUIT\r\n</OPEN>
  <CLOSE></CLOSE>
  <LIST START>150 </LIST START>
  <LIST END>\n250 </LIST END>
  <ITEM START>151 </ITEM START>
  <ITEM END>\r\n.\r</ITEM END>
  <REFERENCE START></REFERENCE START>
  <REFERENCE END></REFERENCE END>
  <LINK START></LINK START>
  <LINK END></LINK END>
  <NO RESULTS>552 </NO RESULTS>
</LIBRARY>
EOF
# GNOME Dictionary's own source of the name "Default", pointed at the private server.
mkdir -p "$XDG_CONFIG_HOME/org.gnome.Dictionary"
printf '[Dictionary Source]\nName=Default\nTransport=dictd\nHostname=127.0.0.1\nPort=%s\nDatabase=wn\n' \
    "$port" >"$XDG_CONFIG_HOME/org.gnome.Dictionary/default.desktop"
# GoldenDict with the private server as its only dictionary: no dictionary folders, no
# spelling dictionaries, no Wikipedia (its default), and no check for a new release.
mkdir -p "$XDG_CONFIG_HOME/goldendict"
cat >"$XDG_CONFIG_HOME/goldendict/config" <<EOF
<config>
 <paths/>
 <hunspell dictionariesPath=""/>
 <mediawikis/>
 <websites/>
 <dictservers>
  <server id="0" name="WordNet" url="dict://127.0.0.1:$port" databases="wn" strategies="" icon="" enabled="1"/>
 </dictservers>
 <programs/>
 <preferences>
  <checkForNewReleases>0</checkForNewReleases>
 </preferences>
</config>
EOF
# A second home for the large reply: the same source and GNOME Dictionary's, on the database
# of the large entry.
big_home="$work/big-home"
mkdir -p "$big_home/.config/org.gnome.Dictionary" "$big_home/.local/share"
cp "$XDG_CONFIG_HOME/Verbarium" "$big_home/.config/Verbarium"
sed 's/DEFINE wn /DEFINE big /' "$XDG_CONFIG_HOME/Verbarium.xml" >"$big_home/.config/Verbarium.xml"
sed 's/^Database=wn$/Database=big/' "$XDG_CONFIG_HOME/org.gnome.Dictionary/default.desktop" \
    >"$big_home/.config/org.gnome.Dictionary/default.desktop"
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
memory() { awk -v key="$2" '$1 == key ":" { print $2 / 1024 }' "/proc/$1/smaps_rollup"; }

declare -A value
# The word that measure looks up.
word=house
# measure <key> <title> <lookup areas or ""> <command...>: one warm-up start, then $runs
# measured ones; value[key.start|rss|pss|text|settled] become the medians. A lookup that shows
# no text within windowclock's 20 s ends the lookups of that key: value[key.timeout] is set.
measure() {
    local key="$1" title="$2" areas="$3"
    shift 3
    : >"$work/start" && : >"$work/rss" && : >"$work/pss" && : >"$work/text" && : >"$work/settled"
    for run in $(seq 0 "$runs"); do
        read -r ms pid window < <("${as_user[@]}" "$clock" launch "$title" "$@")
        sleep 2
        if [ "$run" -gt 0 ]; then
            echo "$ms" >>"$work/start"
            memory "$pid" Rss >>"$work/rss"
            memory "$pid" Pss >>"$work/pss"
        fi
        if [ -n "$areas" ]; then
            xdotool windowfocus --sync "$window" type --delay 0 "$word"
            sleep 0.3
            # shellcheck disable=SC2086
            if ! read -r _ text settled < <("$clock" lookup "$window" $areas); then
                value[$key.timeout]=yes
                areas=""
            elif [ "$run" -gt 0 ]; then
                echo "$text" >>"$work/text"
                echo "$settled" >>"$work/settled"
            fi
        fi
        stop "$pid"
    done
    for figure in start rss pss text settled; do
        [ -s "$work/$figure" ] && value[$key.$figure]="$(median <"$work/$figure")"
    done
    return 0
}

# measure_cold <key> <title> <command...>: $runs starts, each after the page cache is dropped;
# value[key.cold] becomes their median. Nothing when the cache cannot be dropped (not root).
measure_cold() {
    local key="$1" title="$2"
    shift 2
    [ -w /proc/sys/vm/drop_caches ] || return 0
    : >"$work/cold"
    for _ in $(seq "$runs"); do
        sync && echo 3 >/proc/sys/vm/drop_caches
        read -r ms pid _ < <("${as_user[@]}" "$clock" launch "$title" "$@")
        echo "$ms" >>"$work/cold"
        sleep 1
        stop "$pid"
    done
    value[$key.cold]="$(median <"$work/cold")"
}

# measure_beside_floor <key> <copies>: $runs times, Verbarium and the floor started side by
# side and measured at the same moment, with <copies> idle copies of the floor running beside
# them. Measured apart, each program's PSS depends on what else maps the same libraries at its
# moment (the other's runs, whatever else the machine runs): side by side, both see the same.
# Copies beside make a desktop where many processes map those libraries, where PSS tends to
# the ratio of private memory. value[key.rss|pss] and value[key_floor.rss|pss] are the medians.
measure_beside_floor() {
    local key="$1" copies="$2" pid floor
    local beside=()
    for _ in $(seq "$copies"); do
        read -r _ pid _ < <("${as_user[@]}" "$clock" launch "Memory floor" "$work/memoryfloor")
        beside+=("$pid")
    done
    : >"$work/rss" && : >"$work/pss" && : >"$work/floor_rss" && : >"$work/floor_pss"
    for run in $(seq 0 "$runs"); do
        read -r _ pid _ < <("${as_user[@]}" "$clock" launch Verbarium "$start")
        read -r _ floor _ < <("${as_user[@]}" "$clock" launch "Memory floor" "$work/memoryfloor")
        sleep 2
        if [ "$run" -gt 0 ]; then
            memory "$pid" Rss >>"$work/rss" && memory "$pid" Pss >>"$work/pss"
            memory "$floor" Rss >>"$work/floor_rss" && memory "$floor" Pss >>"$work/floor_pss"
        fi
        stop "$pid" && stop "$floor"
    done
    for pid in "${beside[@]}"; do stop "$pid"; done
    for figure in rss pss; do
        value[$key.$figure]="$(median <"$work/$figure")"
        value[${key}_floor.$figure]="$(median <"$work/floor_$figure")"
    done
}

ahead=0
count=0
# figure <name> <verbarium> <peer or absent> <aim>
figure() {
    if [ "$3" = absent ]; then
        echo "FIGURE $1 verbarium=$2 peer=absent"
        return
    fi
    count=$((count + 1))
    local verdict
    verdict="$(awk -v v="$2" -v p="$3" -v a="$4" 'BEGIN { r = v / p; printf "ratio=%.2f aim=%s %s", r, a, (r <= a) ? "ahead" : "behind" }')"
    [[ "$verdict" == *ahead ]] && ahead=$((ahead + 1))
    echo "FIGURE $1 verbarium=$2 peer=$3 $verdict"
}
# The lowest of the values of the installed peers, or "absent".
best() {
    local best=absent
    for candidate in "$@"; do
        [ -n "$candidate" ] || continue
        if [ "$best" = absent ] || awk -v c="$candidate" -v b="$best" 'BEGIN { exit !(c < b) }'; then
            best="$candidate"
        fi
    done
    echo "$best"
}

[ "${#as_user[@]}" -eq 0 ] || chown -R 65534:65534 "$HOME" "$big_home"
echo "Figures on $DISPLAY, medians of $runs runs after one warm-up run"
# The program as the launcher starts it: verbarium-start reads its libraries ahead and becomes it.
start="$build/verbarium-start"
# Window areas for the lookup watch: the first text line, then the whole window grown.
measure verbarium Verbarium "2 110 300 14 0 0 380 334" "$start"
measure_beside_floor pair 0
measure_beside_floor busy 5
if command -v gnome-dictionary >/dev/null; then
    measure gnome Dictionary "10 55 300 30 0 0 600 400" gnome-dictionary
fi
if command -v goldendict >/dev/null; then
    # The start of the article's heading: blank on the welcome page the idle window shows
    # (left of its centred title), and left of the completion list that typing opens.
    measure goldendict GoldenDict "14 118 66 18 0 0 653 538" goldendict
fi
# The large reply, in its own home.
export HOME="$big_home" XDG_CONFIG_HOME="$big_home/.config"
word=quillword
measure big Verbarium "2 110 300 14 0 0 380 334" "$build/verbarium"
if command -v gnome-dictionary >/dev/null; then
    measure gnome_big Dictionary "10 55 300 30 0 0 600 400" gnome-dictionary
fi
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
word=house
# Cold starts, one program after the other as the cache drops in between make them alike.
measure_cold verbarium Verbarium "$start"
command -v gnome-dictionary >/dev/null && measure_cold gnome Dictionary gnome-dictionary
command -v goldendict >/dev/null && measure_cold goldendict GoldenDict goldendict
# Each program's medians, which name the best peer of each figure below.
for key in verbarium pair pair_floor busy busy_floor gnome goldendict big gnome_big; do
    line=""
    for kind in start cold rss pss text settled; do
        [ -z "${value[$key.$kind]:-}" ] || line+=" $kind=${value[$key.$kind]}"
    done
    [ -z "$line" ] || echo "MEDIANS $key$line"
done

# The engine's figures: medians of the benchmarks' repetitions.
# Each binary and filter runs once; the figures of one run are read from its report.
bench_median() { # <benchmark binary> <filter> <name> <field>
    local output="$work/$1-$2.json" errors="$work/$1-$2.errors" median status=0
    [ -s "$output" ] || "$build/bench/$1" --benchmark_filter="$2" --benchmark_repetitions="$runs" \
        --benchmark_report_aggregates_only=true --benchmark_format=json >"$output" \
        2>"$errors" || status=$?
    if [ "$status" -ne 0 ] || ! median="$(python3 - "$output" "$3" "$4" <<'PYTHON'
import json, sys
for b in json.load(open(sys.argv[1]))['benchmarks']:
    if b.get('error_occurred') and b['run_name'].startswith(sys.argv[2]):
        sys.exit(b['error_message'])
    if b.get('aggregate_name') == 'median' and b['run_name'].startswith(sys.argv[2]):
        print(b[sys.argv[3]])
        break
else:
    sys.exit('no median')
PYTHON
)"; then
        echo "the benchmark $1 $3 failed$([ "$status" -eq 0 ] || echo " with exit status $status"):" >&2
        tail -n 5 "$errors" >&2
        exit 1
    fi
    echo "$median"
}
exchange="$(bench_median bench_LookupBench BM_DictExchange BM_DictExchange/verbarium real_time)"
raw="$(bench_median bench_LookupBench BM_DictExchange BM_DictExchange/raw real_time)"
client="$(bench_median bench_LookupBench BM_DictExchange BM_DictExchange/dict_client real_time)"
offline="$(bench_median bench_LocalDictionaryBench LocalLookups LocalLookups per_lookup)"
dictd="$(bench_median bench_LocalDictionaryBench DictClientLookups DictClientLookups per_lookup)"
ours="$(bench_median bench_DownloadBench DownloadBesideCurl DownloadBesideCurl MB_per_s)"
curl="$(bench_median bench_DownloadBench DownloadBesideCurl DownloadBesideCurl curl_MB_per_s)"

for kind in start rss pss; do
    figure "$kind" "${value[verbarium.$kind]}" \
        "$(best "${value[gnome.$kind]:-}" "${value[goldendict.$kind]:-}")" \
        "$([ $kind = start ] && echo 0.3 || echo 1)"
done
if [ -n "${value[verbarium.cold]:-}" ]; then
    figure start_cold "${value[verbarium.cold]}" \
        "$(best "${value[gnome.cold]:-}" "${value[goldendict.cold]:-}")" 0.3
else
    echo "(no cold start figure: the page cache can be dropped only as root)"
fi
figure rss_floor "${value[pair.rss]}" "${value[pair_floor.rss]}" 1.2
figure pss_floor "${value[pair.pss]}" "${value[pair_floor.pss]}" 1.2
figure pss_floor_busy "${value[busy.pss]}" "${value[busy_floor.pss]}" 1.2
figure first_text "${value[verbarium.text]}" \
    "$(best "${value[gnome.text]:-}" "${value[goldendict.text]:-}")" 1
figure settled "${value[verbarium.settled]}" \
    "$(best "${value[gnome.settled]:-}" "${value[goldendict.settled]:-}")" 0.5
# A lookup of the large reply in ms; windowclock's bound of 20 s when it showed no text in
# time (the real time is longer), "absent" when not measured.
big_figure() { # <key> <text|settled>
    if [ -n "${value[$1.timeout]:-}" ]; then
        echo 20000
    else
        echo "${value[$1.$2]:-absent}"
    fi
}
for kind in text settled; do
    [ "$(big_figure big $kind)" != absent ] || continue
    figure "big_reply_$kind" "$(big_figure big $kind)" "$(big_figure gnome_big $kind)" 0.5
done
awk -v v="$(big_figure big settled)" \
    'BEGIN { printf "AIM big_reply_settled verbarium=%s aim=100 %s\n", v, (v != "absent" && v <= 100) ? "met" : "missed" }'
[ -z "${value[gnome_big.timeout]:-}" ] ||
    echo "(GNOME Dictionary showed no text of the large reply within 20 s: its figure is that bound)"
[ -z "${value[big.timeout]:-}" ] ||
    echo "(Verbarium showed no text of the large reply within 20 s: its figure is that bound)"
figure lookup_vs_dict "$exchange" "$client" 1
figure lookup_vs_raw_exchange "$exchange" "$raw" 1.5
figure offline_lookup_vs_dictd "$(awk -v s="$offline" 'BEGIN { print s * 1000 }')" \
    "$(awk -v s="$dictd" 'BEGIN { print s * 1000 }')" 0.1
figure download_100MB "$(awk -v r="$ours" 'BEGIN { printf "%.1f", 100000 / r }')" \
    "$(awk -v r="$curl" 'BEGIN { printf "%.1f", 100000 / r }')" 1
echo "(start, first_text, settled, big_reply_* and the lookups in ms; memory in MB; download_100MB in ms per 100 MB)"
echo "$ahead of $count figures ahead"
