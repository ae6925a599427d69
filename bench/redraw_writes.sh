#!/bin/sh
# Bytes and write(2) calls the program sends to an 80 x 25 terminal (tmux)
# for one screen update, counted with strace:
#  - the first draw (start to the title shown);
#  - the return from the environment editor with nothing changed;
#  - one typed character in a field of the editor.
# Ends with the return from the editor as `redraw_bytes` and `redraw_writes`.
# Usage: bench/redraw_writes.sh path/to/velocitra
set -eu
command -v strace >/dev/null || { echo "redraw_writes.sh needs strace (apt-get install strace)"; exit 1; }
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
examples=$(cd "$(dirname "$0")/../examples" && pwd)
work=$(mktemp -d /tmp/velocitra-writes-XXXXXX)
sock=velocitra-writes-$$
trap 'tmux -L $sock kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$examples/start.up" "$work/"
log=$work/writes.txt

tmux -L $sock -f /dev/null new-session -d -x 80 -y 25 \
  "cd $work && exec env LANG=C.UTF-8 TERM=tmux-256color strace -o $log -e trace=write -e signal=none $binary" \; \
  set -g escape-time 0

screen_has() { tmux -L $sock capture-pane -p | grep -q -F "$1"; }
wait_for() { i=0; while ! screen_has "$1"; do i=$((i + 1)); [ $i -lt 1000 ] || exit 1; sleep 0.01; done; sleep 0.3; }
mark() { wc -l < "$log"; }
# Writes to the terminal between two marks: "bytes writes".
count() { sed -n "$(($1 + 1)),$2p" "$log" | awk '/^write\(1,/ { n++; b += $NF } END { printf "%d %d", b, n }'; }
show() { set -- $2 "$1"; echo "$3: $1 bytes in $2 writes"; }

wait_for "32 BIT OS/2"
first=$(count 0 "$(mark)")
show "first draw (title)" "$first"
# The title ends by itself; the menu follows.
wait_for "System, Rifle, Quit"
tmux -L $sock send-keys e; wait_for "ENVIRONMENTAL VARIABLES"
a=$(mark); tmux -L $sock send-keys 5; wait_for "Enter Altitude:"; b=$(mark)
show "one typed character" "$(count "$a" "$b")"
tmux -L $sock send-keys BSpace; sleep 0.3
a=$(mark); tmux -L $sock send-keys Escape; wait_for "System, Rifle, Quit"; b=$(mark)
back=$(count "$a" "$b")
show "return from the environment editor, nothing changed" "$back"
set -- $back
echo "redraw_bytes: $1 bytes"
echo "redraw_writes: $2 writes"
