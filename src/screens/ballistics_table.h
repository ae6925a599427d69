// The ballistics table of the current load on the main screen.
#pragma once
#include <vector>

// The table's ranges in yards: 0, s, 2s, ... 10s. A step below 1 yard (only
// a file can hold one) gives the muzzle row alone.
std::vector<double> table_ranges(int step_yards);
// Sets zero_drop, then draws one row per range from the given screen row;
// rows below the line of sight in cyan, the others white.
void draw_table_rows(int first_row);
