// Times the ballistics table: the eleven rows alone, and the whole main
// screen drawn onto the grid.
#include <benchmark/benchmark.h>

#include "load/corrections.h"
#include "load/load_record.h"
#include "load/trajectory.h"
#include "screens/calculators/point_blank.h"
#include "console/console.h"
#include "platform/scripted_terminal.h"
#include "program/main_menu.h"
#include "support/fixture_loads.h"

namespace {

// Every correction at work: short barrel, altitude, quartering wind, uphill.
void example_load() {
  make_current(mountain_load());
  set_zero_drop();
}

void eleven_table_rows(benchmark::State& state) {
  example_load();
  for (auto _ : state) {
    for (int i = 0; i <= 10; ++i) benchmark::DoNotOptimize(table_row(i * 50.0));
  }
}
BENCHMARK(eleven_table_rows);

void main_screen_draw(benchmark::State& state) {
  example_load();
  ScriptedTerminal terminal;
  Console con(terminal);
  set_console(&con);
  for (auto _ : state) {
    draw_main_screen();
    benchmark::DoNotOptimize(con.screen());
  }
  set_console(nullptr);
}
BENCHMARK(main_screen_draw);

// The slowest search found: a very fast, very flat load with a low sight,
// where no zero below 450 yards reaches the big-game radius.
void point_blank_slowest(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(point_blank_search(4290, 2.37, 0.11, big_game_radius));
}
BENCHMARK(point_blank_slowest);

void point_blank_typical(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(point_blank_search(3000, 0.4, 1.5, big_game_radius));
}
BENCHMARK(point_blank_typical);

}  // namespace

BENCHMARK_MAIN();
