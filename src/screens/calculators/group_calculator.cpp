#include "screens/calculators/group_calculator.h"

#include <cmath>
#include <string>

#include "load/conversions.h"
#include "load/field_rules.h"
#include "load/format_text.h"
#include "screens/calculators/group_report.h"
#include "calculations/shot_group.h"
#include "platform/printer.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/style.h"
#include "screens/toolkit.h"

namespace {

constexpr int count_row = 7;
constexpr int count_error_column = 45;
constexpr int x_cells = 28;
constexpr int y_cells = 60;
constexpr int coordinate_length = 27;
const std::string seven_cells(7, ' ');

void draw_input_screen() {
  Console& con = console();
  open_titled_screen("GROUP CALCULATOR");
  draw_box(20, 23, 5, 75, style::box.text, style::box.background);
  put_text("X coordinates are measured left(-) or right(+) of center and Y", 21, align::centre, style::result);
  put_text("coordinates are measured above(+) or below(-) center.", 22, align::centre, style::result);
  con.write_at(3, count_row, style::caption, "How many shots in this group?");
  con.set_style(style::normal);
}

void show_error(int column, int row) {
  Console& con = console();
  con.write_at(column, row, style::error_mark, "ERROR");
  con.set_style(style::normal);
}

void clear_error(int column, int row) {
  console().write_at(column, row, style::normal, "     ");
}

// The number of shots, 1 to 10; 0 when the calculator is to end. A count
// the group cannot hold is refused and asked again.
int ask_shot_count() {
  Console& con = console();
  std::string text = "00";
  auto edit = [&] {
    con.write_at(39, count_row, style::field, "    ");
    text = edit_field(text, count_row - 1, 39, 2);
    con.set_style(style::normal);
  };
  auto held = [&] {
    long n = whole_number(text);
    return n >= 0 && n <= max_shots && !not_a_number(FieldKind::whole, text);
  };
  edit();
  if (escape_flag) return 0;
  if (!edit_while_refused({count_error_column, count_row}, held, edit, [] { return escape_flag != 0; })) return 0;
  clear_error(count_error_column, count_row);
  return static_cast<int>(whole_number(text));
}

// The labels of shot k's row, on a blank row.
void draw_shot_label(int k) {
  Console& con = console();
  int row = 8 + k;
  con.write_at(1, row, style::normal, std::string(80, ' '));
  con.write_at(3, row, style::value, format_text("Shot %d", {k}));
  con.set_style(style::normal);
  con.write(" - Enter X Coord:");
  con.write_at(41, row, "Enter Y Coord:");
}

void show_entered(int column, int row, const std::string& line) {
  Console& con = console();
  con.write_at(column, row, style::normal, seven_cells);
  con.write_at(column + 1, row, style::value, line);
  con.set_style(style::normal);
}

// Shot k's row drawn again, and the row below that a long line ran on into.
void redraw_shot_rows(int k, int count, const std::string& x_line) {
  draw_shot_label(k);
  if (!x_line.empty()) show_entered(x_cells, 8 + k, x_line);
  if (k < count) {
    draw_shot_label(k + 1);
  } else {
    console().write_at(1, 9 + k, style::normal, std::string(80, ' '));
  }
}

// Reads one coordinate of shot k in the seven cells from the column. An
// empty line is 0; a value beyond max_coordinate, or a line that is not a
// number ("1,5", "x"), is refused and read again.
double read_coordinate(int k, int count, int column, const std::string& x_line, std::string& line) {
  Console& con = console();
  int row = 8 + k;
  bool refused = false;
  for (;;) {
    con.write_at(column, row, style::field, seven_cells);
    con.go_to(column + 1, row);
    line = con.read_line(coordinate_length);
    double value = real_number(line);
    if (std::fabs(value) <= max_coordinate && !not_a_number(FieldKind::real, line)) {
      if (refused) clear_error(column + 7, row);
      show_entered(column, row, line);
      return value == 0 ? 0.0 : value;  // no -0
    }
    refused = true;
    redraw_shot_rows(k, count, x_line);
    show_error(column + 7, row);
  }
}

void enter_shots(ShotGroup& group) {
  for (int k = 1; k <= group.count; ++k) draw_shot_label(k);
  for (int k = 1; k <= group.count; ++k) {
    // A long line of the shot before may have run on into this row.
    draw_shot_label(k);
    std::string x_line, y_line;
    group.x[k - 1] = read_coordinate(k, group.count, x_cells, {}, x_line);
    group.y[k - 1] = read_coordinate(k, group.count, y_cells, x_line, y_line);
  }
}

void show_summary(const ShotGroup& g) {
  Console& con = console();
  open_titled_screen("SUMMARY OF GROUP");
  con.write_at(1, 8, style::value, "Entire Group:");
  put_text(center_line(g) + "\n\r", 10, align::left, style::normal);
  put_text(spread_line(g) + "\n\r", 11, align::left, style::normal);
  put_text(size_line(g) + "\n\r", 12, align::left, style::normal);
  // The first-shots blocks run on from the cursor, as the lines above leave it.
  if (g.count > 3) {
    con.set_style(style::value);
    con.write("\n\rFirst three shots:\n\r\n\r");
    con.set_style(style::normal);
    con.write(centered_line(g.first3_y, g.first3_x) + "\n\r");
    con.write(format_text("  First three shots went into %2.3f inches on centers.", {g.first3_size}) + "\n\r");
  }
  if (g.count > 5) {
    con.set_style(style::value);
    con.write("\n\rFirst five shots:\n\r\n\r");
    con.set_style(style::normal);
    con.write(centered_line(g.first5_y, g.first5_x) + "\n\r");
    // No full stop here, unlike the first three: the screen's own text, kept on purpose.
    con.write(format_text("  First five shots went into %2.3f inches on centers", {g.first5_size}));
  }
  detail_or_return_choice();
}

void show_detailed(const ShotGroup& g) {
  Console& con = console();
  open_titled_screen("DETAILED GROUP INFORMATION");
  // Only "Horiz. Px." has a closing full stop: the screen's own heading, kept on purpose.
  con.write_at(1, 7, style::caption, "         Shot      Vert. Px     Horiz. Px.     Center of Gp.     Gp. Size\n\r");
  con.write_at(1, 8, style::normal, std::string(8, ' ') + std::string(66, '\xDF') + "\n\r");
  for (int k = 0; k < g.count; ++k) {
    int row = 9 + k;
    con.write_at(10, row, style::value, format_text("Shot %d - ", {k + 1}));
    con.set_style(style::normal);
    con.write_at(22, row, format_text("%3.2f", {g.y[k]}));
    con.write_at(36, row, format_text("%3.2f", {g.x[k]}));
    con.write_at(50, row, format_text("%3.2f/%3.2f", {g.running_y[k], g.running_x[k]}));
    con.write_at(67, row, format_text("%3.2f", {g.running_size[k]}));
  }
  con.set_style(style::value);
  con.write_at(4, 21, "VARIATION -       Vertical:         Horizontal:          Total:     ");
  con.write_at(4, 22, "STD. DEVIATION -  Vertical:         Horizontal:          Total:");
  con.set_style(style::normal);
  con.write_at(33, 21, format_text("%4.3f", {g.variance_y}));
  con.write_at(53, 21, format_text("%4.3f", {g.variance_x}));
  con.write_at(69, 21, format_text("%4.3f", {g.total_variation}));
  con.write_at(33, 22, format_text("%4.3f", {g.deviation_y}));
  con.write_at(53, 22, format_text("%4.3f", {g.deviation_x}));
  con.write_at(69, 22, format_text("%4.3f", {g.total_deviation}));
}

void run_group_screens(Printer& printer) {
  Console& con = console();
  draw_input_screen();
  ShotGroup group;
  group.count = ask_shot_count();
  if (group.count == 0) return;
  enter_shots(group);
  group_statistics(group);
  flush_keys();
  show_summary(group);
  int k = con.read_key();
  if (k != 'D' && k != 'd') return;
  running_values(group);
  group_variations(group);
  show_detailed(group);
  if (!print_choice(return_hint)) return;
  // A printer that could not be opened at the start is tried once more.
  if (!printer.is_open() && !open_printer(printer)) return;
  print_group_report(group, printer);
}

}  // namespace

void group_calculator() {
  Console& con = console();
  con.set_style(style::normal);
  // Opened quietly: the calculator works on screen without a printer.
  Printer printer;
  printer.open();
  escape_flag = 0;
  run_group_screens(printer);
  close_printer(printer);
  con.background(colour::blue);
  escape_flag = 0;
}
