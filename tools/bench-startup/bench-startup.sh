#!/usr/bin/env bash
# bench-startup.sh [BINDIR[:BINDIR...]] [RUNS]
# Start-up of the editor beside a bare framework window application started the same way: the time from starting
# the program to its first painted frame and the peak resident memory, the median of RUNS starts each (default 7)
# with their spread (lowest-highest), and the editor-to-bare ratios of the medians; the two programs start in turn.
# Each editor start has a fresh HOME (a first start, which writes the state file).
# Several build directories, separated by colons, start in turn within each run, each beside its own bare window.
# Runs itself inside tools/netns-run --x: the editor sends discovery from its first second.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
bins=${1:-$here/build/release/bin}
runs=${2:-7}
if ip -o link show | awk -F': ' '{print $2}' | grep -qv '^lo$' || [[ -z "${DISPLAY:-}" ]]; then
    exec "$here/tools/netns-run" --x "$0" "$bins" "$runs"
fi
IFS=: read -r -a builds <<<"$bins"
for b in "${builds[@]}"; do
    for p in CorvelEdit startup-bare-window startup-probe; do
        [[ -x "$b/$p" ]] || { echo "bench-startup: $b/$p is missing (build CorvelEdit startup-bare-window startup-probe)" >&2; exit 2; }
    done
done

start_once() { # bindir program -> "paint rss"
    local bin=$1 program=$2 home out
    home=$(mktemp -d)
    out=$(HOME=$home XDG_CONFIG_HOME=$home/.config "$bin/startup-probe" "$bin/$program")
    rm -rf "$home"
    echo "$(awk '/^first_paint_ms/{print $2}' <<<"$out") $(awk '/^peak_rss_kb/{print $2}' <<<"$out")"
}
median() { sort -n | awk '{a[NR]=$1} END{print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
spread() { sort -n | awk 'NR == 1 {lo = $1} {hi = $1} END {printf "[%s-%s]", lo, hi}'; }

# The programs start in turn, so a change of the machine's load weighs on all alike.
declare -A editor bare
for _ in $(seq 1 "$runs"); do
    for b in "${!builds[@]}"; do
        editor[$b]+="$(start_once "${builds[$b]}" CorvelEdit)"$'\n'
        bare[$b]+="$(start_once "${builds[$b]}" startup-bare-window)"$'\n'
    done
done
for b in "${!builds[@]}"; do
    e=${editor[$b]%$'\n'} r=${bare[$b]%$'\n'}
    ep=$(awk '{print $1}' <<<"$e" | median); er=$(awk '{print $2}' <<<"$e" | median)
    bp=$(awk '{print $1}' <<<"$r" | median); br=$(awk '{print $2}' <<<"$r" | median)
    [[ ${#builds[@]} -gt 1 ]] && printf '\nbuild %d: %s\n' "$((b + 1))" "${builds[$b]}"
    printf '%-22s %26s %26s\n' "" "first paint (ms)" "peak RSS (KB)"
    printf '%-22s %26s %26s\n' "CorvelEdit" "$ep $(awk '{print $1}' <<<"$e" | spread)" \
        "$er $(awk '{print $2}' <<<"$e" | spread)"
    printf '%-22s %26s %26s\n' "bare JUCE window" "$bp $(awk '{print $1}' <<<"$r" | spread)" \
        "$br $(awk '{print $2}' <<<"$r" | spread)"
    printf '%-22s %26s %26s\n' "ratio" "$(awk -v a="$ep" -v b="$bp" 'BEGIN{printf "%.2f", a/b}')" \
        "$(awk -v a="$er" -v b="$br" 'BEGIN{printf "%.2f", a/b}')"
done
