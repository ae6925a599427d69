/*
 * Checks how shot_of turns a load's texts into the numbers a trajectory is computed from. Some
 * fields are read as real numbers and some as whole ones, and the muzzle velocity is read both
 * ways. A Load carries parsed numbers beside its texts, and those are what the shot takes.
 */
#include "load/shot.h"

#include <gtest/gtest.h>

namespace {

// The example load with three texts replaced, so that a case differs from it in these alone.
LoadTexts texts_of(const char* velocity, const char* altitude, const char* elevation) {
  LoadTexts t = example_load();
  t.muzzle_velocity = velocity;
  t.altitude = altitude;
  t.elevation_angle = elevation;
  return t;
}

}  // namespace

TEST(Shot, MadeFromTextsByTheirConversions) {
  LoadTexts t = example_load();
  t.barrel_length = "22.9";  // a whole number: 22
  t.wind_speed = "7.5 ";
  t.wind_angle = "90";
  t.temperature = "-5";
  Shot s = shot_of(t);
  EXPECT_EQ(s.muzzle_velocity, 2820);
  EXPECT_EQ(s.barrel_length, 22);
  EXPECT_EQ(s.table_barrel_length, 24);
  EXPECT_EQ(s.bullet_diameter, 0.308);
  EXPECT_EQ(s.ballistic_coefficient, 0.409);
  EXPECT_EQ(s.bullet_weight, 150);
  EXPECT_EQ(s.sight_height, 1.5);
  EXPECT_EQ(s.zero_range, 100);
  EXPECT_EQ(s.altitude, 0);
  EXPECT_EQ(s.temperature, -5);
  EXPECT_EQ(s.pressure, 29.53);
  EXPECT_EQ(s.wind_speed, 7.5);
  EXPECT_EQ(s.wind_angle, 90);
  EXPECT_EQ(s.step_distance, 25);
  // Both readings of "2820" agree, so no separate whole number is kept.
  EXPECT_FALSE(s.whole_velocity);
  EXPECT_EQ(whole_muzzle_velocity(s), 2820);
}

TEST(Shot, TextsReadTwoWaysKeepBothReadings) {
  struct Case {
    const char* velocity;
    const char* altitude;
    const char* elevation;
    double muzzle_velocity, whole, altitude_ft, elevation_deg;
  } cases[] = {
      {"2820", "5500", "-5", 2820, 2820, 5500, -5},
      // A file's exponent: the velocity is 3000, its whole number 3.
      {"3e3", "1e3", "1.5", 3000, 3, 1, 1.5},
      {"", "", "", 0, 0, 0, 0},
      {"280.", "-999", "x", 280, 280, -999, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.velocity);
    Shot s = shot_of(texts_of(c.velocity, c.altitude, c.elevation));
    EXPECT_EQ(s.muzzle_velocity, c.muzzle_velocity);
    EXPECT_EQ(whole_muzzle_velocity(s), c.whole);
    EXPECT_EQ(s.altitude, c.altitude_ft);
    EXPECT_EQ(s.elevation_angle, c.elevation_deg);
  }
}

TEST(Shot, NumbersKeptBesideTheTextsWin) {
  // A calculator may set a number more finely than its text shows.
  Load load;
  static_cast<LoadTexts&>(load) = example_load();
  parse_load(load);
  // This has to follow parse_load, which fills the numbers from the texts and would replace the
  // finer value.
  load.bc_value = 0.40937;
  EXPECT_EQ(shot_of(load).ballistic_coefficient, 0.40937);
  // A varied velocity takes its own band.
  Shot s = shot_of(texts_of("3e3", "0", "0"));
  // The whole number 3 read from "3e3" would otherwise still decide the band. Once it is cleared,
  // the whole velocity is cut from the current one, 2650.7 to 2650.
  s.whole_velocity.reset();
  s.muzzle_velocity = 2650.7;
  EXPECT_EQ(whole_muzzle_velocity(s), 2650);
}
