// Times the graph of key G: the chart and the figures line of the path view
// (the most work: root finding and the highest point), for the current load
// alone and for both loads of the comparison. Goal: well under 1 ms.
// Registers its benchmarks only; the main is the bench program's.
#include <benchmark/benchmark.h>

#include "load/corrections.h"
#include "load/load_record.h"
#include "load/trajectory.h"
#include "screens/graph.h"
#include "support/fixture_loads.h"

namespace {

// Every correction at work, and the example load beside it.
void both_loads() {
  make_current(mountain_load());
  set_zero_drop();
  static_cast<LoadTexts&>(comparison_load) = example_load();
  parse_load(comparison_load);
  derive_load(comparison_load);
}

void graph_path_view(benchmark::State& state) {
  both_loads();
  for (auto _ : state) {
    benchmark::DoNotOptimize(graph_chart(TrajectoryView::path, false));
    benchmark::DoNotOptimize(figures_line(current_load, TrajectoryView::path));
  }
}
BENCHMARK(graph_path_view);

void graph_comparison_path_view(benchmark::State& state) {
  both_loads();
  for (auto _ : state) {
    benchmark::DoNotOptimize(graph_chart(TrajectoryView::path, true));
    benchmark::DoNotOptimize(figures_line(current_load, TrajectoryView::path));
    benchmark::DoNotOptimize(figures_line(comparison_load, TrajectoryView::path));
  }
}
BENCHMARK(graph_comparison_path_view);

}  // namespace
