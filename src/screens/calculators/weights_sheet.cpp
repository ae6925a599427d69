#include "screens/calculators/weights_sheet.h"

#include <cctype>
#include <string>

#include "calculations/weights_sheet.h"
#include "load/conversions.h"
#include "load/format_text.h"
#include "platform/printer.h"
#include "console/console.h"
#include "console/style.h"
#include "console/keys.h"
#include "screens/toolkit.h"

namespace {

const char* const setup_prompt = "Setup Printer then hit any key to print.....";

// True when the line starts with a whole number (after blanks and a sign).
bool holds_number(const std::string& line) {
  size_t i = line.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  if (line[i] == '+' || line[i] == '-') ++i;
  return i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]));
}

// Tried before the setup prompt, so that a destination that cannot be used
// is said before the paper is asked for; nothing is sent.
bool printer_usable() {
  Printer printer;
  return open_printer(printer);
}

}  // namespace

bool print_weights_sheet(int form_number, int total_forms) {
  Console& con = console();
  Printer printer;
  if (!open_printer(printer)) return false;
  con.write_at(2, 4, format_text("Total forms requested:      %d", {total_forms}));
  con.write_at(2, 5, format_text("Printing form number:       %d", {form_number}));
  con.refresh();
  printer.write(weights_sheet_text());
  close_printer(printer);
  // Abandoning one sheet abandons the forms still to come.
  return !printer.abandoned();
}

bool print_one_sheet() {
  Console& con = console();
  con.set_style(style::normal);
  con.clear();
  // The input follows as it does after a printed sheet.
  if (!printer_usable()) return true;
  con.write_at(10, 12, setup_prompt);
  if (con.read_key() == key::escape) return false;
  print_weights_sheet(1, 1);
  return true;
}

void print_sheets() {
  Console& con = console();
  con.set_style(style::normal);
  con.clear();
  con.write_at(2, 5, "How many forms do you need?");
  con.go_to(30, 5);
  // Three digits at most: up to 999 sheets.
  std::string line = con.read_line(3);
  long count = holds_number(line) ? whole_number(line) : 1;
  if (count < 1 || !printer_usable()) return;
  con.write_at(10, 12, style::normal, setup_prompt);
  if (con.read_key() == key::escape) return;
  con.clear();
  con.write_at(30, 13, style::value, "PRINTING...Stand By!");
  con.refresh();
  const int total = static_cast<int>(count);
  for (int k = 1; k <= total; ++k) {
    if (!print_weights_sheet(k, total)) return;
  }
}
