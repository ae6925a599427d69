// Times the point-mass solver: one 1000 yd G7 trajectory of eleven rows,
// 100 yd apart, with the search for its zero. Goal: at most 40 times
// table_floor.
// Registers its benchmark only; the main is the bench program's, which
// reports the fastest repetition of each.
#include <benchmark/benchmark.h>

#include "fastest.h"

#include <vector>

#include "calculations/point_mass.h"
#include "calculations/truing.h"
#include "load/load_record.h"

namespace {

// .308 Win 175 gr, G7 .243, 2600 ft/s, 100 yd zero, a 10 mph crosswind.
Load long_range_load() {
  Load load;
  load.barrel_length = "24";
  load.table_barrel_length = "24";
  load.altitude = "0";
  load.temperature = "59";
  load.pressure = "29.92";
  load.wind_speed = "10";
  load.wind_angle = "90";
  load.elevation_angle = "0";
  load.muzzle_velocity = "2600";
  load.bullet_diameter = ".308";
  load.ballistic_coefficient = ".243";
  load.bullet_weight = "175";
  load.sight_height = "1.5";
  load.zero_range = "100";
  parse_load(load);
  return load;
}

void pointmass(benchmark::State& state) {
  const Shot shot = shot_of(long_range_load());
  const DragCurve g7(DragFunction::g7);
  std::vector<double> ranges;
  for (int yd = 0; yd <= 1000; yd += 100) ranges.push_back(yd);
  for (auto _ : state) benchmark::DoNotOptimize(point_mass_rows(shot, g7.points, {}, ranges));
}
BENCHMARK(pointmass)->Apply(with_fastest);

}  // namespace

namespace {

// The truing screen's wait: the muzzle velocity of the same load trued to
// the come-up that 2650 ft/s gives at 800 yd. Goal: 50 ms at most.
void truing(benchmark::State& state) {
  const Shot shot = shot_of(long_range_load());
  TrajectoryModel g7;
  g7.drag = DragFunction::g7;
  Observation come_up{800, Observation::Kind::come_up, 0};
  come_up.value = modelled(with_input(shot, TruedInput::muzzle_velocity, 2650), g7, come_up);
  for (auto _ : state) benchmark::DoNotOptimize(trued_value(shot, g7, TruedInput::muzzle_velocity, {come_up}));
}
BENCHMARK(truing)->Apply(with_fastest);

}  // namespace
