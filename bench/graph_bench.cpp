// Times the graph of key G: the chart and the figures line of the path view
// (the most work: root finding and the highest point), for the current load
// alone and for both loads of the comparison. Goal: well under 1 ms.
// Registers its benchmarks only; the main is the bench program's, which
// reports the fastest repetition of each.
#include <benchmark/benchmark.h>

#include "fastest.h"

#include "load/load_record.h"
#include "load/trajectory.h"
#include "screens/graph.h"
#include "support/fixture_loads.h"

namespace {

// Every correction at work, and the example load beside it.
void both_loads() {
  make_current(mountain_load());
  make_comparison(example_load());
}

void graph(benchmark::State& state) {
  both_loads();
  for (auto _ : state) {
    benchmark::DoNotOptimize(graph_chart(TrajectoryView::path, false));
    benchmark::DoNotOptimize(figures_line(current_load, TrajectoryView::path));
  }
}
BENCHMARK(graph)->Apply(with_fastest);

void graph_comparison(benchmark::State& state) {
  both_loads();
  for (auto _ : state) {
    benchmark::DoNotOptimize(graph_chart(TrajectoryView::path, true));
    benchmark::DoNotOptimize(figures_line(current_load, TrajectoryView::path));
    benchmark::DoNotOptimize(figures_line(comparison_load, TrajectoryView::path));
  }
}
BENCHMARK(graph_comparison)->Apply(with_fastest);

}  // namespace
