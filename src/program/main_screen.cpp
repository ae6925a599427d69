#include "program/main_screen.h"

#include <string>

#include "console/console.h"
#include "load/format_text.h"
#include "load/load_record.h"
#include "load/table_text.h"
#include "screens/ballistics_table.h"
#include "screens/toolkit.h"

namespace {

struct HotLetter {
  int row;
  int column;
  const char* letter;
};

constexpr HotLetter hot_letters[] = {
    {21, 6, "E"},  {21, 15, "L"}, {21, 21, "P"}, {21, 29, "r"}, {21, 35, "F"}, {21, 45, "o"},
    {21, 50, "D"}, {21, 63, "u"}, {21, 69, "h"}, {22, 7, "Z"},  {22, 14, "B"}, {22, 18, "C"},
    {22, 31, "G"}, {22, 41, "a"}, {22, 47, "m"}, {22, 54, "S"}, {22, 63, "i"}, {22, 69, "Q"},
};

}  // namespace

void draw_main_screen() {
  Console& con = console();
  con.clear();
  draw_title_box(format_text("%s  %s Grain", {current_load.cartridge_name, current_load.bullet_weight}), 18, 61);
  draw_model_note(6);
  con.write_at(table_header_column, 7, style::table_head, std::string(table_header) + "\n");
  con.write_at(1, 25, "   Select a function by hitting the letter highlighted in the function name");
  con.set_style(style::normal);
  draw_table_rows(8);
}

void draw_menu_box() {
  Console& con = console();
  draw_box(20, 23, 3, 76, style::box.text, style::box.background);
  // The extra blank before "Recoil" is the menu's own spacing, kept on purpose.
  put_text(" Environ, Load, Param, Print, File,  Recoil, Database, Groups, Charge", 21, align::centre,
           style::box_text);
  put_text("Zero, PBR, Coefficient, Graphs, Lead, Compare, System, Rifle, Quit", 22, align::centre,
           style::box_text);
  con.set_style(style::box_key);
  for (const auto& h : hot_letters) con.write_at(h.column, h.row, h.letter);
  con.set_style(style::normal);
}
