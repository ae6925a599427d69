#include "screens/ballistics_table.h"

#include <algorithm>
#include <string>

#include "load/format_text.h"
#include "load/load_record.h"
#include "load/table_text.h"
#include "load/trajectory.h"
#include "calculations/trajectory_model.h"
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
  int row = first_row;
  TableRanges ranges = table_ranges(current_load.step_yards);
  PointMassAnswer answer = model_answer(current_load, {ranges.begin(), ranges.end()});
  if (answer.no_answer && !has_figures(answer)) {
    // Why there are none, in their place.
    con.set_style(style::normal);
    write_in_row(5, row, no_answer_text(*answer.no_answer));
    return;
  }
  for (const TableRow& r : answer.rows) {
    con.set_style(shown_path(r.path) < 0 ? style::below_sight : style::normal);
    if (answer.no_answer && r.range == answer.no_answer->range) {
      // The first range not reached says why, beside its range.
      write_in_row(5, row, format_text("%4.0f", {r.range}));
      write_in_row(15, row, no_answer_text(*answer.no_answer));
    } else {
      for (const RowPiece& piece : table_row_pieces(r)) write_in_row(piece.column, row, piece.text);
    }
    ++row;
  }
}

void draw_model_note(int row) {
  std::string model = model_line(model_in_force);
  if (model.empty()) return;
  console().write_at(std::max(1, (80 - static_cast<int>(model.size())) / 2), row, style::model_note, model);
  console().set_style(style::normal);
}
