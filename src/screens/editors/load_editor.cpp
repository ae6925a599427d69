#include "screens/editors/load_editor.h"

#include <array>
#include <string>

#include "load/load_record.h"
#include "screens/editors/field_editor.h"
#include "console/style.h"

namespace {

std::string coefficient_hint(const Load&) {
  return "If unknown, enter .300 and run Coefficient Calculator later.";
}
std::string manual_barrel_hint(const Load&) {
  return "If MV is a measured value, make this equal to the actual barrel length.";
}

constexpr std::array<EditorField, 9> load_editor_fields = {{
    {.row = 7, .label = "Enter Muzzle Velocity:", .text = &LoadTexts::muzzle_velocity},
    {.row = 8, .label = "Enter Bullet Diameter:", .text = &LoadTexts::bullet_diameter},
    {.row = 9,
     .label = "Enter Ballistic Coefficient:",
     .text = &LoadTexts::ballistic_coefficient,
     .hint = coefficient_hint,
     .hint_blanks = 60},
    {.row = 10, .label = "Enter Bullet Weight:", .text = &LoadTexts::bullet_weight},
    {.row = 11, .label = "Enter Barrel Length:", .text = &LoadTexts::barrel_length},
    {.row = 12,
     .label = "Set Barrel Length from loading manual:",
     .text = &LoadTexts::table_barrel_length,
     .hint = manual_barrel_hint,
     .hint_blanks = 71},
    {.row = 13, .label = "Enter Sight Height:", .text = &LoadTexts::sight_height},
    {.row = 14, .label = "Enter Zero Range:", .text = &LoadTexts::zero_range},
    {.row = 15, .label = "Enter Cartridge Name:", .text = &LoadTexts::cartridge_name, .long_field = true},
}};

// "<ENTER to keep" without its ">" is the screen's own wording, kept on purpose.
constexpr std::array<HelpLine, 2> load_editor_help = {{
    {21, 8, "   Hit <ENTER to keep value, or edit the value and <ENTER>. ", style::title},
    {22, 8, "     You may then select another, or hit <ESC> to exit.", style::title},
}};

constexpr FieldEditor load_editor = {
    .title = "LOAD/RIFLE VARIABLES",
    .fields = load_editor_fields,
    .error_column = 60,
    .help_top_row = 20,
    .help = load_editor_help,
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

// Speaks of arrow keys the editor does not use: the screen's own wording.
constexpr std::array<HelpLine, 2> load_second_help = {{
    {21, 10, "Use Up/Dn arrow keys to select a variable to edit. Type in a", style::title},
    {22, 9, "new value then select another variable, or <ESC> to continue.", style::title},
}};

constexpr FieldEditor load_second_editor = {
    .title = "LOAD/RIFLE VARIABLES - LOAD 2",
    .fields = load_second_fields,
    .error_column = 60,
    .help_top_row = 20,
    .help = load_second_help,
    .clear_on_leave = false,
};

}  // namespace

void edit_load() {
  run_field_editor(load_editor, current_load);
}

void edit_load_second(bool copy) {
  if (copy) copy_field_texts(load_second_editor, current_load, comparison_load);
  run_field_editor(load_second_editor, comparison_load);
}
