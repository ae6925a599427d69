// One shot group and its statistics: shared by the group calculator and the
// group report. Coordinates are inches: x left (-) or right (+) of the point
// of aim, y above (+) or below (-) it.
#pragma once
#include <array>
#include <string>

constexpr int max_shots = 10;
// Largest coordinate taken, in inches either way.
constexpr double max_coordinate = 1000.0;

struct ShotGroup {
  int count = 0;
  std::array<double, max_shots> x{};
  std::array<double, max_shots> y{};

  double center_x = 0, center_y = 0;
  float max_x = 0, min_x = 0, max_y = 0, min_y = 0;
  double size = 0;
  double first3_x = 0, first3_y = 0, first3_size = 0;  // count > 3
  double first5_x = 0, first5_y = 0, first5_size = 0;  // count > 5

  std::array<double, max_shots> running_x{};
  std::array<double, max_shots> running_y{};
  std::array<double, max_shots> running_size{};

  double variance_x = 0, variance_y = 0, total_variation = 0;
  double deviation_x = 0, deviation_y = 0, total_deviation = 0;
};

// Size on centers of shots 1 to count: the largest distance between two.
double largest_distance(const ShotGroup& group, int count);
// Centre, spread, size and the first-three and first-five figures.
void group_statistics(ShotGroup& group);
// Centre and size of shots 1 to k for every k.
void running_values(ShotGroup& group);
// Variations and standard deviations; all 0 for one shot.
void group_variations(ShotGroup& group);

// Direction words.
inline const char* above_below(double y) { return y >= 0 ? "above" : "below"; }
inline const char* high_low(double y) { return y >= 0 ? "high" : "low"; }
inline const char* right_left(double x) { return x >= 0 ? "right" : "left"; }

// The lines the summary screen and the report share (no line ends).
std::string center_line(const ShotGroup& group);
std::string spread_line(const ShotGroup& group);
std::string size_line(const ShotGroup& group);
// "  Centered ... to the right." with the numbers as absolute values.
std::string centered_line(double y, double x);
