#include "screens/help_screens.h"

#include <span>
#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "screens/toolkit.h"

namespace {

struct HelpLine {
  int row;
  const char* key;  // UTF-8 source text
  const char* description;
  int key_column = 0;  // the screen's unless given: a second key beside a short line
  int description_column = 0;
};

struct HelpScreen {
  const char* title;
  int key_column;
  int description_column;
  std::span<const HelpLine> lines;
  const char* footer;
  int footer_row;
};

constexpr HelpLine main_lines[] = {
    {7, "E  -------", "Change or view the 'Environment' variables."},
    {8, "L  -------", "Change or view the 'Load' variables."},
    {9, "P  -------", "Display the initial and calculated load parameters."},
    {10, "R  -------", "Send the ballistics table to a line printer."},
    {11, "F  -------", "Store the ballistics table in an ASCII file on disk."},
    {12, "O  -------", "Calculate free recoil and display terminal bullet performance."},
    {13, "D  -------", "Use the load database."},
    {14, "U  -------", "Obtain statistics for your groups. Center, spread, std/dev, etc."},
    {15, "Z  -------", "Zero your rifle, then calculate the scope change for a new zero."},
    {16, "B  -------", "Calculate the maximum point-blank range for your rifle and load."},
    {17, "C  -------", "Calculate the ballistic coefficient of a bullet."},
    {18, "G  -------", "Display a graph of path, drop and wind drift."},
    {19, "A  -------", "Calculate how much to lead a moving target."},
    {20, "M  -------", "Compare the ballistics of two loads."},
    {21, "S  -------", "Shell out to DOS."},  // the original's wording, kept on purpose
    {21, "W  -------", "Chance of a hit by range.", 42, 54},
    {22, "I  -------", "Create or view the rifle information attached to a load."},
    {23, "Q/ESC ----", "Quit VELOCITRA II."},
    {24, "X  -------", "Choose the trajectory model and its extras."},
    {6, "T  -------", "True the MV or the BC to a come-up shot or a velocity measured."},
};

// "Go the the" is the original's wording, kept on purpose.
constexpr HelpLine database_lines[] = {
    {7, "PgDn, ↓, N --", "Go to the next page in the database"},
    {8, "PgUp, ↑, P --", "Go to the previous page in the database"},
    {9, "End  --------", "Go the the last page in the database"},
    {10, "Home  -------", "Go the the first page in the database"},
    {11, "S  ----------", "Select a record to work with"},
    {12, "A  ----------", "Create a new record and add it to the database"},
    {13, "C  ----------", "Add the last load you worked with to the database"},
    {14, "V  ----------", "View the contents of a record in the database"},
    {15, "D  ----------", "Delete a record from the database"},
    {16, "Esc, X  -----", "Exit to the Ballistics Table screen"},
};

constexpr HelpLine charge_lines[] = {
    {7, "P  ----------", "Print any number of forms then return to VELOCITRA II."},
    {8, "I  ----------", "Go directly to the Information Input screen."},
    {9, "O  ----------", "Print one form then input information."},
    {10, "X/ESC -------", "Exit the Charge Calculator"},
};

constexpr HelpLine graph_lines[] = {
    {7, "P  ----------", "Path above and below the line of sight"},
    {8, "D  ----------", "Drop below the bore line"},
    {9, "W  ----------", "Wind drift"},
    {10, "Esc  --------", "Leave the graph"},
};

constexpr HelpScreen main_help{"BALLISTICS TABLE HELP SCREEN", 4, 16, main_lines,
                               " Hit any key to return to VELOCITRA II ", 25};
constexpr HelpScreen database_help{"DATABASE HELP SCREEN", 5, 20, database_lines,
                                   " Hit any key to return to database ", 24};
// Unlike the others, this footer has no closing blank; kept on purpose.
constexpr HelpScreen charge_help{"CHARGE CALCULATOR HELP SCREEN", 5, 20, charge_lines,
                                 " Hit any key to return to charge calculator", 25};
constexpr HelpScreen graph_help{"GRAPH HELP SCREEN", 5, 20, graph_lines, " Hit any key to return to the graph ", 25};

// Waits until the clock shows more than its first reading plus one (one to
// two seconds) without reading any key.
void help_pause() {
  Console& con = console();
  const long t0 = con.clock();
  while (con.clock() <= t0 + 1) con.wait_until(t0 + 2);
}

void show_help(const HelpScreen& help) {
  Console& con = console();
  help_frame();
  put_text(help.title, 3, align::centre, style::help_title);
  con.set_style(style::help_key);
  for (const HelpLine& line : help.lines)
    con.write_at(line.key_column ? line.key_column : help.key_column, line.row, cp437(line.key));
  con.set_style(style::help_text);
  for (const HelpLine& line : help.lines)
    con.write_at(line.description_column ? line.description_column : help.description_column, line.row,
                 line.description);
  put_text(help.footer, help.footer_row, align::centre, style::help_title);
  help_pause();
  con.read_key();
  con.background(style::normal.background);
}

}  // namespace

void show_main_help() { show_help(main_help); }
void show_database_help() { show_help(database_help); }
void show_charge_help() { show_help(charge_help); }
void show_graph_help() { show_help(graph_help); }
