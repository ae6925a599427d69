#include "screens/table_output.h"

#include <cerrno>
#include <cstring>

#include "load/format_text.h"
#include "load/load_record.h"
#include "screens/ballistics_table.h"
#include "load/trajectory.h"
#include "calculations/trajectory_model.h"
#include "data/program_files.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/style.h"
#include "screens/toolkit.h"

std::string table_file_name = "default.log";

namespace {

const std::string separator = " " + std::string(75, '\xC4');

std::string with_crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

std::string trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

int printout_step(double table_length) {
  int step = table_length > 250 ? 20 : 10;
  if (table_length > 500) step += 50;
  if (table_length <= 100) step += 5;
  return step;
}

std::vector<double> printout_ranges(int step_yards) {
  if (step_yards < 1) return {0.0};
  double length = 10.0 * step_yards;
  int step = printout_step(length);
  std::vector<double> ranges;
  for (double x = 0; x <= length; x += step) ranges.push_back(x);
  return ranges;
}

std::string table_file_text() {
  const Load& load = current_load;
  std::string t = "<<<<BALLISTIC TABLE>>>>\n";
  t += separator + "\n";
  t += load.cartridge_name + "\n";
  if (std::string model = model_line(model_in_force); !model.empty()) t += model + "\n";
  t += separator + "\n";
  t += format_text("Barrel Length:              %d     Ambient Air Temp:         %2.0f\n",
                   {load.barrel_length_in, load.temperature_f});
  t += format_text("Bullet Weight:              %3.0f    Air Pressure:             %2.2f\n",
                   {load.bullet_weight_gr, load.pressure_inhg});
  t += format_text("Corrected Ballistic Coef:   %0.3f  Crosswind Component:      %s\n",
                   {model_bc(load), load.wind_speed});
  t += format_text("Altitude:                   %d   Elevation Angle:          %s\n",
                   {load.altitude_band, load.elevation_angle});
  t += separator + "\n";
  t += "RANGE     VELOC     ENERGY      TOF       DROP     PATH     DRIFT\n";
  t += separator + "\n";
  TableRanges ranges = table_ranges(load.step_yards);
  PointMassAnswer answer = model_answer(load, {ranges.begin(), ranges.end()});
  if (!answer.no_answer || has_figures(answer))
    for (const TableRow& r : answer.rows)
      t += format_text("%3.0f      %4.2f   %4.2f    %.5f    %2.3f    %2.3f    %2.1f\n",
                       {r.range, r.velocity, r.energy, r.time, r.drop, r.path, r.drift});
  if (answer.no_answer) t += no_answer_text(*answer.no_answer) + "\n";
  return with_crlf(t);
}

std::string table_printout_text() {
  const Load& load = current_load;
  std::string t = "\r" + std::string(28, ' ') + "<<<<BALLISTIC TABLE>>>>\n\n\n\r";
  t += format_text("      %s\n\r", {load.cartridge_name});
  if (std::string model = model_line(model_in_force); !model.empty()) t += "      " + model + "\n\r";
  t += format_text("      Muzzle Velocity: %4.0f feet/second\n\n\r", {model_muzzle_velocity(load)});
  t += format_text("      Barrel Length:             %d      Ambient Air Temperature:   %2.0f\n\r",
                   {load.barrel_length_in, load.temperature_f});
  t += format_text("      Bullet Weight:             %3.0f     Air Pressure:              %2.2f\n\r",
                   {load.bullet_weight_gr, load.pressure_inhg});
  t += format_text("      Corrected Ballistic Coef:  %0.3f   Crosswind Component:       %s\n\r",
                   {model_bc(load), load.wind_speed});
  t += format_text("      Altitude:                  %d    Elevation Angle:           %s\n\n\r",
                   {load.altitude_band, load.elevation_angle});
  t += "      RANGE     VELOC     ENERGY      TOF       DROP       PATH     DRIFT\n\r";
  t += " " + std::string(74, '-') + "\n\r";
  PointMassAnswer answer = model_answer(load, printout_ranges(load.step_yards));
  if (!answer.no_answer || has_figures(answer))
    for (const TableRow& r : answer.rows)
      t += format_text("     %4.0f      %4.0f       %4.0f       %4.3f      %6.2f    %6.2f    %5.2f\n\r",
                       {r.range, r.velocity, r.energy, r.time, r.drop, r.path, r.drift});
  if (answer.no_answer) t += "      " + no_answer_text(*answer.no_answer) + "\n\r";
  return t;
}

void write_table_file() {
  Console& con = console();
  con.clear();
  con.text_colour(colour::light_green);
  con.write_at(1, 2, "    Enter a file name and extension or <ENTER> to accept DEFAULT.LOG.");
  con.text_colour(colour::yellow);
  con.write_at(1, 3, separator);
  con.text_colour(style::marker.text);
  con.write_at(5, 6, "->");
  // Blanks typed over the tail of a longer name are not part of the name.
  std::string name = trimmed(edit_field(table_file_name, 5, 8, 12));
  escape_flag = 0;
  if (!name.empty()) table_file_name = name;
  // A table written over one of these would destroy it.
  const std::string path = utf8_from_cp437(table_file_name);
  std::string reason = is_program_file(path)                ? "a data file"
                       : Printer::is_destination_file(path) ? "the printer's file"
                                                            : not_plain_file(path);
  if (reason.empty() && !replace_file(path, table_file_text())) reason = file_error(errno);
  if (!reason.empty()) {
    con.background(colour::blue);
    show_message("UNABLE TO WRITE " + table_file_name + ": " + reason,
                 "The table was not saved. Hit any key to continue...");
  }
  con.set_style(style::normal);
}

void print_table() {
  Console& con = console();
  Printer printer;
  if (!open_printer(printer)) return;
  con.background(colour::blue);
  con.clear();
  if (!printer_prompt()) {
    printer.close();
    return;
  }
  show_printing_notice();
  printer.write(table_printout_text());
  close_printer(printer);
  con.background(colour::blue);
}
