// The six-shot group of the checked-in report, and where that report lives.
#pragma once
#include <filesystem>
#include <string>

#include "calculations/shot_group.h"

inline const std::pair<double, double> six_shots[] = {{-0.50, 0.25},  {1.00, -0.75}, {-1.25, -0.50},
                                                      {0.375, 1.125}, {0.00, 0.00},  {-0.80, -0.60}};
// The same shots as typed: x line, y line. The last y line is refused for
// its "inch" and typed again as last_y_again.
inline const char* six_shot_lines[][2] = {{"-.5", "0.25"},    {"1", "-0.75"},  {"-1.25", "-0.5"},
                                          {"0.375", "1.125"}, {"", ""}, {"-0.80", "-0.6 inch"}};
inline const char* last_y_again = "-0.6";

inline std::string expected_report_path() {
  return (std::filesystem::path(VELOCITRA_SOURCE) / "tests/support/data/group_report_6_shots.prn").string();
}

// The six shots repeated up to the count, with every figure computed.
inline ShotGroup full_group(int count) {
  ShotGroup g;
  g.count = count;
  for (size_t k = 0; k < static_cast<size_t>(count); ++k) {
    g.x[k] = six_shots[k % 6].first;
    g.y[k] = six_shots[k % 6].second;
  }
  group_statistics(g);
  running_values(g);
  group_variations(g);
  return g;
}
