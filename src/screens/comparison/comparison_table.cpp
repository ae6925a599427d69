#include "screens/comparison/comparison_table.h"

#include <string>
#include <string_view>

#include "load/format_text.h"
#include "load/load_record.h"
#include "screens/ballistics_table.h"
#include "screens/graph.h"
#include "load/trajectory.h"
#include "calculations/trajectory_model.h"
#include "console/console.h"
#include "console/cp437.h"
#include "screens/toolkit.h"

namespace {

const std::string header = cp437("      RANGE   VEL1   VEL2 │  ENG1  ENG2 │  PATH1   PATH2 │ DRIFT1 DRIFT2");
const std::string rule = "     " + std::string(21, '\xC4') + '\xC5' + std::string(13, '\xC4') + '\xC5' +
                         std::string(16, '\xC4') + '\xC5' + std::string(15, '\xC4');
// The blanks and separators of a row from column 5 to 72; the values are
// written into them at fixed columns, so the separators stay under the
// header's even when a value is wider than its format.
const std::string row_frame = [] {
  std::string frame(68, ' ');
  for (int column : {27, 41, 58}) frame[static_cast<size_t>(column - 5)] = '\xB3';
  return frame;
}();

void write_in_row(int column, int row, std::string_view text) {
  if (column > 80) return;
  console().write_at(column, row, text.substr(0, static_cast<size_t>(81 - column)));
}

void write_value(int column, int row, const char* format, double value) {
  write_in_row(column, row, format_text(format, {value}));
}

const char* const weight_and_bc = "%4.0f grain bullet, %4.3f B.C.";

}  // namespace

std::vector<std::string> comparison_reasons() {
  TableRanges table = table_ranges(current_load.step_yards);
  std::vector<double> ranges(table.begin(), table.end());
  std::vector<std::string> reasons;
  if (auto why = model_no_answer_text(current_load, ranges)) reasons.push_back("Load 1: " + *why);
  if (auto why = model_no_answer_text(comparison_load, ranges)) reasons.push_back("Load 2: " + *why);
  return reasons;
}

std::vector<ComparisonRow> comparison_rows() {
  TableRanges table = table_ranges(current_load.step_yards);
  std::vector<double> ranges(table.begin(), table.end());
  std::vector<TableRow> ones = model_rows(current_load, ranges);
  std::vector<TableRow> twos = model_rows(comparison_load, ranges);
  std::vector<ComparisonRow> rows;
  for (size_t i = 0; i < ranges.size(); ++i) {
    const TableRow &one = ones[i], &two = twos[i];
    rows.push_back({ranges[i], one.velocity, two.velocity, one.energy, two.energy, one.path, two.path, one.drift,
                    two.drift});
  }
  return rows;
}

std::string comparison_printout_text() {
  const Load& one = current_load;
  const Load& two = comparison_load;
  std::string t = std::string(25, ' ') + "<<<COMPARE TWO LOADS>>>\n\r\n\r\n\r\r";
  if (std::string model = model_line(model_in_force); !model.empty()) t += "   " + model + "\n\r\r";
  for (const std::string& why : comparison_reasons()) t += "   " + why + "\n\r\r";
  t += format_text("   Load 1 - %s %4.0f grain bullet, %4.3f B.C.\n\r\r",
                   {one.cartridge_name, one.bullet_weight_gr, model_bc(one)});
  t += format_text("   Load 2 - %s %4.0f grain bullet, %4.3f B.C.\n\r\n\r\r",
                   {two.cartridge_name, two.bullet_weight_gr, model_bc(two)});
  t += "RANGE     VEL1   VEL2    ENG1  ENG2    PATH1   PATH2   DRIFT1 DRIFT2\n\r\n\r\r";
  for (const ComparisonRow& r : comparison_rows()) {
    double x = r.range;
    t += format_text("   %-4.0f   %4.0f  %4.0f   %4.0f  %4.0f   %6.2f  %6.2f    %5.2f   %5.2f\n\r\r",
                     {x, r.velocity1, r.velocity2, r.energy1, r.energy2, r.path1, r.path2, r.drift1, r.drift2});
  }
  return t;
}

// The table and the names, without the choice.
static void draw_comparison() {
  Console& con = console();
  const Load& one = current_load;
  const Load& two = comparison_load;
  con.clear();
  draw_title_box("COMPARE TWO LOADS");
  draw_model_note(6);
  con.write_at(1, 7, header + "\n\r");
  con.write(rule + "\n\r");
  int row = 9;
  for (const ComparisonRow& r : comparison_rows()) {
    con.set_style(style::normal);
    write_in_row(5, row, row_frame);
    write_value(8, row, "%-4.0f", r.range);
    write_value(15, row, "%4.0f", r.velocity1);
    write_value(29, row, "%4.0f", r.energy1);
    write_value(43, row, "%6.2f", r.path1);
    write_value(60, row, "%5.2f", r.drift1);
    con.set_style(style::second);
    write_value(22, row, "%4.0f", r.velocity2);
    write_value(36, row, "%4.0f", r.energy2);
    write_value(51, row, "%6.2f", r.path2);
    write_value(68, row, "%5.2f", r.drift2);
    ++row;
  }
  // Why a load has no figures, below the rows: load 1's first.
  std::vector<std::string> reasons = comparison_reasons();
  if (!reasons.empty()) {
    con.set_style(reasons[0].starts_with("Load 1") ? style::normal : style::second);
    write_in_row(5, 20, reasons[0]);
  }
  con.set_style(style::normal);
  // Only load 1's name is followed by a blank: the screen's own layout, kept on purpose.
  write_in_row(1, 21, format_text("   Load 1 - %s ", {one.cartridge_name}));
  write_in_row(42, 21, format_text(weight_and_bc, {one.bullet_weight_gr, model_bc(one)}));
  con.set_style(style::second);
  write_in_row(1, 22, format_text("   Load 2 - %s", {two.cartridge_name}));
  write_in_row(42, 22, format_text(weight_and_bc, {two.bullet_weight_gr, model_bc(two)}));
}

void show_comparison() {
  for (;;) {
    draw_comparison();
    draw_graph_choice();
    int k = print_choice_key(return_hint);
    if (k == 'G' || k == 'g') {
      show_comparison_graph();
      continue;
    }
    if (k == 'P' || k == 'p') print_comparison();
    break;
  }
}

void print_comparison() { print_text(comparison_printout_text(), ReadyQuestion::after_opening); }
