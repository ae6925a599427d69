// The ballistics table of the current load on the main screen.
#pragma once
#include <array>
#include <cstddef>

// The table's ranges in yards: 0, s, 2s, ... 10s. A step below 1 yard (only
// a file can hold one) gives the muzzle row alone. Held in place, since a
// table is drawn at every return to the main screen.
struct TableRanges {
  std::array<double, 11> ranges{};
  size_t count = 0;
  const double* begin() const { return ranges.data(); }
  const double* end() const { return ranges.data() + count; }
};
TableRanges table_ranges(int step_yards);
// Draws one row per range from the given screen row;
// rows below the line of sight in cyan, the others white.
void draw_table_rows(int first_row);
// The line that says which trajectory model is in force, centred on the
// row; nothing for the closed-form model.
void draw_model_note(int row);
