#!/usr/bin/env bash
# Start-up of the game as a player meets it after ten years: a home folder
# with the agreement accepted, 20 ten-year saves and a 10,000-track
# catalogue with covers. Five starts on a virtual screen, each after a start
# of an empty Qt Widgets window placed as the game's window is (the
# yardstick: what any program of the toolkit pays for its first frame). For
# each, the time from the process start to its first frame on screen (the
# "[Start] Menu painted" line, said once the paint is over and the X server
# has taken the picture) and the processor time the process used by then,
# all its threads and its main thread; for the game also the resident memory 2 s after it (the menu playing
# its frames, the catalogue hint and the music started). Prints the medians
# and fails when the game's first paint takes more than 1.25 times the empty
# window's (in time or in processor time), more than 250 ms, or memory over
# 200 MB.
#
# The game is the one of this build folder, built as scripts/play builds it
# when the folder is RelWithDebInfo (said on the first line); the empty
# window is built in the same folder with the same flags.
#
#   startup.sh GAME FIXTURE EMPTY_WINDOW [BUILD_TYPE]
set -euo pipefail
game=$1
fixture=$2
empty=$3
build_type=${4:-}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb
if [ "$build_type" = RelWithDebInfo ]; then
  echo "build: RelWithDebInfo, as scripts/play builds the game"
else
  echo "build: ${build_type:-unknown}, not the RelWithDebInfo scripts/play builds: the figures are not the player's"
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
"$fixture" "$home"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# The processor time of the whole process so far, threads that have ended
# included (the workers that decode the menu's pictures are gone by its
# first paint: summing the threads still there left them out), and of its
# main thread, in milliseconds. The process's figure comes in clock ticks.
ticks=$(getconf CLK_TCK)
cpu_ms() {
  local stat main
  stat=$(< /proc/"$1"/stat)
  stat=${stat##*) }
  read -r -a fields <<< "$stat"
  read -r main _ < /proc/"$1"/task/"$1"/schedstat
  # utime and stime are the 12th and 13th fields after the name.
  echo "$(( (fields[11] + fields[12]) * 1000 / ticks )) $(( main / 1000000 ))"
}

# Starts PROGRAM, waits for its first paint and prints "TIME CPU MAIN PID".
first_paint() {
  local log=$1 program=$2 start pid
  : > "$log"
  start=$(now_ms)
  HOME="$home" "$program" > "$log" 2>&1 &
  pid=$!
  until grep -q '^\[Start\] Menu painted' "$log"; do
    kill -0 "$pid" 2>/dev/null || { echo "$program ended early:" >&2; cat "$log" >&2; exit 1; }
    sleep 0.005
  done
  echo "$(( $(now_ms) - start )) $(cpu_ms "$pid") $pid"
}

times=(); cpus=(); mains=(); rss=(); empty_times=(); empty_cpus=(); empty_mains=()
for run in 1 2 3 4 5; do
  read -r t c mc pid < <(first_paint "$home/empty$run.log" "$empty")
  empty_times+=("$t"); empty_cpus+=("$c"); empty_mains+=("$mc")
  kill "$pid"; wait "$pid" 2>/dev/null || true

  read -r t c mc pid < <(first_paint "$home/run$run.log" "$game")
  times+=("$t"); cpus+=("$c"); mains+=("$mc")
  painted=$(now_ms)
  while [ $(( $(now_ms) - painted )) -lt 2000 ]; do sleep 0.01; done
  rss+=($(awk '/^VmRSS:/ { print int($2 / 1024) }' "/proc/$pid/status"))
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done

median() { printf '%s\n' "$@" | sort -n | sed -n 3p; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
t=$(median "${times[@]}"); c=$(median "${cpus[@]}"); mc=$(median "${mains[@]}")
et=$(median "${empty_times[@]}"); ec=$(median "${empty_cpus[@]}"); emc=$(median "${empty_mains[@]}")
m=$(median "${rss[@]}")
echo "empty window's first paint: ${empty_times[*]} ms, median $et ms; processor ${empty_cpus[*]} ms, median $ec ms (main thread $emc ms)"
echo "start to the menu's first paint: ${times[*]} ms, median $t ms (target 250); processor ${cpus[*]} ms, median $c ms (main thread $mc ms)"
echo "the menu against the empty window: $(ratio "$t" "$et") in time, $(ratio "$c" "$ec") in processor time, $(ratio "$mc" "$emc") on the main thread (target 1.25)"
echo "VmRSS 2 s after it: ${rss[*]} MB, median $m MB (target 200)"
[ "$t" -le 250 ] && [ "$m" -le 200 ] && [ $(( t * 100 )) -le $(( et * 125 )) ] && [ $(( c * 100 )) -le $(( ec * 125 )) ]
