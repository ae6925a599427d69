#include "load/corrections.h"

#include <gtest/gtest.h>

#include <cmath>

#include "load/trajectory.h"

namespace {

Load air(const char* altitude, double temperature, double pressure, double bc = 0.4) {
  Load load;
  load.altitude = altitude;
  load.altitude_band = altitude_band_of(altitude);
  load.temperature_f = temperature;
  load.pressure_inhg = pressure;
  load.bc_value = bc;
  return load;
}

}  // namespace

TEST(Corrections, BallisticCoefficientAtStandardAirKeepsOnlyTheAltitudeFactor) {
  struct Case {
    const char* altitude;
    double temperature, pressure, factor;
  } cases[] = {
      {"0", 59.0, 29.53, 1.0},
      {"5500", 39.4, 25.06, 1.19},  // halfway between the 5000 and 6000 ft rows
      {"14500", 7.3, 18.885, 1.581},
      // From 15000 ft up the 15000 ft row holds, whatever the altitude.
      {"15000", 5.5, 18.58, 1.606},
      {"20000", 5.5, 18.58, 1.606},
      // Below sea level the first band is extended downwards: f = altitude / 1000.
      {"-500", 60.8, 29.96, 0.984},
      {"-999", 62.5964, 30.38914, 0.968032},
      {"-1000", 62.6, 30.39, 0.968},
      {"-1500", 64.4, 30.82, 0.952},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.altitude);
    EXPECT_NEAR(air_corrected_bc(air(c.altitude, c.temperature, c.pressure)), 0.4 * c.factor, 1e-9);
  }
}

TEST(Corrections, TemperatureAndPressureFactors) {
  // Warmer air is thinner: the ratio of absolute temperatures, 459.4 as the offset.
  EXPECT_NEAR(air_corrected_bc(air("0", 100, 29.53)), 0.4 * (1 + 41 / 518.4), 1e-12);
  EXPECT_NEAR(air_corrected_bc(air("0", 59, 30.53)), 0.4 * (1 - 1 / 29.53), 1e-12);
  EXPECT_NEAR(air_corrected_bc(air("5500", 59, 29.53)),
              0.4 * 1.19 * (1 + (59 - 39.4) / (39.4 + 459.4)) * (1 - (29.53 - 25.06) / 25.06), 1e-12);
}

TEST(Corrections, BarrelCorrectionBands) {
  struct Case {
    const char* velocity;
    int barrel, table_barrel, correction;
  } cases[] = {
      {"2600", 22, 24, 40},  {"2600", 26, 24, -40}, {"1900", 18, 26, 0}, {"1", 20, 24, 0},
      {"1999", 20, 24, 0},   {"2000", 23, 24, 15},  {"2499", 23, 24, 15}, {"2500", 23, 24, 20},
      {"2999", 23, 24, 20},  {"3000", 23, 24, 25},  {"3500", 23, 24, 30}, {"", 23, 24, -5},
      {"0", 23, 24, -5},     {"2600", 24, 24, 0},   {"2600  ", 20, 24, 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.velocity);
    EXPECT_EQ(barrel_correction(c.velocity, c.barrel, c.table_barrel), c.correction);
  }
}

TEST(Corrections, DeriveCurrentLoadTakesBarrelAndWindOffTheVelocity) {
  // The program's degree divisor, 57.295780490442965, is a little off 180 / pi,
  // so 90 degrees leaves a trace (practically 0) of wind along the line of fire.
  constexpr double divisor = 57.295780490442965;
  struct Case {
    const char *wind_speed, *wind_angle;
    double component;
  } cases[] = {{"10", "0", 14.67},
               {"10", "90", 14.67 * std::cos(90 / divisor)},
               {"10", "180", -14.67},
               {"0", "0", 0},
               {"10", "60", 14.67 * std::cos(60 / divisor)}};
  EXPECT_LT(cases[1].component, 1e-6);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wind_angle);
    current_load = {};
    current_load.muzzle_velocity = "2600";
    current_load.barrel_length = "22";
    current_load.table_barrel_length = "24";
    current_load.wind_speed = c.wind_speed;
    current_load.wind_angle = c.wind_angle;
    current_load.altitude = "0";
    current_load.temperature = "59";
    current_load.pressure = "29.53";
    current_load.ballistic_coefficient = ".409";
    parse_load(current_load);
    derive_load(current_load);
    EXPECT_NEAR(current_load.wind_component_fps, c.component, 1e-9);
    EXPECT_NEAR(current_load.corrected_velocity, 2560 - c.component, 1e-9);
    EXPECT_NEAR(current_load.corrected_bc, 0.409, 1e-12);
  }
  current_load = {};
}

TEST(Corrections, SecondLoadUsesItsOwnValues) {
  current_load = {};
  comparison_load = {};
  comparison_load.muzzle_velocity = "2700";
  comparison_load.barrel_length = "22";
  comparison_load.table_barrel_length = "24";
  comparison_load.wind_speed = "10";
  comparison_load.wind_angle = "0";
  comparison_load.altitude = "5500";
  comparison_load.temperature = "59";
  comparison_load.pressure = "25.06";
  comparison_load.ballistic_coefficient = ".4";
  comparison_load.zero_range = "100";
  parse_load(comparison_load);
  derive_load(comparison_load);
  EXPECT_NEAR(comparison_load.wind_component_fps, 14.67, 1e-9);
  EXPECT_NEAR(comparison_load.corrected_velocity, 2700 - 40 - 14.67, 1e-9);
  EXPECT_NEAR(comparison_load.corrected_bc, air_corrected_bc(comparison_load), 0);
  EXPECT_EQ(second_load_active, 0);
  second_load_active = 1;
  double expected = zero_drop_for(comparison_load.corrected_velocity, 100);
  second_load_active = 0;
  EXPECT_DOUBLE_EQ(comparison_load.zero_drop, expected);
  EXPECT_LT(expected, 0);
  EXPECT_EQ(current_load.corrected_bc, 0);
  comparison_load = {};
}
