#include "screens/editors/environment_editor.h"

#include <array>
#include <cmath>
#include <string>

#include "calculations/trajectory_model.h"
#include "load/conversions.h"
#include "load/format_text.h"
#include "load/load_record.h"
#include "screens/editors/field_editor.h"
#include "console/colours.h"
#include "console/style.h"

namespace {

// The standard pressure that fits the model in force.
std::string standard_pressure_line(const Load& load) {
  double pressure = model_standard_pressure(model_in_force, real_number(load.altitude));
  std::string line = format_text("If unknown, use %5.2f, ICAO standard pressure for input altitude.", {pressure});
  // An absurd altitude must not spill past the blanks that remove the line.
  return line.substr(0, 71);
}

constexpr std::array<EditorField, 7> environment_fields = {{
    {.row = 7, .label = "Enter Altitude:", .text = &LoadTexts::altitude, .escape_at_once = true},
    {.row = 8, .label = "Enter Ambient Air Temp:", .text = &LoadTexts::temperature},
    {.row = 9,
     .label = "Enter Air Pressure:",
     .text = &LoadTexts::pressure,
     .hint = standard_pressure_line,
     .hint_blanks = 71},
    {.row = 10, .label = "Enter Wind Speed:", .text = &LoadTexts::wind_speed},
    {.row = 11, .label = "Enter Angle of wind to bore:", .text = &LoadTexts::wind_angle},
    {.row = 12, .label = "Enter Up/Down hill Angle:", .text = &LoadTexts::elevation_angle},
    {.row = 13, .label = "Enter Step Distance for table:", .text = &LoadTexts::step_distance},
}};

constexpr std::array<HelpLine, 2> environment_help = {{
    {21, 8, "   Hit <ENTER> to keep value, or edit the value and <ENTER>. ", style::title},
    {22, 8, "     You may then select another, or hit <ESC> to exit.", style::title},
}};

constexpr FieldEditor environment_editor = {
    .title = "ENVIRONMENTAL VARIABLES",
    .fields = environment_fields,
    .error_column = 55,
    .help_top_row = 20,
    .help = environment_help,
    .clear_on_leave = true,
};

constexpr std::array<EditorField, 7> environment_second_fields = [] {
  auto f = environment_fields;
  f[0].range_checked = false;  // the second load may be at any altitude
  f[2].hint = nullptr;
  f[4].label = "Enter Angle of wind to LOS:";
  f[5].label = "Enter Elevation Angle:";
  f[6].label = "Enter Step Distance:";
  return f;
}();

constexpr Style blinking_on_grey{colour::yellow | colour::blink, colour::light_grey};
constexpr Style rule_on_grey{colour::blue, colour::light_grey};

// "These screens allows" is the program's own wording, kept on purpose; so
// is the mention of arrow keys, which the editor does not use.
constexpr std::array<HelpLine, 5> environment_second_help = {{
    {18, 9, "These screens allows you to edit the selected load, to accept", blinking_on_grey},
    {19, 9, "   the load as it was saved in the database hit <ESC> twice. ", blinking_on_grey},
    {20, 9, "                     -------///-------                       ", rule_on_grey},
    {21, 9, "Use Up/Dn arrow keys to select a variable to edit. Type in a ", style::title},
    {22, 9, "new value then select another variable, or <ESC> to continue.", style::title},
}};

constexpr FieldEditor environment_second_editor = {
    .title = "ENVIRONMENTAL VARIABLES - LOAD 2",
    .fields = environment_second_fields,
    .error_column = 55,
    .help_top_row = 17,
    .help = environment_second_help,
    .clear_on_leave = true,
};

}  // namespace

void edit_environment() { run_field_editor(environment_editor, current_load); }

void edit_environment_second(bool copy) {
  if (copy) copy_field_texts(environment_second_editor, current_load, comparison_load);
  run_field_editor(environment_second_editor, comparison_load);
}
