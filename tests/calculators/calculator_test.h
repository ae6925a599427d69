// A screen test on a known current load, restored afterwards.
#pragma once
#include "ballistics/corrections.h"
#include "ballistics/load_record.h"
#include "support/screen_test.h"

#include <string>
#include <string_view>

// .308 Win., 150 grains at 2820 ft/s from 24 inches, BC .409, sea level,
// standard air, no wind, 1.5 inch sight, zeroed at 100 yards.
inline LoadTexts example_load() {
  LoadTexts t;
  t.barrel_length = "24";
  t.table_barrel_length = "24";
  t.altitude = "0";
  t.temperature = "59";
  t.pressure = "29.53";
  t.wind_speed = "0";
  t.wind_angle = "0";
  t.elevation_angle = "0";
  t.step_distance = "25";
  t.cartridge_name = ".308 Win. Spitzer Boat Tail";
  t.muzzle_velocity = "2820";
  t.bullet_diameter = ".308";
  t.ballistic_coefficient = ".409";
  t.bullet_weight = "150";
  t.sight_height = "1.5";
  t.zero_range = "100";
  return t;
}

// True when the screen shows the text at the row and column.
inline ::testing::AssertionResult shows(const Screen& s, int row, int column, std::string_view expected) {
  std::string found = s.text(row, column, static_cast<int>(expected.size()));
  if (found == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "row " << row << " column " << column << " shows \"" << found
                                       << "\", not \"" << expected << "\"";
}

class CalculatorTest : public ScreenTest {
 protected:
  CalculatorTest() : saved_(current_load) { use_load(example_load()); }
  ~CalculatorTest() override { current_load = saved_; }

  // Makes the texts the current load, with its numbers and derived values.
  static void use_load(const LoadTexts& texts) {
    current_load = {};
    static_cast<LoadTexts&>(current_load) = texts;
    parse_current_load();
    derive_current_load();
  }
  void add_enters(int n) {
    for (int i = 0; i < n; ++i) terminal_.add_keys({key_enter});
  }
  static constexpr int key_enter = 13;

  CurrentLoad saved_;
};
