#include "load/trajectory.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "load/conversions.h"
#include "load/corrections.h"
#include "load/load_record.h"
#include "support/fixture_loads.h"

namespace {

// A shot whose corrections leave the velocity and the coefficient as given:
// standard sea-level air, equal barrels, no wind unless asked.
Shot plain_shot(double velocity, double bc, double wind_speed = 0, double wind_angle = 90) {
  Shot s;
  s.muzzle_velocity = velocity;
  s.ballistic_coefficient = bc;
  s.temperature = 59;
  s.pressure = 29.53;
  s.barrel_length = s.table_barrel_length = 24;
  s.wind_speed = wind_speed;
  s.wind_angle = wind_angle;
  s.bullet_weight = 150;
  s.sight_height = 1.5;
  s.zero_range = 100;
  return s;
}

}  // namespace

TEST(Trajectory, DragConstantTakesTheLargerValueUpTo2600) {
  EXPECT_DOUBLE_EQ(Trajectory(plain_shot(3000, 0.4)).drag_constant(), 0.0001143 / 0.4);
  EXPECT_DOUBLE_EQ(Trajectory(plain_shot(3000, 0.4)).velocity_at(100), 3000 / std::exp(300 * 0.0001143 / 0.4));
  double above = Trajectory(plain_shot(2601, 0.4)).drag_constant();
  EXPECT_DOUBLE_EQ(Trajectory(plain_shot(2600, 0.4)).drag_constant() / above, 1.097112861);
  EXPECT_DOUBLE_EQ(drag_constant_of(2600, 0.4) / drag_constant_of(2601, 0.4), 1.097112861);
}

TEST(Trajectory, WorkedValuesAtOneRange) {
  Trajectory path(plain_shot(3000, 0.4));
  double k = 0.0001143 / 0.4;
  TableRow r = path.row(200);
  double t = (std::exp(600 * k) - 1) / (k * 3000);
  EXPECT_DOUBLE_EQ(r.time, t);
  EXPECT_DOUBLE_EQ(r.velocity, 3000 / std::exp(600 * k));
  EXPECT_DOUBLE_EQ(r.energy, r.velocity * r.velocity * 150 / 7000 / 32.174 / 2);
  EXPECT_DOUBLE_EQ(r.drop, -(1 + 2 * std::sqrt(r.velocity / 3000)) * 64.32 * t * t);
  EXPECT_DOUBLE_EQ(energy_at(3000, 150), 3000.0 * 3000 * 150 / 7000 / 32.174 / 2);
  EXPECT_DOUBLE_EQ(drop_at(0.1, 3000, 3000), -3 * 64.32 * 0.01);
}

TEST(Trajectory, AtTheMuzzle) {
  TableRow r = Trajectory(plain_shot(2800, 0.35, 10, 90)).row(0);
  EXPECT_NEAR(r.velocity, 2800, 1e-6);  // 90 degrees leaves a trace of head wind
  EXPECT_EQ(r.time, 0);
  EXPECT_EQ(r.drop, 0);
  EXPECT_DOUBLE_EQ(r.path, -1.5);
  EXPECT_EQ(r.drift, 0);
}

