#include "screens/ballistics_table.h"

#include <string>

#include "load/format_text.h"
#include "load/load_record.h"
#include "load/trajectory.h"
#include "console/console.h"

namespace {
// A number wider than its format never spills onto the next row.
void write_in_row(int column, int row, const std::string& text) {
  console().write_at(column, row, std::string_view(text).substr(0, static_cast<size_t>(81 - column)));
}
}  // namespace

TableRanges table_ranges(int step_yards) {
  TableRanges t;
  if (step_yards < 1) {
    t.count = 1;  // the muzzle row, 0 yards
    return t;
  }
  for (size_t i = 0; i < t.ranges.size(); ++i) t.ranges[i] = static_cast<double>(i) * step_yards;
  t.count = t.ranges.size();
  return t;
}

void draw_table_rows(int first_row) {
  Console& con = console();
  set_zero_drop();
  int row = first_row;
  Trajectory trajectory(current_load);
  for (double x : table_ranges(current_load.step_yards)) {
    TableRow r = trajectory.row(x);
    double path = r.path;
    // A path within a thousandth of the line of sight shows as 0.00, not -0.00.
    if (path >= -0.001 && path <= 0.001) path = 0;
    con.set_style(path < 0 ? style::below_sight : style::normal);
    write_in_row(5, row, format_text("%4.0f      %4.0f       %4.0f       %4.3f", {x, r.velocity, r.energy, r.time}));
    write_in_row(48, row, format_text("%6.2f", {r.drop}));
    write_in_row(57, row, format_text("%6.2f", {path}));
    write_in_row(68, row, format_text("%5.2f", {r.drift}));
    ++row;
  }
}
