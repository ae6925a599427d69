#include "load/corrections.h"

#include <gtest/gtest.h>

#include <cmath>

#include "load/trajectory.h"

namespace {

Shot air(const char* altitude, double temperature, double pressure, double bc = 0.4) {
  LoadTexts t;
  t.altitude = altitude;
  Shot s = shot_of(t);
  s.temperature = temperature;
  s.pressure = pressure;
  s.ballistic_coefficient = bc;
  return s;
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

TEST(Corrections, BarrelCorrectionOfAShotGoesByItsWholeVelocity) {
  Shot s;
  s.barrel_length = 22.5;  // a fractional barrel from numbers: pro rata
  s.table_barrel_length = 24;
  s.muzzle_velocity = 2600.9;
  EXPECT_EQ(barrel_correction(s), 30);
  s.muzzle_velocity = 3000;
  EXPECT_EQ(barrel_correction(s), 37.5);
  s.whole_velocity = 3;  // a file's "3e3": the band of 3 fps
  EXPECT_EQ(barrel_correction(s), 0);
}

TEST(Corrections, CorrectedVelocityTakesBarrelAndWindOffTheVelocity) {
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
    LoadTexts t;
    t.muzzle_velocity = "2600";
    t.barrel_length = "22";
    t.table_barrel_length = "24";
    t.wind_speed = c.wind_speed;
    t.wind_angle = c.wind_angle;
    t.altitude = "0";
    t.temperature = "59";
    t.pressure = "29.53";
    t.ballistic_coefficient = ".409";
    Shot s = shot_of(t);
    EXPECT_NEAR(wind_component(s), c.component, 1e-9);
    EXPECT_NEAR(corrected_velocity(s), 2560 - c.component, 1e-9);
    EXPECT_NEAR(air_corrected_bc(s), 0.409, 1e-12);
  }
}
