#!/usr/bin/env bash
# Start-up of the game as a player meets it: a home folder with the
# agreement accepted, 20 saves and a 10,000-track catalogue. Five starts on
# a virtual screen; for each, the time from the process start to the
# "[Start] Crash-Log:" line and the resident memory 1.1 s after the start
# (the menu with its frames, before the catalogue hint and the music).
# Prints the medians and fails when they miss 1 s and 250 MB.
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
  until grep -q '^\[Start\] Crash-Log:' "$log"; do
    kill -0 "$pid" 2>/dev/null || { echo "the game ended early:"; cat "$log"; exit 1; }
    sleep 0.005
  done
  times+=($(( $(now_ms) - start )))
  while [ $(( $(now_ms) - start )) -lt 1100 ]; do sleep 0.01; done
  rss+=($(awk '/^VmRSS:/ { print int($2 / 1024) }' "/proc/$pid/status"))
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done

median() { printf '%s\n' "$@" | sort -n | sed -n 3p; }
t=$(median "${times[@]}")
m=$(median "${rss[@]}")
echo "start to crash-log line: ${times[*]} ms, median $t ms (target 1000)"
echo "VmRSS at 1.1 s: ${rss[*]} MB, median $m MB (target 250)"
[ "$t" -le 1000 ] && [ "$m" -le 250 ]
