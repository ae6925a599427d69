#include "screens/editors/load_editor.h"

#include <array>
#include <string>

#include "load/conversions.h"
#include "load/corrections.h"
#include "load/load_record.h"
#include "screens/editors/field_editor.h"
#include "console/colours.h"

namespace {

constexpr std::array<EditorField, 9> load_editor_fields = {{
    {.row = 7,
     .label = "Enter Muzzle Velocity:",
     .text = &LoadTexts::muzzle_velocity,
     .at_most = 4},
    {.row = 8,
     .label = "Enter Bullet Diameter:",
     .text = &LoadTexts::bullet_diameter,
     .at_most = 4,
     .refresh = [](LoadValues& l) { l.bullet_diameter_in = real_number(l.bullet_diameter); },
     .refresh_on_open_and_close = false},
    {.row = 9,
     .label = "Enter Ballistic Coefficient:",
     .text = &LoadTexts::ballistic_coefficient,
     .at_most = 4,
     .refresh = [](LoadValues& l) { l.bc_value = real_number(l.ballistic_coefficient); },
     .hint = [](const LoadValues&) { return std::string("If unknown, enter .300 and run Coefficient Calculator later."); },
     .hint_blanks = 60},
    {.row = 10,
     .label = "Enter Bullet Weight:",
     .text = &LoadTexts::bullet_weight,
     .at_most = 3,
     .refresh = [](LoadValues& l) { l.bullet_weight_gr = real_number(l.bullet_weight); }},
    {.row = 11,
     .label = "Enter Barrel Length:",
     .text = &LoadTexts::barrel_length,
     .at_most = 2,
     .refresh = [](LoadValues& l) { l.barrel_length_in = static_cast<int>(whole_number(l.barrel_length)); }},
    {.row = 12,
     .label = "Set Barrel Length from loading manual:",
     .text = &LoadTexts::table_barrel_length,
     .at_most = 2,
     .refresh =
         [](LoadValues& l) { l.table_barrel_length_in = static_cast<int>(whole_number(l.table_barrel_length)); },
     .hint =
         [](const LoadValues&) {
           return std::string("If MV is a measured value, make this equal to the actual barrel length.");
         },
     .hint_blanks = 71},
    {.row = 13,
     .label = "Enter Sight Height:",
     .text = &LoadTexts::sight_height,
     .at_most = 4,
     .refresh = [](LoadValues& l) { l.sight_height_in = real_number(l.sight_height); }},
    {.row = 14,
     .label = "Enter Zero Range:",
     .text = &LoadTexts::zero_range,
     .at_most = 3,
     .refresh = [](LoadValues& l) { l.zero_range_yd = real_number(l.zero_range); }},
    {.row = 15,
     .label = "Enter Cartridge Name:",
     .text = &LoadTexts::cartridge_name,
     .at_most = 29,
     .long_field = true},
}};

constexpr std::array<HelpLine, 2> load_editor_help = {{
    {21, 8, "   Hit <ENTER to keep value, or edit the value and <ENTER>. ", colour::red},
    {22, 8, "     You may then select another, or hit <ESC> to exit.", colour::red},
}};

constexpr FieldEditor load_editor = {
    .title = "LOAD/RIFLE VARIABLES",
    .fields = load_editor_fields,
    .error_column = 60,
    .help_top_row = 20,
    .help = load_editor_help,
    .refresh_on_leave = true,
    .clear_on_leave = false,
};

constexpr std::array<EditorField, 9> load_second_fields = [] {
  auto f = load_editor_fields;
  f[2].hint = nullptr;
  f[5].hint = nullptr;
  f[5].label = "Set Standard Barrel:";
  f[6].label = "Enter Sight Height above bore:";
  f[8].label = "Enter Cartridge name:";
  return f;
}();

constexpr std::array<HelpLine, 2> load_second_help = {{
    {21, 10, "Use Up/Dn arrow keys to select a variable to edit. Type in a", colour::red},
    {22, 9, "new value then select another variable, or <ESC> to continue.", colour::red},
}};

constexpr FieldEditor load_second_editor = {
    .title = "LOAD/RIFLE VARIABLES - LOAD 2",
    .fields = load_second_fields,
    .error_column = 60,
    .help_top_row = 20,
    .help = load_second_help,
    .refresh_on_leave = true,
    .clear_on_leave = false,
};

}  // namespace

void edit_load() {
  run_field_editor(load_editor, current_load);
  correct_bc();
}

void edit_load_second(bool copy) {
  if (copy) copy_field_texts(load_second_editor, current_load, comparison_load);
  run_field_editor(load_second_editor, comparison_load);
}
