#include "screens/rifle_information.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include "load/load_record.h"
#include "platform/files.h"
#include "data/rifle_file.h"
#include "data/rifle_record.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/style.h"
#include "screens/toolkit.h"

namespace {

bool is_yes(int k) { return k == 'y' || k == 'Y'; }

void cannot_read() {
  console().clear();
  show_message("UNABLE TO READ RIFLE.DBR ... the file is left as it is.", "Hit any key to continue...");
  console().text_colour(colour::white);
}

// True when the user asked for the missing file and it could be made.
bool offer_to_create(const std::string& path) {
  Console& con = console();
  con.clear();
  draw_box(12, 14, 11, 68, style::box.text, style::box.background);
  put_text("RIFLE.DBR not found... Create (Y/N)?", 13, align::centre, style::title);
  con.background(colour::blue);
  if (!is_yes(con.read_key())) return false;
  if (append_to_file(path, "")) return true;
  const int error = errno;
  con.clear();
  show_write_failure("UNABLE TO CREATE RIFLE.DBR ... nothing was written.", "Hit any key to continue...",
                     "RIFLE.DBR", error);
  con.text_colour(colour::white);
  return false;
}

void offer_entry() {
  Console& con = console();
  con.clear();
  draw_box(12, 15, 11, 68, style::box.text, style::box.background);
  put_text("There is no current rifle defined for this load...\n", 13, align::centre, style::title);
  put_text("Do you wish to enter one?", 14, align::centre, style::title);
  con.write_at(30, 20, style::hint, "<<Yes>>");
  con.write_at(45, 20, "<<No>>");
  con.write_at(32, 20, style::key_letter, "Y");
  con.write_at(47, 20, "N");
  con.set_style(style::normal);
  if (is_yes(con.read_key())) rifle_entry();
}

void print_rifle(const RifleRecord& record) {
  console().background(colour::blue);
  // A destination that cannot be used is said before the paper is asked for.
  print_text(rifle_printout(record), ReadyQuestion::after_opening);
}

// White on blue again; after Esc the field shows what is kept, not what was
// typed and thrown away.
void show_kept_text(int column, int row, const std::string& kept, int max_length) {
  Console& con = console();
  con.set_style(style::normal);
  if (!escape_flag) return;
  escape_flag = 0;
  std::string shown = kept;
  shown.resize(std::max(kept.size(), static_cast<size_t>(max_length)), ' ');
  con.write_at(column, row, shown);
}

// Edits one description field: the blinking arrow at column 31, the text at
// column 36.
std::string edit_description(int row, int max_length) {
  Console& con = console();
  con.write_at(31, row, style::marker, "->");
  con.set_style(style::normal);
  std::string text = edit_field("", row - 1, 35, max_length);
  show_kept_text(36, row, text, max_length);
  con.write_at(31, row, "  ");
  return text;
}

std::string edit_comment(int row) {
  Console& con = console();
  con.write_at(1, row, style::marker, "->");
  con.set_style(style::normal);
  constexpr int max_length = static_cast<int>(rifle_comment_width) - 1;
  std::string text = edit_field(std::string(41, ' '), row - 1, 3, max_length);
  show_kept_text(4, row, text, max_length);
  con.write_at(1, row, "  ");
  return text;
}

}  // namespace

void rifle_information() {
  Console& con = console();
  con.set_style(style::normal);
  std::string path = resolve_name(rifle_file_name);
  if (!file_exists(path) && !offer_to_create(path)) return;
  RifleLookup lookup = find_rifle_in_file(path, current_load.cartridge_name);
  if (!lookup.readable) {
    cannot_read();
    return;
  }
  if (lookup.record) {
    rifle_display();
    return;
  }
  offer_entry();
}

void rifle_display() {
  Console& con = console();
  open_titled_screen("SELECTED RIFLE INFORMATION");
  auto found = find_rifle_in_file(resolve_name(rifle_file_name), current_load.cartridge_name).record;
  if (!found) {
    cannot_read();
    return;
  }
  const RifleRecord& r = *found;
  con.write_at(5, 7, "Cartridge:");
  con.write_at(5, 9, "Rifle Manufacturer:");
  con.write_at(5, 10, "Rifle Model:");
  con.write_at(5, 11, "Rifle Serial No.");
  con.write_at(5, 12, "Barrel Length:");
  con.write_at(5, 13, "Scope Manufacturer:");
  con.write_at(5, 14, "Scope Model:");
  con.write_at(5, 16, "COMMENTS...");
  con.write_at(35, 7, style::value, r.cartridge_name);
  con.write_at(35, 9, r.rifle_manufacturer);
  con.write_at(35, 10, r.rifle_model);
  con.write_at(35, 11, r.serial_number);
  con.write_at(35, 12, r.barrel_length);
  con.write_at(35, 13, r.scope_manufacturer);
  con.write_at(35, 14, r.scope_model);
  for (int i = 0; i < 5; ++i) con.write_at(5, 18 + i, r.comments[static_cast<size_t>(i)]);
  if (print_choice(return_hint)) print_rifle(r);
  con.set_style(style::normal);
}

void rifle_entry() {
  Console& con = console();
  open_titled_screen("RIFLE INFORMATION ENTRY SCREEN");
  con.write_at(5, 7, current_load.cartridge_name);
  con.write_at(5, 10, "Enter Rifle Manufacturer:");
  con.write_at(5, 11, "Enter Rifle Model:");
  con.write_at(5, 12, "Enter Barrel Length:");
  con.write_at(5, 13, "Enter Rifle Serial No.:");
  con.write_at(5, 14, "Enter Scope Manufacturer:");
  con.write_at(5, 15, "Enter Scope Model:");
  con.write_at(1, 17, "Comments.... Enter up to 5 lines, hit <ENTER> to proceed to the next line");
  con.text_colour(colour::light_red);
  con.write_at(1, 25, "Type new value, or <ENTER> to accept");
  con.text_colour(colour::white);

  constexpr int name_length = static_cast<int>(rifle_name_width) - 1;
  RifleRecord r;
  r.cartridge_name = current_load.cartridge_name;
  r.rifle_manufacturer = edit_description(10, name_length);
  r.rifle_model = edit_description(11, name_length);
  r.barrel_length = edit_description(12, static_cast<int>(rifle_barrel_width) - 1);
  r.serial_number = edit_description(13, name_length);
  r.scope_manufacturer = edit_description(14, name_length);
  r.scope_model = edit_description(15, name_length);
  for (int i = 1; i <= 5; ++i) r.comments[static_cast<size_t>(i - 1)] = edit_comment(18 + i);

  const std::string file_name = resolve_name(rifle_file_name);
  if (!append_rifle_record(file_name, r, lock_wait_notice(file_name)) && errno != ECANCELED) {
    show_write_failure("UNABLE TO WRITE RIFLE.DBR ... the record was not saved.",
                       "The file is left as it was. Hit any key to continue...", "RIFLE.DBR", errno);
  }
  leave_screen();
}
