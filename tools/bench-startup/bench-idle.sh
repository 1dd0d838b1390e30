#!/usr/bin/env bash
# bench-idle.sh [BINDIR[:BINDIR...]] [SECONDS] [ROUNDS]
# CPU of the editor connected to the mixer emulator, with meters streaming, in the scenes a user runs during a show,
# beside two floors from the same rounds:
#  Mixer tab            the editor as it starts;
#  Meter tab            the Meter tab picked with Shift+Right;
#  Mixer tab + RTA      the analyser window opened over the Mixer tab with Shift+F6;
#  effect window        the window of effect slot 1 (the emulator's hall reverb), reopened at start from the state
#                       file's saved window state;
#  bare window + wakes  the bare framework window application making the link's thread wakes and nothing else
#                       ("startup-bare-window --stream": the main window's five meter slots streamed from the emulator,
#                       one message to the GUI thread per datagram, the 50 ms tick handed between two threads);
#  bare window          the bare framework window application at rest.
# Each figure is the share of one core a process uses over SECONDS (default 10) once settled, from its user and system
# time in /proc: the program's, and the X server's over the same time (painting costs in both: the image is converted
# and copied in one or handed over in shared memory to the other). The editor starts with "-i" on the emulator and a
# fresh HOME; keys go to its main window through the display once it shows that it is connected.
# Each scene checks that it is in that scene before its figure counts: the windows on the display, and in the
# emulator's log the meter slots the editor subscribed and the blobs streamed to it during the measurement (the Meter
# tab alone streams slots 2 and 5, the analyser alone slot 4).
# Several build directories, separated by colons, are measured in turn within each round, each with its own floors.
# ROUNDS (default 3) repeats the whole sequence; each figure is printed as the median over the rounds with its spread
# (lowest-highest), so that load from elsewhere on the machine, which touches all alike, shows as spread and not as
# a result.
# Runs itself inside tools/netns-run --x: the editor and the emulator use sockets.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
bins=${1:-$here/build/release/bin}
seconds=${2:-10}
rounds=${3:-3}
settle=6
if ip -o link show | awk -F': ' '{print $2}' | grep -qv '^lo$' || [[ -z "${DISPLAY:-}" ]]; then
    exec "$here/tools/netns-run" --x "$0" "$bins" "$seconds" "$rounds"
fi
IFS=: read -r -a builds <<<"$bins"
for b in "${builds[@]}"; do
    for p in CorvelEdit startup-bare-window mixer-emulator; do
        [[ -x "$b/$p" ]] || { echo "bench-idle: $b/$p is missing (build CorvelEdit startup-bare-window mixer-emulator)" >&2; exit 2; }
    done
done
for t in xdotool xwininfo ss; do
    command -v "$t" >/dev/null || { echo "bench-idle: $t is not installed" >&2; exit 2; }
done
ticks=$(getconf CLK_TCK)
work=$(mktemp -d)
pids=()
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "bench-idle: $*" >&2
    exit 1
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
percent() { awk -v a="$1" -v b="$2" -v hz="$ticks" -v s="$seconds" 'BEGIN{printf "%.2f", 100 * (b - a) / hz / s}'; }

# The X server of this display: the process listening on its abstract socket, which only this namespace sees.
display_number=${DISPLAY#*:}
display_number=${display_number%%.*}
xserver=$(ss -xlpn 2>/dev/null | awk -v s="@/tmp/.X11-unix/X$display_number" '$5 == s' | grep -o 'pid=[0-9]*' |
    head -n1 | cut -d= -f2 || true)
[[ -n "$xserver" && -r "/proc/$xserver/stat" ]] || fail "cannot find the X server of display $DISPLAY"

address=127.0.0.2
log=$work/emulator.jsonl
# The emulator of the first build serves every round.
"${builds[0]}/mixer-emulator" -a "$address" --no-stdin --log "$log" >"$work/emulator.out" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do grep -q ready "$work/emulator.out" 2>/dev/null && break; sleep 0.05; done
grep -q ready "$work/emulator.out" || fail "the emulator did not start"

log_lines() { wc -l <"$log"; }

# stop PID: ends one measured process and forgets it.
stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    local kept=() p
    for p in "${pids[@]}"; do [[ "$p" == "$1" ]] || kept+=("$p"); done
    pids=("${kept[@]}")
}

