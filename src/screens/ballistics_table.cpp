#include "screens/ballistics_table.h"

#include <string>

#include "load/load_record.h"
#include "load/table_text.h"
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
    con.set_style(shown_path(r.path) < 0 ? style::below_sight : style::normal);
    for (const RowPiece& piece : table_row_pieces(r)) write_in_row(piece.column, row, piece.text);
    ++row;
  }
}
