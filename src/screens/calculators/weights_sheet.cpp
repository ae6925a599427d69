#include "screens/calculators/weights_sheet.h"

#include <cctype>
#include <string>

#include "load/conversions.h"
#include "load/format_text.h"
#include "platform/printer.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/keys.h"
#include "screens/toolkit.h"

namespace {

const char* const setup_prompt = "Setup Printer then hit any key to print.....";

const char* const entry_lines[] = {
    "Enter weight of an empty case (with spent primer):      ___________ grains.",
    "Enter weight of a water filled case:                    ___________ grains.",
    "Enter measured weight of a bullet:                      ___________ grains.",
    "Enter the length of the bullet:                         ___________ inches.",
    "Enter the diameter of the bullet:                       ___________ inches.",
    "Enter the length of the case:                           ___________ inches.",
    "Enter the overall length of a complete cartridge:       ___________ inches.",
    "Enter the height of the boat-tail:  (see Note 1)        ___________ inches.",
    "Enter the diameter of the boat-tail:  (see Note 1)      ___________ inches.",
    "Enter the barrel length:                                ___________ inches.",
};

const char* const note_lines[] = {
    "If the bullet you are using is of a boat-tail design, you must make two",
    "measurements at the base of the bullet in order to more accurately",
    "calculate case volume. The first of these is the HEIGHT OF THE BOAT-TAIL",
    "which is the distance from the base of the bullet to the top of the",
    "boat-tail. The second is the DIAMETER OF THE BOAT-TAIL which is just the",
    "diameter of the base of the bullet. Leave these as .000 if the bullet is",
};

// n line feeds, each followed by a carriage return, then one more
// carriage return.
std::string line_ends(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "\n\r";
  return s + "\r";
}

std::string weights_sheet() {
  std::string s = line_ends(1);
  s += "                  <<< WEIGHTS AND MEASURES SHEET >>>" + line_ends(4);
  s += "Make sure all of your measurements are to 3 decimal places and your" + line_ends(1);
  s += "weights are to the nearest 1/10th of a grain.n" + line_ends(3);
  for (int i = 0; i < 10; ++i) s += entry_lines[i] + line_ends(i == 9 ? 7 : 2);
  s += "NOTE 1 - Boat-tail bullets..." + line_ends(3);
  for (const char* line : note_lines) s += line + line_ends(1);
  s += "not of a boat-tail design." + line_ends(23);
  return s;
}

// True when the line starts with a whole number (after blanks and a sign).
bool holds_number(const std::string& line) {
  size_t i = line.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  if (line[i] == '+' || line[i] == '-') ++i;
  return i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]));
}

}  // namespace

bool print_weights_sheet(int form_number, int total_forms) {
  Console& con = console();
  Printer printer;
  if (!open_printer(printer)) return false;
  con.write_at(2, 4, format_text("Total forms requested:      %d", {total_forms}));
  con.write_at(2, 5, format_text("Printing form number:       %d", {form_number}));
  con.refresh();
  printer.write(weights_sheet());
  close_printer(printer);
  return true;
}

bool print_one_sheet() {
  Console& con = console();
  con.background(colour::blue);
  con.text_colour(colour::white);
  con.clear();
  con.write_at(10, 12, setup_prompt);
  if (con.read_key() == key::escape) return false;
  print_weights_sheet(1, 1);
  return true;
}

void print_sheets() {
  Console& con = console();
  con.background(colour::blue);
  con.text_colour(colour::white);
  con.clear();
  con.write_at(2, 5, "How many forms do you need?");
  con.go_to(30, 5);
  // Three digits at most: up to 999 sheets.
  std::string line = con.read_line(3);
  long count = holds_number(line) ? whole_number(line) : 1;
  if (count < 1) return;
  con.text_colour(colour::white);
  con.write_at(10, 12, setup_prompt);
  if (con.read_key() == key::escape) return;
  con.clear();
  con.text_colour(colour::yellow);
  con.write_at(30, 13, "PRINTING...Stand By!");
  console().refresh();
  const int total = static_cast<int>(count);
  for (int k = 1; k <= total; ++k) {
    if (!print_weights_sheet(k, total)) return;
  }
}
