#include "calculations/trajectory_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calculations/trajectory_model.h"
#include "load/load_record.h"
#include "load/trajectory.h"
#include "support/fixture_loads.h"

namespace {

// The working values of a load as the corrections leave them.
struct Working {
  double velocity, bc, sight_height, zero_range;
  const char* elevation_angle;
  double wind_component, wind_speed, wind_angle;
};

// A load with these working values: standard sea-level air and equal
// barrels, so that only the wind corrects the velocity; the wind's speed and
// angle chosen to give both its component along the line of fire and the
// crosswind of the speed and angle given.
Load working_load(const Working& w, int step = 0) {
  constexpr double per_radian = 57.295780490442965;
  Load load;
  load.altitude = "0";
  load.temperature_f = 59;
  load.pressure_inhg = 29.53;
  load.muzzle_velocity = std::to_string(static_cast<int>(w.velocity + w.wind_component));
  load.bc_value = w.bc;
  load.sight_height_in = w.sight_height;
  load.zero_range_yd = w.zero_range;
  load.elevation_angle = w.elevation_angle;
  double across = w.wind_speed * std::sin(w.wind_angle / per_radian), along = w.wind_component / 1.467;
  load.wind_speed_mph = std::hypot(across, along);
  load.wind_angle_deg = std::atan2(across, along) * per_radian;
  load.step_yards = step;
  return load;
}

class TrajectoryFigures : public ::testing::Test {
 protected:
  ~TrajectoryFigures() override { current_load = {}; }
};

// Worked values from a separate calculation of the same formulas (dense
// sampling and bisection), to four decimals.
struct Worked {
  const char* name;
  Working load;
  int step;
  double near_zero, far_zero, highest, highest_at, last_drop, last_drift;
};

const Worked worked[] = {
    // 1.5 in sight, 100 yd zero, level, no wind.
    {"example", {2820, 0.409, 1.5, 100, "0", 0, 0, 0}, 25, 62.6811, 100.0, 0.08715, 81.4378, -15.77253, 0},
    // Uphill, head wind along the line, quartering wind; the chart ends at
    // 100 yd, the highest point and the far zero lie beyond it.
    {"uphill", {3000, 0.45, 1.6, 200, "15", -10, 10, 45}, 10, 36.1565, 209.1066, 1.68330, 124.5279, -2.03147, 0.48643},
    // Slow and below 2600 fps, wind from the left.
    {"slow", {2400, 0.25, 2.5, 150, "0", 0, 15, 270}, 25, 45.2470, 150.0, 1.11235, 98.9953, -24.60060, -17.66194},
};

TEST_F(TrajectoryFigures, MatchWorkedValues) {
  for (const Worked& w : worked) {
    SCOPED_TRACE(w.name);
    const Load load = working_load(w.load);
    const double last = chart_last_range(w.step);
    EXPECT_DOUBLE_EQ(last, 10.0 * w.step);
    PathFigures f = path_figures(shot_of(load), model_in_force, last);
    ASSERT_TRUE(f.near_zero && f.far_zero);
    EXPECT_NEAR(*f.near_zero, w.near_zero, 1e-3);
    EXPECT_NEAR(*f.far_zero, w.far_zero, 1e-3);
    EXPECT_NEAR(f.highest, w.highest, 1e-4);
    EXPECT_NEAR(f.highest_at, w.highest_at, 1e-2);
    EXPECT_NEAR(trajectory_value(shot_of(load), model_in_force, TrajectoryView::drop, last), w.last_drop, 1e-4);
    EXPECT_NEAR(trajectory_value(shot_of(load), model_in_force, TrajectoryView::drift, last), w.last_drift, 1e-4);
    EXPECT_FALSE(undrawable_reason(shot_of(load), model_in_force, w.step));
  }
}

TEST_F(TrajectoryFigures, TheExampleLoadAsTheTableShowsIt) {
  make_current(example_load());
  for (double x : {0.0, 25.0, 100.0, 250.0}) {
    TableRow row = Trajectory(shot_of(current_load)).row(x);
    TrajectoryValues v = trajectory_at(shot_of(current_load), model_in_force, x);
    EXPECT_DOUBLE_EQ(v.path, row.path) << x;
    EXPECT_DOUBLE_EQ(v.drop, row.drop) << x;
    EXPECT_DOUBLE_EQ(v.drift, row.drift) << x;
  }
  PathFigures f = path_figures(shot_of(current_load), model_in_force, 250);
  EXPECT_NEAR(*f.near_zero, 62.6811, 1e-3);
  EXPECT_NEAR(*f.far_zero, 100, 1e-6);
}

TEST_F(TrajectoryFigures, PathsThatStartOnOrNeverReachTheLineOfSight) {
  // No sight height: the path starts on the line of sight.
  PathFigures f = path_figures(shot_of(working_load({2820, 0.409, 0, 100, "0", 0, 0, 0})), model_in_force, 250);
  EXPECT_EQ(f.near_zero, 0.0);
  EXPECT_NEAR(*f.far_zero, 100, 1e-6);
  EXPECT_NEAR(f.highest, 0.59415, 1e-4);
  EXPECT_NEAR(f.highest_at, 50.6983, 1e-2);

  // A zero range below 0 (only a file can hold one) tilts the line of sight
  // down: the path stays below it and is highest at the muzzle.
  f = path_figures(shot_of(working_load({2820, 0.409, 1.5, -100, "0", 0, 0, 0})), model_in_force, 250);
  EXPECT_FALSE(f.near_zero);
  EXPECT_FALSE(f.far_zero);
  EXPECT_DOUBLE_EQ(f.highest, -1.5);
  EXPECT_DOUBLE_EQ(f.highest_at, 0);

  // Straight up the hill the drop no longer bends the path down: it crosses
  // once and never comes back.
  f = path_figures(shot_of(working_load({2820, 0.409, 1.5, 100, "90", 0, 0, 0})), model_in_force, 250);
  EXPECT_TRUE(f.near_zero);
  EXPECT_FALSE(f.far_zero);
  EXPECT_TRUE(std::isfinite(f.highest));
  // It has no highest point: the highest on the chart, at its last range.
  EXPECT_NEAR(f.highest, 8.02787, 1e-4);
  EXPECT_DOUBLE_EQ(f.highest_at, 250);
  f = path_figures(shot_of(working_load({2820, 0.409, 1.5, 100, "99", 0, 0, 0})), model_in_force, 250);
  EXPECT_NEAR(*f.near_zero, 38.0337, 1e-3);
  EXPECT_FALSE(f.far_zero);
  EXPECT_NEAR(f.highest, 10.49524, 1e-4);
  EXPECT_DOUBLE_EQ(f.highest_at, 250);
}

TEST_F(TrajectoryFigures, LoadsThatCannotBeDrawnSayWhy) {
  const Working good{2820, 0.409, 1.5, 100, "0", 0, 0, 0};
  struct Case {
    Working load;
    int step;
    const char* reason;
  };
  const Case cases[] = {
      {{2820, 0, 1.5, 100, "0", 0, 0, 0}, 25, "the ballistic coefficient is not above 0"},
      {{2820, -0.4, 1.5, 100, "0", 0, 0, 0}, 25, "the ballistic coefficient is not above 0"},
      {{0, 0.409, 1.5, 100, "0", 0, 0, 0}, 25, "the muzzle velocity is not above 0"},
      {{2820, 0.409, 1.5, 0, "0", 0, 0, 0}, 25, "the zero range is 0"},
      {good, 0, "the range step is below 1 yard"},
      {good, -5, "the range step is below 1 yard"},
      // Slowed to nothing long before the end of the chart.
      {{2820, 0.0001, 1.5, 100, "0", 0, 0, 0}, 999, "its trajectory cannot be computed out to the last range"},
  };
  for (const Case& c : cases) {
    auto reason = undrawable_reason(shot_of(working_load(c.load)), model_in_force, c.step);
    ASSERT_TRUE(reason) << c.reason;
    EXPECT_EQ(*reason, c.reason);
  }
  // A damaged start-up file: texts without numbers.
  LoadTexts damaged = example_load();
  damaged.ballistic_coefficient = "junk";
  make_current(damaged);
  EXPECT_EQ(undrawable_reason(shot_of(current_load), model_in_force, 25), "the ballistic coefficient is not above 0");
  EXPECT_FALSE(undrawable_reason(shot_of(working_load(good)), model_in_force, 25));
  EXPECT_EQ(undrawable_reason(shot_of(Load{}), model_in_force, 25), "the ballistic coefficient is not above 0");
}

TEST_F(TrajectoryFigures, PeakAndZeroSearchOnKnownFunctions) {
  auto parabola = [](double x) { return 2 - (x - 3) * (x - 3); };
  Peak top = highest_of(parabola, 0, 1000, 7);  // the peak falls between coarse samples
  EXPECT_NEAR(top.at, 3, 1e-6);
  EXPECT_NEAR(top.value, 2, 1e-9);
  EXPECT_NEAR(zero_between(parabola, 0, 3), 3 - std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(zero_between(parabola, 3, 1000), 3 + std::sqrt(2.0), 1e-9);
  EXPECT_EQ(zero_between([](double x) { return x - 5; }, 5, 10), 5);
  // A peak at either end.
  EXPECT_NEAR(highest_of([](double x) { return -x; }, 0, 10, 20).at, 0, 1e-9);
  EXPECT_NEAR(highest_of([](double x) { return x; }, 0, 10, 20).at, 10, 1e-9);
}

}  // namespace
