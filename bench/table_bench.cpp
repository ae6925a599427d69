// Timings of the arithmetic: one ballistics table as the main screen computes
// it, beside its floor (the same arithmetic as a bare loop, the per-table
// constants computed once); the point-blank search for a typical and the
// slowest load; the main screen drawn onto the grid.
// With --figures=FILE and --details=FILE, writes the fastest times there as
// "name: value unit" lines: the table and the searches, then the others.
#include <benchmark/benchmark.h>

#include "fastest.h"
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "calculations/point_blank_search.h"
#include "console/console.h"
#include "load/corrections.h"
#include "load/load_record.h"
#include "load/trajectory.h"
#include "load/units.h"
#include "platform/scripted_terminal.h"
#include "program/main_menu.h"
#include "screens/ballistics_table.h"
#include "support/fixture_loads.h"

namespace {

using Table = std::array<TableRow, 11>;

// The table as the main screen computes it (draw_table_rows).
Table program_table() {
  Table rows{};
  size_t n = 0;
  Trajectory trajectory(shot_of(current_load));
  for (double x : table_ranges(current_load.step_yards)) rows.at(n++) = trajectory.row(x);
  return rows;
}

// The program's table arithmetic, operation for operation, with everything
// that does not depend on the range taken out of the loop.
// The shot is made once; its corrections are part of the table.
Table floor_table(const Shot& s) {
  const double wind_along = s.wind_speed * units::fps_per_mph * std::cos(s.wind_angle / units::degrees_per_radian);
  const double c = whole_muzzle_velocity(s) - 1000;
  const double rate = c >= 1000 ? 5 * std::trunc(c / 500) + 5 : 5 * std::trunc(c / 1000);
  const double v = s.muzzle_velocity - rate * (s.table_barrel_length - s.barrel_length) - wind_along;
  const AltitudeRow air = standard_air(s.altitude);
  const double bc = s.ballistic_coefficient * air.factor * (1 + (s.temperature - air.temperature) / (air.temperature + 459.4)) *
                    (1 - (s.pressure - air.pressure) / air.pressure);
  double k = units::drag_fast / bc;
  if (!(v > units::drag_threshold_fps)) k = k * 1.097112861;
  const double cos_theta = std::cos(s.elevation_angle / units::hill_degrees_per_radian);
  const double wind = std::sin(s.wind_angle / units::degrees_per_radian) * (s.wind_speed * 17.6);
  const double sight = s.sight_height;
  const double zero = s.zero_range;

  const double vw = v + wind_along;
  const double ez = std::exp(3 * k * zero);
  const double tz = (ez - 1) / (k * vw);
  const double zero_drop = -(1 + 2 * std::sqrt(vw / ez / vw)) * units::drop_factor * tz * tz;

  Table rows{};
  for (int i = 0; i <= 10; ++i) {
    const double x = i * s.step_distance;
    TableRow& r = rows[static_cast<size_t>(i)];
    r.range = x;
    const double e = std::exp(3 * k * x);
    r.velocity = v / e;
    r.energy = r.velocity * r.velocity * s.bullet_weight / units::grains_per_pound / units::gravity / 2;
    r.time = (e - 1) / (k * v);
    r.drop = -(1 + 2 * std::sqrt(r.velocity / v)) * units::drop_factor * r.time * r.time;
    r.path = r.drop * cos_theta - sight + (sight - zero_drop) * x / zero;
    r.drift = wind * (r.time - 3 * x / v);
  }
  return rows;
}

bool same_bits(const Table& a, const Table& b) { return std::memcmp(a.data(), b.data(), sizeof(Table)) == 0; }

// Every correction at work: short barrel, altitude, quartering wind, uphill.
void table(benchmark::State& state) {
  make_current(mountain_load());
  for (auto _ : state) benchmark::DoNotOptimize(program_table());
}
BENCHMARK(table)->Apply(with_fastest);

void table_floor(benchmark::State& state) {
  make_current(mountain_load());
  const Shot shot = shot_of(current_load);
  for (auto _ : state) benchmark::DoNotOptimize(floor_table(shot));
}
BENCHMARK(table_floor)->Apply(with_fastest);

void pbr_typical(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(point_blank_search(3000, 0.4, 1.5, big_game_radius));
}
BENCHMARK(pbr_typical)->Apply(with_fastest);

// The slowest of a sweep of velocity 1000-4500 ft/s, BC 0.1-1.0, sight
// 0.1-3 in and both radii: no zero below 450 yards reaches the radius.
void pbr_worst(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(point_blank_search(4500, 1.0, 0.1, big_game_radius));
}
BENCHMARK(pbr_worst)->Apply(with_fastest);

void main_screen_draw(benchmark::State& state) {
  make_current(mountain_load());
  ScriptedTerminal terminal;
  Console con(terminal);
  set_console(&con);
  for (auto _ : state) {
    draw_main_screen();
    benchmark::DoNotOptimize(con.screen());
  }
  set_console(nullptr);
}
BENCHMARK(main_screen_draw)->Apply(with_fastest);

// Keeps the fastest of each benchmark's repetitions, in microseconds.
class FastestReporter : public benchmark::ConsoleReporter {
 public:
  FastestReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
  std::map<std::string, double> fastest_us;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
        fastest_us[run.run_name.function_name] =
            run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMicrosecond) /
            benchmark::GetTimeUnitMultiplier(run.time_unit);
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string figures, details;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.starts_with("--figures=")) figures = arg.substr(10);
    else if (arg.starts_with("--details=")) details = arg.substr(10);
    else args.push_back(argv[i]);
  }
  // A floor that computes something else would measure nothing.
  for (const LoadTexts& load : {example_load(), mountain_load()}) {
    make_current(load);
    if (!same_bits(program_table(), floor_table(shot_of(current_load)))) {
      std::fprintf(stderr, "velocitra_bench: the floor's table differs from the program's for %s\n",
                   load.cartridge_name.c_str());
      return 1;
    }
  }
  // Short repetitions in random order: a table and its floor see the same load.
  static char repetitions[] = "--benchmark_repetitions=10";
  static char min_time[] = "--benchmark_min_time=0.1";
  static char interleaving[] = "--benchmark_enable_random_interleaving=true";
  static char aggregates[] = "--benchmark_report_aggregates_only=true";
  args.insert(args.begin() + 1, {repetitions, min_time, interleaving, aggregates});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;
  FastestReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto write = [&](const std::string& path, std::initializer_list<const char*> names) {
    if (path.empty()) return true;
    FILE* out = std::fopen(path.c_str(), "w");
    if (out)
      for (const char* name : names)
        if (auto found = reporter.fastest_us.find(name); found != reporter.fastest_us.end())
          std::fprintf(out, "%s_us: %.3f us\n", name, found->second);
    if (out && std::fclose(out) == 0) return true;
    std::fprintf(stderr, "velocitra_bench: cannot write %s\n", path.c_str());
    return false;
  };
  bool written = write(figures, {"table", "table_floor", "pbr_typical", "pbr_worst", "graph", "pointmass", "hit", "truing"});
  written = write(details, {"main_screen_draw", "graph_comparison"}) && written;
  return written ? 0 : 1;
}
