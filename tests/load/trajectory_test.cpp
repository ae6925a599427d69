#include "load/trajectory.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "load/corrections.h"
#include "load/load_record.h"
#include "support/fixture_loads.h"

namespace {

class TrajectoryFunctions : public ::testing::Test {
 protected:
  TrajectoryFunctions() {
    current_load = {};
    comparison_load = {};
    second_load_active = 0;
  }
  ~TrajectoryFunctions() override {
    current_load = {};
    comparison_load = {};
    second_load_active = 0;
  }
  void set(double velocity, double bc, double wind_component = 0) {
    current_load.corrected_velocity = velocity;
    current_load.corrected_bc = bc;
    current_load.wind_component_fps = wind_component;
  }
};

}  // namespace

TEST_F(TrajectoryFunctions, DragConstantTakesTheLargerValueUpTo2600) {
  set(3000, 0.4);
  EXPECT_DOUBLE_EQ(drag_constant(), 0.0001143 / 0.4);
  EXPECT_DOUBLE_EQ(velocity_at(3000, 100), 3000 / std::exp(300 * 0.0001143 / 0.4));
  set(2601, 0.4);
  double above = drag_constant();
  set(2600, 0.4);
  EXPECT_DOUBLE_EQ(drag_constant() / above, 1.097112861);
}

TEST_F(TrajectoryFunctions, WorkedValuesAtOneRange) {
  set(3000, 0.4);
  double k = 0.0001143 / 0.4;
  double v = velocity_at(3000, 200);
  double t = time_of_flight(3000, 200);
  EXPECT_DOUBLE_EQ(t, (std::exp(600 * k) - 1) / (k * 3000));
  EXPECT_DOUBLE_EQ(energy_at(3000, 150), 3000.0 * 3000 * 150 / 7000 / 32.174 / 2);
  EXPECT_DOUBLE_EQ(drop_at(t, 3000, v), -(1 + 2 * std::sqrt(v / 3000)) * 64.32 * t * t);
  EXPECT_DOUBLE_EQ(drop_at(0.1, 3000, 3000), -3 * 64.32 * 0.01);
}

TEST_F(TrajectoryFunctions, AtTheMuzzle) {
  set(2800, 0.35);
  EXPECT_DOUBLE_EQ(velocity_at(2800, 0), 2800);
  EXPECT_EQ(time_of_flight(2800, 0), 0);
  EXPECT_EQ(drop_at(0, 2800, 2800), 0);
  EXPECT_DOUBLE_EQ(path_at(0, 1.5, 0, 100, -2.5), -1.5);
  EXPECT_EQ(wind_drift(2800, 0, 0, 10, 90), 0);
}

