#include "screens/database_records.h"

#include <unistd.h>

#include <cstdio>

#include "console/colours.h"
#include "console/console.h"
#include "console/cp437.h"
#include "data/database_file.h"
#include "load/load_record.h"
#include "screens/toolkit.h"

namespace {

std::optional<LoadTexts> ask_for_record(const std::string& file_name, int n) {
  int k = ask_load_number(page_records);
  console().background(colour::blue);
  return record_as_shown(file_name, record_position(n, k));
}

void report_failed_append(const std::string& reason) {
  show_message(cp437("The load was not added: " + reason),
               "The database is unchanged. Hit any key to continue...");
}

}  // namespace

std::optional<LoadTexts> record_as_shown(const std::string& file_name, long long position) {
  ShownRecord shown = read_shown_record(file_name, position, shown_page);
  if (shown.changed)
    show_message("The record is no longer the one on the screen.",
                 "Another program changed it. Hit any key to continue...");
  return shown.record;
}

bool select_record(const std::string& file_name, int n) {
  auto record = ask_for_record(file_name, n);
  if (!record) return false;
  static_cast<LoadTexts&>(current_load) = *record;
  parse_load(current_load);
  return true;
}

void add_current_load(const std::string& file_name) {
  std::string reason;
  // A wait given up changes nothing and needs no word more.
  if (!append_load(file_name, current_load, &reason, progress_notice("STAND BY....  ADDING THE LOAD:"),
                   lock_wait_notice(file_name)) &&
      !reason.empty())
    report_failed_append(reason);
}

void add_new_load(const std::string& file_name, void (*edit_current_load)()) {
  if (edit_current_load) edit_current_load();
  escape_flag = 0;
  add_current_load(file_name);
}

void delete_record(const std::string& file_name, int n) {
  int k = ask_load_number(page_records);
  console().background(colour::blue);
  RemovalResult result = remove_record(file_name, record_position(n, k), &shown_page,
                                       progress_notice("STAND BY....  DELETING THE RECORD:"),
                                       lock_wait_notice(file_name));
  if (result.outcome == RemovalResult::changed) {
    // The browser then shows the page as the file holds it now.
    show_message("The record was not deleted; the database is unchanged.",
                 result.reason + " Hit any key to continue...");
    return;
  }
  if (result.outcome == RemovalResult::no_backup) {
    show_message(cp437("The record was not deleted: " + std::string(backup_file_name) + " cannot be written."),
                 cp437(result.reason + ". Hit any key to continue..."));
    return;
  }
  if (result.outcome != RemovalResult::failed) return;
  std::string line = " Hit any key to continue: " + result.reason;
  // On the terminal the screen is the place to say it; a redirected error
  // stream gets the line as well.
  if (!::isatty(STDERR_FILENO)) std::fprintf(stderr, "\n%s\n", line.c_str());
  show_message("The record was not deleted; the database is unchanged.", cp437(line));
}

bool load_second_from_record(const std::string& file_name, int n) {
  auto record = ask_for_record(file_name, n);
  if (!record) return false;
  Load& second = comparison_load;
  static_cast<LoadTexts&>(second) = *record;
  Load numbers = second;
  parse_load(numbers);
  second.bc_value = numbers.bc_value;
  second.temperature_f = numbers.temperature_f;
  second.pressure_inhg = numbers.pressure_inhg;
  second.bullet_weight_gr = numbers.bullet_weight_gr;
  second.sight_height_in = numbers.sight_height_in;
  second.zero_range_yd = numbers.zero_range_yd;
  second.barrel_length_in = numbers.barrel_length_in;
  second.table_barrel_length_in = numbers.table_barrel_length_in;
  return true;
}

