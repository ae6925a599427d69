#include "screens/database_browser.h"

#include <cctype>
#include <cerrno>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "load/conversions.h"
#include "load/format_text.h"
#include "load/units.h"
#include "data/database_file.h"
#include "screens/database_records.h"
#include "screens/editors/environment_editor.h"
#include "screens/editors/load_editor.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/keys.h"
#include "console/style.h"
#include "platform/files.h"
#include "screens/toolkit.h"
#include "screens/help_screens.h"

namespace {

// Add New: both editors on the current load.
void edit_new_load() {
  edit_environment();
  edit_load();
}

enum class Mode { browser, picker };

constexpr int last_page_index = std::numeric_limits<int>::max() - 1;

struct HotLetter {
  int column;
  const char* letter;
};

struct KeyLine {
  const char* text;
  std::vector<HotLetter> letters;
};

const KeyLine browser_keys = {
    "Next, Previous, Select, Delete, Add New, Add Current, View, Exit",
    {{8, "N"}, {14, "P"}, {24, "S"}, {32, "D"}, {40, "A"}, {53, "C"}, {62, "V"}, {69, "x"}}};
const KeyLine picker_keys = {"Next, Previous, Select, View, Exit",
                             {{23, "N"}, {29, "P"}, {39, "S"}, {47, "V"}, {53, "E"}}};

struct OpenFile {
  std::string file_name;   // as the file system has it
  std::string shown_name;  // upper case, for the status line
  long long count = 0;     // records when the screen was last drawn
};

std::string upper_case(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Why the name cannot be opened as a database; empty when it can.
std::string refusal(const OpenFile& file) {
  if (!is_database_name(database_name)) return "A database name may not hold / or begin with a dot.";
  if (!followed_path(file.file_name))
    return errno == foreign_link_error ? foreign_link_text(file.shown_name) : file.shown_name + ": " + file_error(errno);
  std::string what = not_plain_file(file.file_name);
  return what.empty() ? what : file.shown_name + " is " + what + ", not a database.";
}

// The name prompt over the file list, again after a name that is refused;
// nothing when it was left with Esc.
std::optional<OpenFile> open_database_file() {
  Console& con = console();
  flush_keys();
  for (;;) {
    choose_database_file();
    con.write_at(17, 9, style::normal, ".dta");
    con.write_at(1, 9, style::marker, "->");
    con.write_at(9, 9, style::field, "        ");
    con.write_at(9, 9, database_name);
    database_name = edit_field(database_name, 8, 8, 8);
    con.background(colour::blue);
    if (escape_flag) return std::nullopt;
    con.write_at(9, 9, style::normal, database_name);
    OpenFile file;
    file.file_name = database_file_name(database_name);
    file.shown_name = upper_case(cp437(file.file_name));
    std::string refused = refusal(file);
    if (refused.empty()) {
      // Where a killed program left its temporary files (the folder a link
      // leads to).
      remove_stray_temp_files_beside(file.file_name);
      file.count = record_count(file.file_name);
      return file;
    }
    show_message(cp437(refused), "Hit any key to continue...");
  }
}

void draw_database_screen(Mode mode, OpenFile& file, int n) {
  Console& con = console();
  // Adding and deleting change the count shown and the last page.
  file.count = record_count(file.file_name);
  con.clear();
  draw_title_box("LOAD DATABASE");
  // Row 6, above the list, where the record prompts leave it readable.
  put_text(format_text("Current file: - %s  %d Records", {file.shown_name, file.count}), 6, align::centre,
           style::value);
  draw_box(8, 10, 60, 72, style::box.text, style::box.background);
  show_page_number(n + 1);
  const KeyLine& keys = mode == Mode::browser ? browser_keys : picker_keys;
  draw_box(21, 23, 4, 78, style::box.text, style::box.background);
  put_text(keys.text, 22, align::centre, style::box_text);
  for (const auto& h : keys.letters) con.write_at(h.column, 22, style::box_key, h.letter);
  con.set_style(style::normal);
}

void list_page(const std::string& file_name, int n) {
  Console& con = console();
  std::vector<LoadTexts> records = read_page(file_name, n);
  con.set_style(style::normal);
  for (int row = 7; row <= 16; ++row) con.write_at(4, row, std::string(53, ' '));
  for (size_t i = 0; i < records.size(); ++i) {
    int number = static_cast<int>(i) + 1;
    std::string line = std::to_string(number) + "-" + (number < 10 ? "   " : "  ") +
                       records[i].cartridge_name + "     " + records[i].bullet_weight + " grain";
    con.write_at(4, 6 + number, line);
  }
}

void leave_database_screen() {
  leave_screen();
  database_name = default_database_name;
}

// 0 when a record was chosen with Select, 1 otherwise.
int run_database_screen(Mode mode) {
  std::optional<OpenFile> file = open_database_file();
  if (!file) {
    leave_database_screen();
    return 1;
  }
  const std::string& name = file->file_name;
  int n = 0;
  draw_database_screen(mode, *file, n);
  const bool browser = mode == Mode::browser;
  for (;;) {
    list_page(name, n);
    int k = console().read_key();
    bool redraw = false;
    if (k == key::escape) break;
    if (k == key::f1) {
      show_database_help();
      redraw = true;
    } else if (!key::is_extended(k)) {
      switch (std::toupper(k)) {
        case 'N':
          // The page number stays within an int, however large the file.
          if (page_at_end || n == last_page_index) {
            n = 0;
            page_at_end = false;
          } else {
            ++n;
          }
          show_page_number(n + 1);
          break;
        case 'P':
          n = n > 0 ? n - 1 : static_cast<int>(std::min<long long>(file->count / records_per_page, last_page_index));
          show_page_number(n + 1);
          break;
        case 'S': {
          bool chosen = browser ? select_record(name, n) : load_second_from_record(name, n);
          leave_database_screen();
          return chosen ? 0 : 1;
        }
        case 'V':
          view_record(name, n);
          redraw = true;
          break;
        case 'D':
          if (browser) delete_record(name, n);
          redraw = browser;
          break;
        case 'A':
          if (browser) add_new_load(name, edit_new_load);
          redraw = browser;
          break;
        case 'C':
          if (browser) add_current_load(name);
          redraw = browser;
          break;
        case 'X':
          if (browser) {
            leave_database_screen();
            return 1;
          }
          break;
        case 'E':
          if (!browser) {
            leave_database_screen();
            return 1;
          }
          break;
        default:
          break;
      }
    }
    if (redraw) draw_database_screen(mode, *file, n);
  }
  leave_database_screen();
  return 1;
}

struct ViewLine {
  int row;
  const char* before;
  std::string LoadTexts::*field;
  const char* after;
};

const ViewLine view_lines[] = {
    {7, "  Bullet Weight:               ", &LoadTexts::bullet_weight, "      grains"},
    {8, "  Muzzle Velocity:             ", &LoadTexts::muzzle_velocity, "     feet/second"},
    {9, "  Ballistic Coefficient:       ", &LoadTexts::ballistic_coefficient, ""},
    {10, "  Bullet Diameter:             ", &LoadTexts::bullet_diameter, "     inches"},
    {11, "  Zero Range:                  ", &LoadTexts::zero_range, "      yards"},
    {12, "  Barrel Length:               ", &LoadTexts::barrel_length, "       inches"},
    {13, "  Barrel from Table:           ", &LoadTexts::table_barrel_length, "       inches"},
    {14, "  Sight Height:                ", &LoadTexts::sight_height, "     inches above bore centerline"},
    {15, "  Altitude:                    ", &LoadTexts::altitude, "    feet above mean sea level"},
    {16, "  Ambient Air Temperature:     ", &LoadTexts::temperature, "      degrees Fahrenheit"},
    {17, "  Air Pressure:                ", &LoadTexts::pressure, "    inches of Hg"},
    {18, "  Angle of Elevation:          ", &LoadTexts::elevation_angle, "°      from horizontal"},
    {19, "  Angle of Wind to Bore:       ", &LoadTexts::wind_angle, "°      degrees"},
    {20, "  Wind Speed:                  ", &LoadTexts::wind_speed, "       miles per hour"},
};

}  // namespace

void database_browser() { run_database_screen(Mode::browser); }

int database_picker() { return run_database_screen(Mode::picker); }

void choose_database_file() {
  Console& con = console();
  con.clear();
  draw_box(2, 5, 2, 73, style::box.text, style::box.background);
  put_text("Enter the filename of the database file that you wish to use, or", 3, align::centre, style::title);
  put_text("hit <ENTER> to accept the default.", 4, align::centre, style::title);
  put_text("  Database Files Available  ", 11, align::centre, style::title);
  con.write_at(1, 12, style::value, " " + std::string(75, '\xC4') + "\n");
  // Five rows in each of three columns; an entry is cut to its column.
  constexpr int columns[] = {3, 27, 54};
  constexpr size_t widths[] = {24, 27, 27};
  std::vector<DatabaseFile> files = list_database_files();
  for (size_t i = 0; i < files.size() && i < 15; ++i) {
    std::string text = format_text("%s %d Bytes", {cp437(files[i].name), files[i].size}).substr(0, widths[i / 5]);
    con.write_at(columns[i / 5], 15 + static_cast<int>(i % 5), text);
  }
}

void show_page_number(int page_number) {
  Console& con = console();
  // The box holds columns 61 to 71: the text starts at column 63 while it
  // fits, ends at column 71 when longer, and a number too long even then
  // loses the word.
  std::string text = "PAGE " + std::to_string(page_number);
  if (text.size() > 11) text = "#" + std::to_string(page_number);
  const int length = static_cast<int>(text.size());
  con.write_at(61, 9, style::box, "  ");
  con.write_at(70, 9, "  ");
  con.write_at(63, 9, style::title, "       ");
  con.write_at(length <= 9 ? 63 : 72 - length, 9, text);
  con.set_style(style::normal);
}

double crosswind_component(std::string_view wind_speed, std::string_view wind_angle) {
  double angle = std::fabs(real_number(wind_angle));
  return real_number(wind_speed) * std::sin(angle / units::degrees_per_radian);
}

void view_record(const std::string& file_name, int n) {
  Console& con = console();
  int k = ask_load_number(page_records);
  con.background(colour::blue);
  std::optional<LoadTexts> record = record_as_shown(file_name, record_position(n, k));
  if (!record) return;
  // Cleared in the colours the record prompt left, as before any title.
  con.clear();
  draw_title_box(record->cartridge_name);
  con.set_style(style::normal);
  for (const auto& line : view_lines)
    con.write_at(1, line.row, line.before + (*record).*line.field + cp437(line.after));
  const std::string crosswind =
      format_text("%03.1f", {crosswind_component(record->wind_speed, record->wind_angle)});
  con.write_at(1, 21, cp437("  90° Crosswind Component:     ") + crosswind + "      miles per hour");
  hit_any_key(" <<   Hit any key to return   >> ");
}
