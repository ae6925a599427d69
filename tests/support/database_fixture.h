// Database files for the tests: records named "Load 1", "Load 2", ...
#pragma once
#include <string>

#include "load/load_record.h"
#include "data/database_file.h"
#include "platform/files.h"
#include "support/file_size_limit.h"
#include "support/screen_test.h"
#include "support/temp_dir.h"

inline LoadTexts numbered_load(int i) {
  LoadTexts t;
  t.barrel_length = "22";
  t.table_barrel_length = "24";
  t.altitude = "5000";
  t.temperature = "40";
  t.pressure = "25.5";
  t.wind_speed = "10";
  t.wind_angle = "-30";
  t.elevation_angle = "5";
  t.step_distance = "50";
  t.cartridge_name = "Load " + std::to_string(i);
  t.muzzle_velocity = "2700";
  t.bullet_diameter = ".284";
  t.ballistic_coefficient = ".5" + std::to_string(i % 10);
  t.bullet_weight = std::to_string(100 + i);
  t.sight_height = "1.6";
  t.zero_range = "200";
  return t;
}

// A file of records 1 to count, and extra bytes of an incomplete record.
inline std::string make_database(const std::string& name, int count, size_t extra = 0) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) bytes += database_record_bytes(numbered_load(i));
  bytes += std::string(extra, 'z');
  write_new_file(name, bytes);
  return bytes;
}

class DatabaseTest : public ScreenTest {
 protected:
  DatabaseTest() {
    reset_database_state();
    static_cast<LoadTexts&>(current_load) = numbered_load(99);
    current_load.cartridge_name = "Current load";
    parse_load(current_load);
    comparison_load = Load{};
  }
  ~DatabaseTest() override { reset_database_state(); }

  TempDir dir_;
};
