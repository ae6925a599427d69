#include "load/load_record.h"

#include <algorithm>

#include "load/conversions.h"
#include "platform/files.h"

Load current_load;
Load comparison_load;

LoadRecord pack_load(const LoadTexts& texts) {
  LoadRecord record{};
  for (const auto& f : load_fields) {
    const std::string& t = texts.*f.text;
    size_t n = std::min(t.size(), f.width - 1);
    std::copy_n(t.data(), n, record.data() + f.offset);
  }
  return record;
}

LoadTexts unpack_load(std::string_view bytes) {
  LoadTexts texts;
  for (const auto& f : load_fields) {
    std::string& t = texts.*f.text;
    for (size_t i = 0; i < f.width - 1; ++i) {
      size_t at = f.offset + i;
      if (at >= bytes.size() || bytes[at] == '\0') break;
      // A line end cannot be typed into a field; from a damaged file it would
      // move the rest of the text off its row, so it reads as a blank.
      t.push_back(bytes[at] == '\n' || bytes[at] == '\r' ? ' ' : bytes[at]);
    }
  }
  return texts;
}

int altitude_band_of(std::string_view text) {
  long n = whole_number(text);
  n -= n % 1000;  // toward zero
  if (n > 15000) n = 15000;
  return static_cast<int>(n);
}

void parse_load(Load& load) {
  load.altitude_band = altitude_band_of(load.altitude);
  load.temperature_f = real_number(load.temperature);
  load.pressure_inhg = real_number(load.pressure);
  load.wind_speed_mph = real_number(load.wind_speed);
  load.elevation_angle_deg = static_cast<int>(whole_number(load.elevation_angle));
  load.step_yards = static_cast<int>(whole_number(load.step_distance));
  load.wind_angle_deg = real_number(load.wind_angle);
  load.bc_value = real_number(load.ballistic_coefficient);
  load.bullet_weight_gr = real_number(load.bullet_weight);
  load.sight_height_in = real_number(load.sight_height);
  load.zero_range_yd = real_number(load.zero_range);
  load.bullet_diameter_in = real_number(load.bullet_diameter);
  load.barrel_length_in = static_cast<int>(whole_number(load.barrel_length));
  load.table_barrel_length_in = static_cast<int>(whole_number(load.table_barrel_length));
}

LoadTexts example_load() {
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

std::optional<LoadTexts> read_startup() {
  auto bytes = read_part(resolve_name(startup_file_name), 0, load_record_size);
  if (!bytes) return std::nullopt;
  return unpack_load(*bytes);
}

bool save_startup() {
  LoadRecord record = pack_load(current_load);
  return replace_file(resolve_name(startup_file_name), std::string(record.data(), record.size()));
}
