// The shot in numbers: what both trajectory models compute from. A load's
// texts are one way to make it (shot_of); a caller that varies an input
// changes one number of a copy.
#pragma once
#include <optional>

#include "load/load_record.h"

struct Shot {
  // The rifle and the cartridge.
  double muzzle_velocity = 0;      // fps, as quoted for the table barrel
  double barrel_length = 0;        // in, this rifle's
  double table_barrel_length = 0;  // in, the loading manual's for that velocity
  double bullet_diameter = 0;      // in
  double ballistic_coefficient = 0;
  double bullet_weight = 0;        // gr
  double sight_height = 0;         // in, above the bore's centre line
  double zero_range = 0;           // yd
  // The air and the ground.
  double altitude = 0;         // ft above sea level
  double temperature = 0;      // degrees F
  double pressure = 0;         // inHg, station pressure
  double wind_speed = 0;       // mph
  double wind_angle = 0;       // degrees to the line of fire, 0 blowing from the target, 90 from the left
  double elevation_angle = 0;  // degrees above level (negative downhill)
  // The table's layout; no model uses it. As its text reads: the full
  // screen steps by the text's whole number.
  double step_distance = 0;  // yd
  // The muzzle velocity as its stored text reads as a whole number, where
  // that differs from the velocity truncated (a file's "3e3" reads 3). The
  // barrel correction's rate and the target lead's drag constant go by it.
  std::optional<double> whole_velocity;
};

// The whole number the barrel correction and the target lead choose their
// band by: whole_velocity, or else the muzzle velocity truncated.
double whole_muzzle_velocity(const Shot& shot);
// The bullet's sectional density, pounds per square inch of its diameter.
double sectional_density(const Shot& shot);

// The shot of a load, by the program's conversions: the numbers kept beside
// its texts (parse_load, or a calculator that set one), the altitude, the
// muzzle velocity and the elevation angle read from their texts.
Shot shot_of(const Load& load);
// The shot of texts alone, each number made from its text.
Shot shot_of(const LoadTexts& texts);