# top_windows: "ID NAME" of each named top-level window on the display.
top_windows() {
    xwininfo -root -children 2>/dev/null | awk '$1 ~ /^0x/ && $2 ~ /^"/ {
        id = $1; sub(/^[^"]*"/, ""); sub(/": \(.*$/, ""); print id, $0 }'
}
window_named() { top_windows | awk -v p="$1" 'index(substr($0, index($0, " ") + 1), p) == 1 {print $1; exit}'; }

# wait_for_window PREFIX [TENTHS]: the id of a top-level window whose name begins with PREFIX, waiting up to TENTHS
# tenths of a second (default 600, a minute).
wait_for_window() {
    local id="" _
    for _ in $(seq 1 "${2:-600}"); do
        id=$(window_named "$1")
        [[ -n "$id" ]] && break
        sleep 0.1
    done
    echo "$id"
}

# The emulator's peer that subscribed meters in lines FROM to TO of the log (the program started there).
subscriber() {
    sed -n "$(($1 + 1)),$2p" "$log" | grep -o '"event":"subscribed","detail":"[^"]* for [0-9.:]*"' |
        sed 's/.* for //; s/"$//' | tail -n1
}
# Meter blobs streamed to PEER in lines FROM to TO, as "meters/N COUNT" lines.
blobs_to() {
    sed -n "$(($2 + 1)),$3p" "$log" | grep -F "\"dir\":\"out\"" | grep -F "\"peer\":\"$1\"" |
        grep -o '"addr":"meters/[0-9]*"' | sed 's/"addr":"//; s/"$//' | sort | uniq -c | awk '{print $2, $1}'
}
blob_count() { awk -v a="meters/$2" '$1 == a {print $2; found = 1} END {if (!found) print 0}' <<<"$1"; }

# measure SCENE BINDIR: runs one program in one scene, checks the scene, and sets measured_share and xserver_share.
measure() {
    local scene=$1 bin=$2 pid main t0 t1 x0 x1 start first last peer streamed
    local home=$work/home
    rm -rf "$home"
    mkdir -p "$home/.config/.Corvel-Edit"
    if [[ "$scene" == effect ]]; then
        # The effect window of slot 1 was open when the user last quit, with window restoring on.
        printf -- '-localprefs/winrestore ON\n-localprefs/windows/fx1 ON ""\n' >"$home/.config/.Corvel-Edit/CorvelEdit.init"
    fi
    start=$(log_lines)
    case "$scene" in
        bare) "$bin/startup-bare-window" >/dev/null 2>&1 & ;;
        wakes) "$bin/startup-bare-window" --stream "$address" >/dev/null 2>&1 & ;;
        *) HOME="$home" XDG_CONFIG_HOME="$home/.config" "$bin/CorvelEdit" -i "$address" >/dev/null 2>&1 & ;;
    esac
    pid=$!
    pids+=("$pid")
    case "$scene" in
        bare | wakes) main=$(wait_for_window "Bare window") ;;
        *) main=$(wait_for_window "Corvel Edit [Emulator") ;;
    esac
    [[ -n "$main" ]] || fail "$scene ($bin): the main window did not show (connected)"
    case "$scene" in
        meter) xdotool key --window "$main" --repeat 9 --delay 100 shift+Right ;;
        analyser)
            # A key that reaches the window before it takes input is lost: press again after 10 s without the
            # window, never sooner, as a second press closes a window that is on its way.
            local rta_window="" attempt
            for attempt in 1 2 3; do
                xdotool key --window "$main" shift+F6
                rta_window=$(wait_for_window RTA 100)
                [[ -n "$rta_window" ]] && break
            done
            [[ -n "$rta_window" ]] || fail "$scene ($bin): the analyser window did not open"
            ;;
    esac
    sleep "$settle"
    first=$(log_lines)
    t0=$(cpu_ticks "$pid")
    x0=$(cpu_ticks "$xserver")
    sleep "$seconds"
    t1=$(cpu_ticks "$pid")
    x1=$(cpu_ticks "$xserver")
    last=$(log_lines)
    measured_share=$(percent "$t0" "$t1")
    xserver_share=$(percent "$x0" "$x1")

    # Is it the scene?
    local rta fx
    rta=$(window_named RTA)
    fx=$(window_named "FX 1 - ")
    if [[ "$scene" != bare ]]; then
        peer=$(subscriber "$start" "$last")
        [[ -n "$peer" ]] || fail "$scene ($bin): no meter subscription from the program"
        streamed=$(blobs_to "$peer" "$first" "$last")
        for slot in 0 3 7; do
            [[ $(blob_count "$streamed" "$slot") -gt 0 ]] || fail "$scene ($bin): no meters/$slot streamed"
        done
    fi
    local want_meter=0 want_rta=0 want_fx=0
    case "$scene" in
        meter) want_meter=1 ;;
        analyser) want_rta=1 ;;
        effect) want_fx=1 ;;
    esac
    if [[ "$scene" != bare && "$scene" != wakes ]]; then
        for slot in 2 5; do
            if [[ $want_meter -eq 1 && $(blob_count "$streamed" "$slot") -eq 0 ]]; then
                fail "$scene ($bin): the Meter tab's meters/$slot was not streamed"
            elif [[ $want_meter -eq 0 && $(blob_count "$streamed" "$slot") -gt 0 ]]; then
                fail "$scene ($bin): meters/$slot was streamed outside the Meter tab"
            fi
        done
        if [[ $want_rta -eq 1 && ( -z "$rta" || $(blob_count "$streamed" 4) -eq 0 ) ]]; then
            fail "$scene ($bin): the analyser window is not open or meters/4 was not streamed"
        elif [[ $want_rta -eq 0 && ( -n "$rta" || $(blob_count "$streamed" 4) -gt 0 ) ]]; then
            fail "$scene ($bin): the analyser is open"
        fi
        if [[ $want_fx -eq 1 && -z "$fx" ]]; then
            fail "$scene ($bin): the effect window is not open"
        elif [[ $want_fx -eq 0 && -n "$fx" ]]; then
            fail "$scene ($bin): an effect window is open"
        fi
    fi
    stop "$pid"
}

