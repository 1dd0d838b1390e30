#!/usr/bin/env bash
# bench-idle.sh [BINDIR] [SECONDS] [ROUNDS]
# Idle CPU of the editor connected to the mixer emulator with the main window's meters streaming, beside two floors:
# the bare framework window application at rest, and the same window with the link's thread wakes and nothing else
# ("startup-bare-window --stream": the same five meter slots streamed from the emulator, one message to the GUI
# thread per datagram, and the 50 ms tick handed from one thread to another and posted to the GUI thread). Each
# figure is the share of one core the process uses over SECONDS (default 10) once settled, from its user and system
# time in /proc. The editor starts with "-i" on the emulator and a fresh HOME;
# the emulator's log shows that meter subscriptions were made and blobs streamed during the measurement.
# ROUNDS (default 3) alternates editor, streaming window and bare window that many times and prints each round and the medians, so
# that load from elsewhere on the machine, which touches both alike, shows as spread and not as a result.
# Runs itself inside tools/netns-run --x: the editor and the emulator use sockets.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
bin=${1:-$here/build/release/bin}
seconds=${2:-10}
rounds=${3:-3}
settle=6
if ip -o link show | awk -F': ' '{print $2}' | grep -qv '^lo$' || [[ -z "${DISPLAY:-}" ]]; then
    exec "$here/tools/netns-run" --x "$0" "$bin" "$seconds" "$rounds"
fi
for p in CorvelEdit startup-bare-window mixer-emulator; do
    [[ -x "$bin/$p" ]] || { echo "bench-idle: $bin/$p is missing (build CorvelEdit startup-bare-window mixer-emulator)" >&2; exit 2; }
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

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# share PID: percent of one core used by PID over the measuring time, after it settled.
share() {
    local pid=$1 t0 t1
    sleep "$settle"
    t0=$(cpu_ticks "$pid")
    sleep "$seconds"
    t1=$(cpu_ticks "$pid")
    awk -v a="$t0" -v b="$t1" -v hz="$ticks" -v s="$seconds" 'BEGIN{printf "%.2f", 100 * (b - a) / hz / s}'
}

address=127.0.0.2
"$bin/mixer-emulator" -a "$address" --no-stdin --log "$work/emulator.jsonl" >"$work/emulator.out" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do grep -q ready "$work/emulator.out" 2>/dev/null && break; sleep 0.05; done

# stop PID: ends one measured process and forgets it.
stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    local kept=() p
    for p in "${pids[@]}"; do [[ "$p" == "$1" ]] || kept+=("$p"); done
    pids=("${kept[@]}")
}

# Subscriptions the emulator has accepted so far. A program that was stopped keeps its subscriptions until they
# expire, so blobs alone would not show that the program measured now subscribed.
subscription_count() { grep -c '"event":"subscribed"' "$work/emulator.jsonl" || true; }

median() { sort -g | awk '{v[NR] = $1} END {printf "%.2f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# measure COMMAND...: starts the command, measures its share once settled and stops it; sets measured_share and
# measured_subscriptions (the subscriptions the emulator accepted meanwhile).
measure() {
    "$@" >/dev/null 2>&1 &
    local pid=$! before
    pids+=("$pid")
    before=$(subscription_count)
    measured_share=$(share "$pid")
    measured_subscriptions=$(($(subscription_count) - before))
    stop "$pid"
}

editor_subscriptions=0
stream_subscriptions=0
editor_shares=()
stream_shares=()
bare_shares=()
for round in $(seq 1 "$rounds"); do
    rm -rf "$work/home"
    mkdir -p "$work/home"
    measure env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" "$bin/CorvelEdit" -i "$address"
    editor_shares+=("$measured_share")
    editor_subscriptions=$((editor_subscriptions + measured_subscriptions))

    measure "$bin/startup-bare-window" --stream "$address"
    stream_shares+=("$measured_share")
    stream_subscriptions=$((stream_subscriptions + measured_subscriptions))

    measure "$bin/startup-bare-window"
    bare_shares+=("$measured_share")
    printf 'round %d: editor %s, window with the link wakes %s, bare window %s\n' "$round" "${editor_shares[-1]}" \
        "${stream_shares[-1]}" "${bare_shares[-1]}"
done
blobs=$(grep -c '"blob"' "$work/emulator.jsonl" || true)

printf '%-30s %24s\n' "" "idle CPU (% of a core)"
printf '%-30s %24s\n' "CorvelEdit connected" "$(printf '%s\n' "${editor_shares[@]}" | median)"
printf '%-30s %24s\n' "bare window with link wakes" "$(printf '%s\n' "${stream_shares[@]}" | median)"
printf '%-30s %24s\n' "bare JUCE window" "$(printf '%s\n' "${bare_shares[@]}" | median)"
printf '(medians of %d rounds of %d s)\n' "$rounds" "$seconds"
printf 'meter subscriptions accepted: %s from the editor, %s from the streaming window; meter blobs streamed: %s\n' \
    "$editor_subscriptions" "$stream_subscriptions" "$blobs"
if [[ "$editor_subscriptions" -le 0 || "$stream_subscriptions" -le 0 || "$blobs" -le 0 ]]; then
    echo "bench-idle: the editor or the streaming window did not stream meters from the emulator" >&2
    exit 1
fi
