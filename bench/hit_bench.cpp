// Times one hit-probability table: eleven rows, 0 to 1000 yd, of the
// 1000 yd G7 load, with four standard deviations set (muzzle velocity,
// wind speed, range, precision). Goal: at most 300 times pointmass_us.
#include <benchmark/benchmark.h>

#include "fastest.h"

#include <vector>

#include "calculations/hit_probability.h"
#include "support/fixture_loads.h"

namespace {

void hit(benchmark::State& state) {
  Load load;
  static_cast<LoadTexts&>(load) = thousand_yard_load();
  parse_load(load);
  const Shot shot = shot_of(load);
  TrajectoryModel g7;
  g7.drag = DragFunction::g7;
  std::vector<double> ranges;
  for (int yd = 0; yd <= 1000; yd += 100) ranges.push_back(yd);
  const HitTarget target{true, 10, 0, false};
  ShotSpreads spreads;
  spreads.muzzle_velocity = 10;
  spreads.wind_speed = 2;
  spreads.range = 5;
  spreads.precision = 0.5;
  for (auto _ : state) benchmark::DoNotOptimize(hit_rows(shot, g7, ranges, target, spreads));
}
BENCHMARK(hit)->Apply(with_fastest);

}  // namespace
