#!/usr/bin/env bash
# Start-up of the game as a player meets it after ten years: a home folder
# with the agreement accepted, 20 ten-year saves and a 10,000-track
# catalogue with covers. Five starts on a virtual screen; for each, the time
# from the process start to the menu's first painted frame (its
# "[Start] Menu painted" line) and the resident memory 2 s after that (the
# menu playing its frames, the catalogue hint and the music started).
# Prints the medians and fails when they miss 250 ms and 200 MB.
#
#   startup.sh GAME FIXTURE
set -euo pipefail
game=$1
fixture=$2
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
"$fixture" "$home"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
times=()
rss=()
for run in 1 2 3 4 5; do
  log="$home/run$run.log"
  : > "$log"
  start=$(now_ms)
  HOME="$home" "$game" > "$log" 2>&1 &
  pid=$!
  until grep -q '^\[Start\] Menu painted' "$log"; do
    kill -0 "$pid" 2>/dev/null || { echo "the game ended early:"; cat "$log"; exit 1; }
    sleep 0.005
  done
  painted=$(now_ms)
  times+=($(( painted - start )))
  while [ $(( $(now_ms) - painted )) -lt 2000 ]; do sleep 0.01; done
  rss+=($(awk '/^VmRSS:/ { print int($2 / 1024) }' "/proc/$pid/status"))
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done

median() { printf '%s\n' "$@" | sort -n | sed -n 3p; }
t=$(median "${times[@]}")
m=$(median "${rss[@]}")
echo "start to the menu's first paint: ${times[*]} ms, median $t ms (target 250)"
echo "VmRSS 2 s after it: ${rss[*]} MB, median $m MB (target 200)"
[ "$t" -le 250 ] && [ "$m" -le 200 ]