TEST_F(TrajectoryFunctions, WindDriftIsFullAt90AndNoneAt0) {
  set(2800, 0.35);
  double t = time_of_flight(2800, 300);
  struct Case {
    double angle, factor;
  } cases[] = {{0, 0}, {90, 1}, {30, std::sin(30 / 57.295780490442965)}, {270, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    EXPECT_NEAR(wind_drift(2800, 300, t, 10, c.angle), c.factor * 176 * (t - 900.0 / 2800), 1e-12);
  }
  EXPECT_GT(wind_drift(2800, 300, t, 10, 90), 0);
}

TEST_F(TrajectoryFunctions, PathIsZeroAtTheZeroRangeOnLevelGround) {
  set(2750, 0.409);
  current_load.elevation_angle = "0";
  for (double z : {100.0, 200.0, 300.0}) {
    double dz = zero_drop_for(2750, z);
    double d = drop_at(time_of_flight(2750, z), 2750, velocity_at(2750, z));
    EXPECT_DOUBLE_EQ(dz, d);
    EXPECT_NEAR(path_at(d, 1.5, z, z, dz), 0, 1e-12) << z;
  }
  // Level ground: d - h + (h - dz) x / z.
  EXPECT_DOUBLE_EQ(path_at(-10, 1.5, 150, 100, -2.5), -10 - 1.5 + 4 * 1.5);
}

TEST_F(TrajectoryFunctions, ElevationAngleUsesItsOwnDivisor) {
  current_load.elevation_angle = "30 ";
  EXPECT_DOUBLE_EQ(path_at(-10, 1.5, 150, 100, -2.5), -10 * std::cos(30 / 57.2957) - 1.5 + 4 * 1.5);
}

TEST_F(TrajectoryFunctions, ZeroDropLeavesOutTheWindAlongTheLineOfFire) {
  // Head wind of 14.67 ft/s: the zero is computed at the velocity before it,
  // with the drag constant of the velocity after it.
  set(2590, 0.4, 14.67);
  double v = 2590 + 14.67;
  double k = 0.0001143 / 0.4 * 1.097112861;
  EXPECT_DOUBLE_EQ(drag_constant(), k);
  double t = (std::exp(300 * k) - 1) / (k * v);
  double vz = v / std::exp(300 * k);
  EXPECT_DOUBLE_EQ(zero_drop_for(2590, 100), -(1 + 2 * std::sqrt(vz / v)) * 64.32 * t * t);
}

TEST_F(TrajectoryFunctions, SecondLoadActiveSwitchesTheLoadRead) {
  set(3000, 0.4, 0);
  current_load.elevation_angle = "0";
  comparison_load.corrected_velocity = 2500;
  comparison_load.corrected_bc = 0.2;
  comparison_load.wind_component_fps = 10;
  comparison_load.elevation_angle = "60";
  second_load_active = 1;
  EXPECT_DOUBLE_EQ(drag_constant(), 0.0001143 / 0.2 * 1.097112861);
  EXPECT_DOUBLE_EQ(path_at(-10, 0, 0, 100, 0), -10 * std::cos(60 / 57.2957));
  double second = zero_drop_for(2500, 100);
  second_load_active = 0;
  EXPECT_DOUBLE_EQ(drag_constant(), 0.0001143 / 0.4);
  EXPECT_NE(zero_drop_for(2500, 100), second);
  // The rows of the table are the current load's whatever the flag says.
  TableRow current = table_row(100);
  second_load_active = 1;
  TableRow again = table_row(100);
  EXPECT_EQ(second_load_active, 1);
  EXPECT_EQ(again.velocity, current.velocity);
}

TEST_F(TrajectoryFunctions, TableRowIsTheSequenceOfTheFunctions) {
  set(2800, 0.38);
  current_load.bullet_weight_gr = 150;
  current_load.sight_height_in = 1.5;
  current_load.zero_range_yd = 200;
  current_load.wind_speed_mph = 10;
  current_load.wind_angle_deg = 90;
  set_zero_drop();
  EXPECT_DOUBLE_EQ(current_load.zero_drop, zero_drop_for(2800, 200));
  TableRow r = table_row(300);
  double v = velocity_at(2800, 300), t = time_of_flight(2800, 300), d = drop_at(t, 2800, v);
  EXPECT_EQ(r.range, 300);
  EXPECT_EQ(r.velocity, v);
  EXPECT_EQ(r.energy, energy_at(v, 150));
  EXPECT_EQ(r.time, t);
  EXPECT_EQ(r.drop, d);
  EXPECT_EQ(r.path, path_at(d, 1.5, 300, 200, current_load.zero_drop));
  EXPECT_EQ(r.drift, wind_drift(2800, 300, t, 10, 90));
  EXPECT_NEAR(table_row(200).path, 0, 1e-9);
}

TEST_F(TrajectoryFunctions, ValuesThatCannotBeComputedAreNaN) {
  set(2800, 0);  // ballistic coefficient 0
  EXPECT_TRUE(std::isnan(drag_constant()));
  EXPECT_TRUE(std::isnan(velocity_at(2800, 100)));
  EXPECT_TRUE(std::isnan(time_of_flight(2800, 100)));
  EXPECT_TRUE(std::isnan(zero_drop_for(2800, 100)));
  set(0, 0.4);  // velocity 0
  EXPECT_EQ(velocity_at(0, 100), 0);
  EXPECT_TRUE(std::isnan(time_of_flight(0, 100)));
  EXPECT_TRUE(std::isnan(drop_at(0, 0, 0)));
  EXPECT_TRUE(std::isnan(wind_drift(0, 100, 1, 10, 90)));
  EXPECT_TRUE(std::isnan(path_at(-2, 1.5, 100, 0, -2)));  // zero range 0
  set(2800, -1e-6);  // the exponent runs out of range
  EXPECT_TRUE(std::isnan(velocity_at(2800, 1000)));
}

namespace {

// The row as the per-range functions give it, with the load made active the
// way the table and the comparison do.
TableRow row_by_functions(const Load& load, double x) {
  double vm = load.corrected_velocity;
  TableRow r{};
  r.range = x;
  r.velocity = velocity_at(vm, x);
  r.energy = energy_at(r.velocity, load.bullet_weight_gr);
  r.time = time_of_flight(vm, x);
  r.drop = drop_at(r.time, vm, r.velocity);
  r.path = path_at(r.drop, load.sight_height_in, x, load.zero_range_yd, load.zero_drop);
  r.drift = wind_drift(vm, x, r.time, load.wind_speed_mph, load.wind_angle_deg);
  return r;
}

bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool same_row(const TableRow& a, const TableRow& b) {
  return same_bits(a.range, b.range) && same_bits(a.velocity, b.velocity) && same_bits(a.energy, b.energy) &&
         same_bits(a.time, b.time) && same_bits(a.drop, b.drop) && same_bits(a.path, b.path) &&
         same_bits(a.drift, b.drift);
}

// Every row of a load from 0 to 1000 yards, as the current load and as the
// comparison load, and its zero drop.
void expect_trajectory_matches_functions(const Load& load, const std::string& what) {
  Trajectory path(load);
  for (int active : {0, 1}) {
    (active ? comparison_load : current_load) = load;
    second_load_active = active;
    EXPECT_TRUE(same_bits(zero_drop_of(load), zero_drop_for(load.corrected_velocity, load.zero_range_yd))) << what;
    for (double x = 0; x <= 1000; x += 12.5)
      EXPECT_TRUE(same_row(path.row(x), row_by_functions(load, x))) << what << " at " << x << " yd";
  }
  second_load_active = 0;
}

}  // namespace

TEST_F(TrajectoryFunctions, OneTrajectoryGivesTheFunctionsRowsToTheLastBit) {
  for (const LoadTexts& texts : {example_load(), mountain_load()}) {
    make_current(texts);
    expect_trajectory_matches_functions(current_load, texts.cartridge_name);
    EXPECT_TRUE(same_bits(table_row(300).path, row_by_functions(current_load, 300).path));
  }
  // A sweep over what a row depends on, with the loads that cannot be
  // computed (coefficient, velocity or zero range of 0) among them.
  for (const char* velocity : {"0", "1200", "2600", "2601", "3400", "4500"})
    for (const char* bc : {".1", ".409", "1.0", "0"})
      for (const char* elevation : {"0", "15", "-30", "89"})
        for (const char* wind_angle : {"0", "45", "90", "270"})
          for (const char* zero : {"100", "-50", "0"}) {
            LoadTexts t = mountain_load();
            t.muzzle_velocity = velocity;
            t.ballistic_coefficient = bc;
            t.elevation_angle = elevation;
            t.wind_angle = wind_angle;
            t.zero_range = zero;
            Load load;
            static_cast<LoadTexts&>(load) = t;
            parse_load(load);
            derive_load(load);
            expect_trajectory_matches_functions(load, std::string(velocity) + " fps, bc " + bc + ", elevation " +
                                                          elevation + ", wind " + wind_angle + ", zero " + zero);
          }
}
