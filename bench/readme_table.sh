#!/bin/sh
# Prints the README's performance table from the figures of the last
# `make bench` (in build-bench/, or the folder given).
# Usage: bench/readme_table.sh [BENCH_BUILD]
set -eu
dir=${1:-build-bench}
cat "$dir/micro.figures" "$dir/micro.details" "$dir/terminal.figures" "$dir/terminal.details" | awk '
  { sub(/:$/, "", $1); v[$1] = $2 }
  function ratio(a, b) { return b > 0 ? sprintf("%.1f ×", a / b) : "–" }
  END {
    print "| figure | this run | against |"
    print "|---|---|---|"
    printf "| `table_us`: one eleven-row table as the main screen computes it (every correction at work) | %.2f µs | %s `table_floor_us`, the same arithmetic as a bare loop: %.2f µs |\n",
      v["table_us"], ratio(v["table_us"], v["table_floor_us"]), v["table_floor_us"]
    printf "| `pbr_typical_us`: point-blank search, 3000 ft/s, BC .400, sight 1.5 in, big game | %.1f µs | |\n",
      v["pbr_typical_us"]
    printf "| `pbr_worst_us`: the slowest of the sweep, 4500 ft/s, BC 1.0, sight 0.1 in, big game | %.1f µs | |\n",
      v["pbr_worst_us"]
    printf "| `exec_to_title_ms`: start to the title screen drawn | %.2f ms | %s `bare_process_ms`, start to the first byte of `tput clear`: %.2f ms |\n",
      v["exec_to_title_ms"], ratio(v["exec_to_title_ms"], v["bare_process_ms"]), v["bare_process_ms"]
    printf "| `key_to_main_ms`: a key at the title to the main screen drawn | %.2f ms | %s a bare process echoing a key: %.2f ms |\n",
      v["key_to_main_ms"], ratio(v["key_to_main_ms"], v["key_echo_ms"]), v["key_echo_ms"]
    printf "| `idle_wakeups_per_s`: wake-ups a second idle at the main menu | %.1f | %.1f a second in an editor; %d over the title pause, %d over 2.5 s of a help screen |\n",
      v["idle_wakeups_per_s"], v["editor_wakeups_per_s"], v["title_pause_wakeups"], v["help_pause_wakeups"]
    printf "| `redraw_bytes`, `redraw_writes`: the main screen first drawn, from the title | %d bytes in %d writes | return from an editor with nothing changed: %d bytes in %d writes; with one field changed: %d bytes in %d writes |\n",
      v["redraw_bytes"], v["redraw_writes"], v["redraw_unchanged_bytes"], v["redraw_unchanged_writes"],
      v["redraw_one_field_bytes"], v["redraw_one_field_writes"]
    printf "| `graph_us`: the graph of key G, chart and figures of the path view | %.1f µs | %.1f µs with the comparison load beside it |\n",
      v["graph_us"], v["graph_comparison_us"]
    printf "| `pointmass_us`: one 1000 yd G7 trajectory of eleven rows with its zero search (goal: 40 × `table_floor_us` at most) | %.1f µs | %s `table_floor_us`; %s `table_us`, the current model |\n",
      v["pointmass_us"], ratio(v["pointmass_us"], v["table_floor_us"]), ratio(v["pointmass_us"], v["table_us"])
    printf "| `hit_us`: one `--hit` table of eleven rows to 1000 yd, G7, four standard deviations (goal: 300 × `pointmass_us` at most) | %.0f µs | %s `pointmass_us` |\n",
      v["hit_us"], ratio(v["hit_us"], v["pointmass_us"])
    printf "| one main screen drawn onto the grid (no terminal) | %.1f µs | |\n", v["main_screen_draw_us"]
  }'
