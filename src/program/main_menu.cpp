#include "program/main_menu.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string>

#include "load/load_record.h"
#include "screens/parameters.h"
#include "screens/table_output.h"
#include "load/trajectory.h"
#include "screens/calculators/bc_calculator.h"
#include "screens/calculators/charge_calculator.h"
#include "screens/calculators/group_calculator.h"
#include "screens/calculators/hit_probability.h"
#include "screens/calculators/point_blank.h"
#include "screens/calculators/recoil.h"
#include "screens/calculators/target_lead.h"
#include "screens/calculators/truing_calculator.h"
#include "screens/calculators/zero_change.h"
#include "screens/database_browser.h"
#include "screens/comparison/compare_loads.h"
#include "screens/editors/environment_editor.h"
#include "screens/editors/load_editor.h"
#include "screens/editors/model_editor.h"
#include "screens/rifle_information.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/keys.h"
#include "screens/toolkit.h"
#include "screens/graph.h"
#include "screens/help_screens.h"
#include "platform/program_exit.h"
#include "program/main_screen.h"
#include "program/startup.h"
#include "program/title.h"

namespace {

[[noreturn]] void quit_from_menu() {
  if (!save_startup()) {
    show_write_failure("UNABLE TO WRITE START.UP ... the file is unchanged.",
                       "Changes to the load are lost. Hit any key to quit.", "START.UP", errno);
  }
  end_program();
}

// Runs the screen of one menu key; false when the key is not in the menu.
bool run_menu_key(int k) {
  if (k == key::escape) quit_from_menu();
  if (k == key::f1) {
    show_main_help();
    return true;
  }
  if (key::is_extended(k)) return false;
  switch (std::toupper(k)) {
    case 'E': edit_environment(); return true;
    case 'L': edit_load(); return true;
    case 'P': show_parameters(); return true;
    case 'R': print_table(); return true;
    case 'F': write_table_file(); return true;
    case 'O': recoil_screen(); return true;
    case 'D': database_browser(); flush_keys(); return true;
    case 'U': group_calculator(); console().background(colour::blue); return true;
    case 'H': charge_calculator(); return true;
    case 'Z': zero_change_calculator(); return true;
    case 'B': point_blank_calculator(); return true;
    case 'C': bc_calculator(); return true;
    case 'G': show_graph(); return true;
    case 'A': target_lead_screen(); return true;
    case 'M': compare_loads(); return true;
    case 'S': shell_escape(); return true;
    case 'I': rifle_information(); return true;
    case 'T': truing_calculator(); return true;
    case 'X': edit_model(); return true;
    case 'W': hit_probability_calculator(); return true;
    case 'Q': quit_from_menu();
    default: return false;
  }
}

}  // namespace

void main_menu() {
  Console& con = console();
  for (;;) {
    flush_keys();
    draw_menu_box();
    con.set_style(style::normal);
    while (!run_menu_key(con.read_key())) con.text_colour(style::normal.text);
    con.text_colour(style::normal.text);
    draw_main_screen();
  }
}

void shell_escape() {
  Console& con = console();
  // The command processor starts on the plain colours of a text console.
  con.set_style({colour::light_grey, colour::black});
  con.clear();
  if (auto failure = con.run_command_processor()) {
    const size_t line_end = std::min(failure->find('\n'), failure->size());
    show_message(cp437(failure->substr(0, line_end)),
                 cp437(failure->substr(std::min(line_end + 1, failure->size())) + " Hit any key to continue..."));
  }
  con.set_style(style::normal);
}

void run_program(int argc, char** argv) {
  Console& con = console();
  show_title();
  std::string option = argc > 1 ? argv[1] : "";
  for (char& c : option) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (option == "-d" || option == "-p") {
    load_startup();
    parse_load(current_load);
    flush_keys();
    if (option == "-d") {
      database_browser();
    } else {
      show_parameters();
    }
  } else {
    con.clear();
    con.text_colour(colour::light_grey);
    con.write_at(22, 12, "Please Wait - Accessing File...\n");
    con.refresh();
    load_startup();
    parse_load(current_load);
  }
  draw_main_screen();
  main_menu();
}
