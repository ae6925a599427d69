#!/bin/sh
# Figures of the real program in a tmux terminal of 80 x 25:
#  - time from start to the main screen, with a key pressed at once;
#  - bytes sent to the terminal on returning from the environment editor with
#    nothing changed, against a full repaint of the screen;
#  - CPU used over ten seconds while idle on the title screen, the main menu
#    and a help screen's pause.
# Usage: bench/terminal_figures.sh path/to/velocitra
set -eu
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
examples=$(cd "$(dirname "$0")/../examples" && pwd)
work=$(mktemp -d /tmp/velocitra-bench-XXXXXX)
runs=0
sock=velocitra-bench-$$-0
trap 'tmux -L $sock kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$examples/start.up" "$work/"

start() {  # each run on a server of its own
  tmux -L $sock kill-server 2>/dev/null || true
  runs=$((runs + 1)); sock=velocitra-bench-$$-$runs
  tmux -L $sock -f /dev/null new-session -d -x 80 -y 25 \
    "cd $work && exec env LANG=C.UTF-8 TERM=tmux-256color $binary" \; set -g escape-time 0 \; \
    pipe-pane -o "cat >> $work/pane.out"
}
screen_has() { tmux -L $sock capture-pane -p | grep -q -F "$1"; }
wait_for() { i=0; while ! screen_has "$1"; do i=$((i + 1)); [ $i -lt 2000 ] || exit 1; sleep 0.005; done; }
pid() { tmux -L $sock display -p '#{pane_pid}'; }
# CPU time in ms from the scheduler's nanoseconds.
cpu_ms() { awk '{printf "%.1f", $1 / 1000000}' /proc/"$1"/schedstat; }
now_ms() { date +%s%3N; }
idle() {  # label
  p=$(pid); a=$(cpu_ms "$p"); sleep 10; b=$(cpu_ms "$p")
  echo "idle CPU over 10 s, $1: $(awk -v a="$a" -v b="$b" 'BEGIN{printf "%.1f", b - a}') ms"
}

# Start to main screen, a key sent as soon as the title shows.
total=0
for run in 1 2 3 4 5; do
  t0=$(now_ms); start
  # The title clears the keyboard as it appears; the key follows just after.
  wait_for "32 BIT OS/2"; sleep 0.05; tmux -L $sock send-keys x
  i=0
  while ! screen_has "System, Rifle, Quit"; do
    i=$((i + 1)); [ $((i % 60)) -ne 0 ] || tmux -L $sock send-keys x
    sleep 0.005
  done
  t1=$(now_ms); total=$((total + t1 - t0))
done
echo "start to main screen (key at once), mean of 5: $((total / 5)) ms"

# Bytes: a full repaint (title to main screen: every cell changes) and the
# return from E.
start; wait_for "32 BIT OS/2"; sleep 0.3
: > "$work/pane.out"
tmux -L $sock send-keys x; wait_for "System, Rifle, Quit"; sleep 0.3
full=$(wc -c < "$work/pane.out")
: > "$work/pane.out"
tmux -L $sock send-keys e; wait_for "ENVIRONMENTAL VARIABLES"; sleep 0.3
: > "$work/pane.out"
tmux -L $sock send-keys Escape; wait_for "System, Rifle, Quit"; sleep 0.3
back=$(wc -c < "$work/pane.out")
echo "bytes sent on return from the environment editor, nothing changed: $back"
echo "bytes sent for a full repaint of the 80 x 25 main screen: $full"

# Idle CPU.
start; wait_for "32 BIT OS/2"
p=$(pid); a=$(cpu_ms "$p"); sleep 3; b=$(cpu_ms "$p")
echo "idle CPU on the title screen, its 3 s: $(awk -v a="$a" -v b="$b" 'BEGIN{printf "%.1f", b - a}') ms"
wait_for "System, Rifle, Quit"; idle "main menu"
tmux -L $sock send-keys F1; wait_for "HELP SCREEN"
p=$(pid); a=$(cpu_ms "$p"); sleep 2; b=$(cpu_ms "$p")
echo "CPU during a help screen's pause (2 s): $(awk -v a="$a" -v b="$b" 'BEGIN{printf "%.1f", b - a}') ms"
tmux -L $sock send-keys x; idle "help screen after its pause"