scenes=(mixer meter analyser effect wakes bare)
declare -A title=([mixer]="Mixer tab" [meter]="Meter tab" [analyser]="Mixer tab + analyser window"
    [effect]="effect window (FX 1, hall reverb)" [wakes]="bare window with link wakes" [bare]="bare JUCE window")
declare -A editor_cpu xserver_cpu
for round in $(seq 1 "$rounds"); do
    for b in "${!builds[@]}"; do
        line="round $round, build $((b + 1)):"
        for scene in "${scenes[@]}"; do
            measure "$scene" "${builds[$b]}"
            editor_cpu[$b,$scene]+="$measured_share "
            xserver_cpu[$b,$scene]+="$xserver_share "
            line+=" $scene $measured_share (X $xserver_share)"
        done
        echo "$line"
    done
done

# stats "VALUE...": "median [lowest-highest]".
stats() {
    tr ' ' '\n' <<<"$1" | sed '/^$/d' | sort -g | awk '{v[NR] = $1} END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%5.2f [%.2f-%.2f]", m, v[1], v[NR] }'
}
# sums A B: the pairwise sums of two equally long lists.
sums() { paste -d' ' <(tr ' ' '\n' <<<"$1" | sed '/^$/d') <(tr ' ' '\n' <<<"$2" | sed '/^$/d') | awk '{printf "%.2f ", $1 + $2}'; }
differences() { paste -d' ' <(tr ' ' '\n' <<<"$1" | sed '/^$/d') <(tr ' ' '\n' <<<"$2" | sed '/^$/d') | awk '{printf "%.2f ", $1 - $2}'; }

echo
printf '%% of one core over %d s, median [lowest-highest] of %d rounds\n' "$seconds" "$rounds"
row() { printf '  %-36s %-20s %-20s %-20s\n' "$1" "$(stats "$2")" "$(stats "$3")" "$(stats "$4")"; }
for b in "${!builds[@]}"; do
    echo
    echo "build $((b + 1)): ${builds[$b]}"
    printf '  %-36s %-20s %-20s %-20s\n' "" "program" "X server" "together"
    for scene in "${scenes[@]}"; do
        row "${title[$scene]}" "${editor_cpu[$b,$scene]}" "${xserver_cpu[$b,$scene]}" \
            "$(sums "${editor_cpu[$b,$scene]}" "${xserver_cpu[$b,$scene]}")"
    done
    row "analyser adds (same round)" "$(differences "${editor_cpu[$b,analyser]}" "${editor_cpu[$b,mixer]}")" \
        "$(differences "${xserver_cpu[$b,analyser]}" "${xserver_cpu[$b,mixer]}")" \
        "$(differences "$(sums "${editor_cpu[$b,analyser]}" "${xserver_cpu[$b,analyser]}")" \
            "$(sums "${editor_cpu[$b,mixer]}" "${xserver_cpu[$b,mixer]}")")"
done
