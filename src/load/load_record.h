// The load: sixteen texts as the user typed them, the numbers made from them,
// the 94-byte record they are stored in, and the start-up file.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

constexpr size_t load_record_size = 94;
// The stored form: sixteen NUL-terminated texts in fixed slots.
using LoadRecord = std::array<char, load_record_size>;

struct LoadTexts {
  std::string barrel_length;
  std::string table_barrel_length;
  std::string altitude;
  std::string temperature;
  std::string pressure;
  std::string wind_speed;
  std::string wind_angle;
  std::string elevation_angle;
  std::string step_distance;
  std::string cartridge_name;
  std::string muzzle_velocity;
  std::string bullet_diameter;
  std::string ballistic_coefficient;
  std::string bullet_weight;
  std::string sight_height;
  std::string zero_range;
};

struct LoadField {
  std::string LoadTexts::*text;
  size_t offset;
  size_t width;  // the slot; a text holds at most width - 1 characters
};

inline constexpr std::array<LoadField, 16> load_fields = {{
    {&LoadTexts::barrel_length, 0, 3},
    {&LoadTexts::table_barrel_length, 3, 3},
    {&LoadTexts::altitude, 6, 6},
    {&LoadTexts::temperature, 12, 4},
    {&LoadTexts::pressure, 16, 6},
    {&LoadTexts::wind_speed, 22, 3},
    {&LoadTexts::wind_angle, 25, 4},
    {&LoadTexts::elevation_angle, 29, 3},
    {&LoadTexts::step_distance, 32, 4},
    {&LoadTexts::cartridge_name, 36, 30},
    {&LoadTexts::muzzle_velocity, 66, 5},
    {&LoadTexts::bullet_diameter, 71, 5},
    {&LoadTexts::ballistic_coefficient, 76, 5},
    {&LoadTexts::bullet_weight, 81, 4},
    {&LoadTexts::sight_height, 85, 5},
    {&LoadTexts::zero_range, 90, 4},
}};

// A load as the editors work on it: the texts and the numbers made from them
// (parse_load), or set by a calculator more finely than its text shows. The
// models compute from the shot made of both (shot_of). The current load and
// the comparison load are both of this type.
struct Load : LoadTexts {
  int altitude_band = 0;
  double temperature_f = 0;
  double pressure_inhg = 0;
  double wind_speed_mph = 0;
  double wind_angle_deg = 0;
  int elevation_angle_deg = 0;
  int step_yards = 0;
  double bc_value = 0;
  double bullet_weight_gr = 0;
  double sight_height_in = 0;
  double zero_range_yd = 0;
  double bullet_diameter_in = 0;
  int barrel_length_in = 0;
  int table_barrel_length_in = 0;
};

extern Load current_load;
extern Load comparison_load;

LoadRecord pack_load(const LoadTexts& texts);
// Reads the texts from the bytes of a record; bytes beyond the data given
// count as missing (empty text), and a slot without a terminator is cut to
// its maximum.
LoadTexts unpack_load(std::string_view bytes);

int altitude_band_of(std::string_view text);
// Makes every number of the load from its text.
void parse_load(Load& load);

inline constexpr const char* startup_file_name = "start.up";
// A first load for a new folder: the texts of examples/start.up, built in so
// that the installed program needs no file to begin with.
LoadTexts example_load();
// The texts of start.up; nothing when it cannot be opened.
std::optional<LoadTexts> read_startup();
// Writes current_load's texts to start.up, replacing it safely. False when it
// could not be written (the old file is kept).
bool save_startup();