TEST(Trajectory, WindDriftIsFullAt90AndNoneAt0) {
  struct Case {
    double angle, factor;
  } cases[] = {{0, 0}, {90, 1}, {30, std::sin(30 / 57.295780490442965)}, {270, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    Trajectory path(plain_shot(2800, 0.35, 10, c.angle));
    TableRow r = path.row(300);
    double v = path.corrected_velocity();
    EXPECT_NEAR(r.drift, c.factor * 176 * (r.time - 900.0 / v), 1e-12);
  }
  EXPECT_GT(Trajectory(plain_shot(2800, 0.35, 10, 90)).row(300).drift, 0);
}

TEST(Trajectory, PathIsZeroAtTheZeroRangeOnLevelGround) {
  for (double z : {100.0, 200.0, 300.0}) {
    Shot s = plain_shot(2750, 0.409);
    s.zero_range = z;
    Trajectory path(s);
    EXPECT_DOUBLE_EQ(path.zero_drop(), path.row(z).drop);
    EXPECT_DOUBLE_EQ(path.zero_drop_at(z), path.zero_drop());
    EXPECT_NEAR(path.row(z).path, 0, 1e-12) << z;
  }
  // Level ground: d - h + (h - dz) x / z.
  Trajectory path(plain_shot(2750, 0.409));
  double dz = path.zero_drop();
  EXPECT_DOUBLE_EQ(path.path_at(-10, 150), -10 - 1.5 + (1.5 - dz) * 1.5);
}

TEST(Trajectory, ElevationAngleUsesItsOwnDivisor) {
  Shot s = plain_shot(2750, 0.409);
  s.elevation_angle = 30;
  Trajectory path(s);
  double dz = path.zero_drop();
  EXPECT_DOUBLE_EQ(path.path_at(-10, 150), -10 * std::cos(30 / 57.2957) - 1.5 + (1.5 - dz) * 1.5);
}

TEST(Trajectory, ZeroDropLeavesOutTheWindAlongTheLineOfFire) {
  // A head wind: the zero is computed at the velocity before it, with the
  // drag constant of the velocity after it.
  Trajectory path(plain_shot(2600, 0.4, 10, 0));
  double w = 10 * 1.467;
  EXPECT_DOUBLE_EQ(path.wind_component(), w);
  EXPECT_DOUBLE_EQ(path.corrected_velocity(), 2600 - w);
  double v = path.corrected_velocity() + w;
  double k = 0.0001143 / 0.4 * 1.097112861;
  EXPECT_DOUBLE_EQ(path.drag_constant(), k);
  double t = (std::exp(300 * k) - 1) / (k * v);
  double vz = v / std::exp(300 * k);
  EXPECT_DOUBLE_EQ(path.zero_drop(), -(1 + 2 * std::sqrt(vz / v)) * 64.32 * t * t);
}

TEST(Trajectory, ValuesThatCannotBeComputedAreNaN) {
  Trajectory no_bc(plain_shot(2800, 0));
  EXPECT_TRUE(std::isnan(no_bc.drag_constant()));
  EXPECT_TRUE(std::isnan(no_bc.velocity_at(100)));
  EXPECT_TRUE(std::isnan(no_bc.row(100).time));
  EXPECT_TRUE(std::isnan(no_bc.zero_drop()));
  Trajectory no_velocity(plain_shot(0, 0.4));
  EXPECT_EQ(no_velocity.velocity_at(100), 0);
  EXPECT_TRUE(std::isnan(no_velocity.row(100).time));
  EXPECT_TRUE(std::isnan(no_velocity.row(100).drift));
  EXPECT_TRUE(std::isnan(drop_at(0, 0, 0)));
  Shot no_zero = plain_shot(2800, 0.4);
  no_zero.zero_range = 0;
  EXPECT_TRUE(std::isnan(Trajectory(no_zero).row(100).path));
  // The exponent runs out of range.
  EXPECT_TRUE(std::isnan(Trajectory(plain_shot(2800, -1e-6)).velocity_at(1000)));
}

namespace {

// The closed form written out as its description gives it, step by step,
// from the load's texts and the numbers kept beside them: the working values
// (wind component, corrected velocity, corrected BC), the zero drop, and one
// row. The shot made of the load must give every figure to the last bit.
struct Described {
  double corrected_velocity, corrected_bc, zero_drop;
  TableRow row;
};

Described described(const Load& load, double x) {
  const double per_radian = 57.295780490442965;
  double wind = real_number(load.wind_speed) * 1.467 * std::cos(real_number(load.wind_angle) / per_radian);
  long c = whole_number(load.muzzle_velocity) - 1000;
  long rate = c >= 1000 ? 5 * (c / 500) + 5 : 5 * (c / 1000);
  int correction = static_cast<int>(rate * (static_cast<long>(load.table_barrel_length_in) - load.barrel_length_in));
  double vc = real_number(load.muzzle_velocity) - correction - wind;

  size_t i = 0;
  double base = 0;
  for (size_t r = 0; r < altitude_table.size(); ++r)
    if (altitude_table[r].altitude == load.altitude_band) i = r, base = load.altitude_band;
  AltitudeRow air = altitude_table[i];
  if (i + 1 < altitude_table.size()) {
    const AltitudeRow& next = altitude_table[i + 1];
    double f = (static_cast<double>(whole_number(load.altitude)) - base) / 1000;
    air = {0, air.temperature + (next.temperature - air.temperature) * f, air.factor + (next.factor - air.factor) * f,
           air.pressure + (next.pressure - air.pressure) * f};
  }
  double bc = load.bc_value * air.factor * (1 + (load.temperature_f - air.temperature) / (air.temperature + 459.4)) *
              (1 - (load.pressure_inhg - air.pressure) / air.pressure);

  double k = 0.0001143 / bc;
  if (!(vc > 2600)) k = k * 1.097112861;
  auto velocity_at = [k](double vm, double r) { return vm / std::exp(3 * k * r); };
  auto time_of_flight = [k](double vm, double r) { return (std::exp(3 * k * r) - 1) / (k * vm); };
  auto drop = [](double t, double vm, double v) { return -(1 + 2 * std::sqrt(v / vm)) * 64.32 * t * t; };
  double v0 = vc + wind, z = load.zero_range_yd;
  double dz = drop(time_of_flight(v0, z), v0, velocity_at(v0, z));

  TableRow r{};
  r.range = x;
  r.velocity = velocity_at(vc, x);
  r.energy = r.velocity * r.velocity * load.bullet_weight_gr / 7000 / 32.174 / 2;
  r.time = time_of_flight(vc, x);
  r.drop = drop(r.time, vc, r.velocity);
  double h = load.sight_height_in;
  r.path = r.drop * std::cos(real_number(load.elevation_angle) / 57.2957) - h + (h - dz) * x / z;
  r.drift = std::sin(load.wind_angle_deg / per_radian) * (load.wind_speed_mph * 17.6) * (r.time - 3 * x / vc);
  return {vc, bc, dz, r};
}

bool same_bits(double a, double b) {
  // Every NaN is the same "not computed".
  return (std::isnan(a) && std::isnan(b)) || std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool same_row(const TableRow& a, const TableRow& b) {
  return same_bits(a.range, b.range) && same_bits(a.velocity, b.velocity) && same_bits(a.energy, b.energy) &&
         same_bits(a.time, b.time) && same_bits(a.drop, b.drop) && same_bits(a.path, b.path) &&
         same_bits(a.drift, b.drift);
}

void expect_shot_gives_described_figures(const LoadTexts& texts, const std::string& what) {
  Load load;
  static_cast<LoadTexts&>(load) = texts;
  parse_load(load);
  Trajectory path(shot_of(load));
  Described d = described(load, 0);
  EXPECT_TRUE(same_bits(path.corrected_velocity(), d.corrected_velocity)) << what;
  EXPECT_TRUE(same_bits(path.corrected_bc(), d.corrected_bc)) << what;
  EXPECT_TRUE(same_bits(path.zero_drop(), d.zero_drop)) << what;
  for (double x = 12.5; x <= 1000; x += 12.5)
    EXPECT_TRUE(same_row(path.row(x), described(load, x).row)) << what << " at " << x << " yd";
}

}  // namespace

TEST(Trajectory, TheShotOfALoadGivesItsDescribedFiguresToTheLastBit) {
  for (const LoadTexts& texts : {example_load(), mountain_load()})
    expect_shot_gives_described_figures(texts, texts.cartridge_name);
  // A sweep over what a row depends on, the barrel bands, every altitude
  // band, and texts a file may hold that no editor takes.
  for (const char* velocity : {"1200", "2000", "2600", "2601", "3400", "4500", "3e3", "28.5"})
    for (const char* bc : {".1", ".409", "1.0"})
      for (const char* elevation : {"0", "15", "-30", "7.5"})
        for (const char* wind_angle : {"0", "45", "90", "270"})
          for (const char* zero : {"100", "-50", "250"})
            for (const char* altitude : {"0", "5500", "14999", "20000", "-1500", "1e4"}) {
              LoadTexts t = mountain_load();
              t.muzzle_velocity = velocity;
              t.ballistic_coefficient = bc;
              t.elevation_angle = elevation;
              t.wind_angle = wind_angle;
              t.zero_range = zero;
              t.altitude = altitude;
              expect_shot_gives_described_figures(
                  t, std::string(velocity) + " fps, bc " + bc + ", elevation " + elevation + ", wind " + wind_angle +
                         ", zero " + zero + ", altitude " + altitude);
            }
}
