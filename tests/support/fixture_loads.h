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

// .308 Win 175 gr, G7 .243 (G1 .475 for the closed form), 2600 ft/s, 100 yd
// zero, a 10 mph crosswind, 100 yd steps: a long-range shot to 1000 yd.
inline LoadTexts thousand_yard_load(const char* bc = ".243") {
  LoadTexts t;
  t.barrel_length = "24";
  t.table_barrel_length = "24";
  t.altitude = "0";
  t.temperature = "59";
  t.pressure = "29.92";
  t.wind_speed = "10";
  t.wind_angle = "90";
  t.elevation_angle = "0";
  t.step_distance = "100";
  t.cartridge_name = ".308 Win 175 gr SMK";
  t.muzzle_velocity = "2600";
  t.bullet_diameter = ".308";
  t.ballistic_coefficient = bc;
  t.bullet_weight = "175";
  t.sight_height = "1.5";
  t.zero_range = "100";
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
