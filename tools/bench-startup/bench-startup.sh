#!/usr/bin/env bash
# bench-startup.sh [BINDIR] [RUNS]
# Start-up of the editor beside a bare framework window application started the same way: the time from starting
# the program to its first painted frame and the peak resident memory, the median of RUNS starts each (default 7),
# and the editor-to-bare ratios; the two programs start in turn. Each editor start has a fresh HOME (a first start,
# which writes the state file).
# Runs itself inside tools/netns-run --x: the editor sends discovery from its first second.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
bin=${1:-$here/build/release/bin}
runs=${2:-7}
if ip -o link show | awk -F': ' '{print $2}' | grep -qv '^lo$' || [[ -z "${DISPLAY:-}" ]]; then
    exec "$here/tools/netns-run" --x "$0" "$bin" "$runs"
fi
for p in CorvelEdit startup-bare-window startup-probe; do
    [[ -x "$bin/$p" ]] || { echo "bench-startup: $bin/$p is missing (build CorvelEdit startup-bare-window startup-probe)" >&2; exit 2; }
done

start_once() { # program -> "paint rss"
    local program=$1 home out
    home=$(mktemp -d)
    out=$(HOME=$home XDG_CONFIG_HOME=$home/.config "$bin/startup-probe" "$bin/$program")
    rm -rf "$home"
    echo "$(awk '/^first_paint_ms/{print $2}' <<<"$out") $(awk '/^peak_rss_kb/{print $2}' <<<"$out")"
}
median() { sort -n | awk '{a[NR]=$1} END{print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

# The two programs start in turn, so a change of the machine's load weighs on both alike.
editor="" bare=""
for i in $(seq 1 "$runs"); do
    editor+="$(start_once CorvelEdit)"$'\n'
    bare+="$(start_once startup-bare-window)"$'\n'
done
editor=${editor%$'\n'} bare=${bare%$'\n'}
ep=$(awk '{print $1}' <<<"$editor" | median); er=$(awk '{print $2}' <<<"$editor" | median)
bp=$(awk '{print $1}' <<<"$bare" | median); br=$(awk '{print $2}' <<<"$bare" | median)
printf '%-22s %16s %16s\n' "" "first paint (ms)" "peak RSS (KB)"
printf '%-22s %16s %16s\n' "CorvelEdit" "$ep" "$er"
printf '%-22s %16s %16s\n' "bare JUCE window" "$bp" "$br"
printf '%-22s %16s %16s\n' "ratio" "$(awk -v a="$ep" -v b="$bp" 'BEGIN{printf "%.2f", a/b}')" \
    "$(awk -v a="$er" -v b="$br" 'BEGIN{printf "%.2f", a/b}')"
