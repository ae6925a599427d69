// Loads for the table, output and parameters tests.
#pragma once
#include "load/shot.h"
#include "load/load_record.h"

// example_load(), the example start.up (.308, sea level, no wind, 25-yard
// step), is the program's own, from load/load_record.h.

// Short barrel, altitude, quartering head wind, uphill: every correction at work.
inline LoadTexts mountain_load() {
  LoadTexts t;
  t.barrel_length = "22";
  t.table_barrel_length = "24";
  t.altitude = "5500";
  t.temperature = "70";
  t.pressure = "24.5";
  t.wind_speed = "10";
  t.wind_angle = "45";
  t.elevation_angle = "15";
  t.step_distance = "50";
  t.cartridge_name = ".270 Winchester 130 gr SST";
  t.muzzle_velocity = "3060";
  t.bullet_diameter = ".277";
  t.ballistic_coefficient = ".436";
  t.bullet_weight = "130";
  t.sight_height = "1.6";
  t.zero_range = "200";
  return t;
}

// Makes the texts the current load, as start-up does.
inline void make_current(const LoadTexts& texts) {
  current_load = {};
  static_cast<LoadTexts&>(current_load) = texts;
  parse_load(current_load);
}

// Makes the texts the comparison load, as the second editors leave it.
inline void make_comparison(const LoadTexts& texts) {
  comparison_load = {};
  static_cast<LoadTexts&>(comparison_load) = texts;
  parse_load(comparison_load);
}
