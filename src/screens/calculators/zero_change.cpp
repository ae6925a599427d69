#include "screens/calculators/zero_change.h"

#include <string>

#include "calculations/trajectory_model.h"
#include "calculations/zero_change.h"
#include "load/conversions.h"
#include "load/field_rules.h"
#include "load/format_text.h"
#include "load/load_record.h"
#include "load/trajectory.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/style.h"
#include "screens/toolkit.h"

namespace {

// The fields are first edited in yellow, again after a refusal in white.
constexpr Style first_edit{colour::yellow, colour::black};
constexpr Style shadow{colour::black, colour::light_grey};

void draw_zero_screen(const std::string& clicks) {
  Console& con = console();
  const Load& load = current_load;
  con.set_style(style::normal);
  con.clear();
  // The title stands one column left of centre, as this screen has always had it.
  draw_box(2, 4, 11, 68, style::box.text, style::box.background);
  con.write_at(27, 3, style::title, "CALCULATE CHANGE IN ZERO");
  con.write_at(1, 7, style::normal, "    Rifle currently zeroed at:            yards\n\r");
  con.write_at(35, 7, style::value, format_text("%3.0f", {load.zero_range_yd}));
  con.set_style(style::normal);
  con.write_at(1, 8, "    Enter new zero range:                 yards\n\r");
  con.write_at(1, 9, "    Enter scope clicks per inch:  " + clicks);

  // The help box's shadow is one column narrower than draw_box's, kept on purpose.
  const std::string line(69, '\xC4');
  con.set_style(style::box);
  con.write_at(5, 16, "\xDA" + line + "\xBF");
  for (int row = 17; row <= 20; ++row) con.write_at(5, row, "\xB3" + std::string(69, ' ') + "\xB3");
  con.write_at(5, 21, "\xC0" + line + "\xD9");
  con.write_at(8, 22, shadow, std::string(70, '\xDB'));
  for (int row = 17; row <= 22; ++row) con.write_at(76, row, "\xDB\xDB");
  con.set_style(style::result);
  con.write_at(8, 17, "This screen will assist you to change the zero of your rifle/load");
  con.write_at(8, 18, "when  you only  have a fixed distance range.  This means that you");
  con.write_at(8, 19, "can zero your rifle at a  given range,  then calculate the amount");
  con.write_at(8, 20, "you must adjust your scope to change the zero to another distance.");
  con.set_style(style::normal);
}

// Edits one of the two fields (row 8 or 9, text from column 35).
std::string edit_value(const std::string& text, int row, int max_length, Style s) {
  console().write_at(35, row, s, "      ");
  return edit_field(text, row - 1, 34, max_length);
}

// Until the value is accepted: the mark, the field edited again in white, the mark removed.
void edit_until_valid(std::string& text, int row, int max_length, bool (*refused)(const std::string&)) {
  edit_while_refused({50, row, "<-ERROR"}, [&] { return !refused(text); },
                     [&] { text = edit_value(text, row, max_length, style::field); });
}

void show_confirmed(const std::string& text, int row) {
  Console& con = console();
  con.write_at(50, row, style::normal, "   ");
  con.write_at(35, row, style::value, "      ");
  con.write_at(35, row, text);
  con.set_style(style::normal);
}

// This screen's marker does not blink.
void mark_field(int row) { console().write_at(50, row, style::value, "<-"); }

bool refused_zero(const std::string& text) {
  return real_number(text) == 0 || not_a_number(FieldKind::real, text);
}

bool refused_clicks(const std::string& text) {
  return real_number(text) == 0 || real_number(text) > 9.0 || not_a_number(FieldKind::real, text);
}

}  // namespace

void zero_change_calculator() {
  Console& con = console();
  const Load& load = current_load;
  std::string new_zero = format_text("%3.0f", {load.zero_range_yd});
  std::string clicks = "4";
  draw_zero_screen(clicks);

  mark_field(8);
  new_zero = edit_value(new_zero, 8, 3, first_edit);
  if (escape_flag) {
    leave_screen();
    return;
  }
  // Esc while a refused value is edited again keeps it refused.
  edit_until_valid(new_zero, 8, 3, refused_zero);
  show_confirmed(new_zero, 8);
  SightAngle present = model_sight_angle(load, load.zero_range_yd);

  mark_field(9);
  clicks = edit_value(clicks, 9, 1, first_edit);
  if (escape_flag) {
    leave_screen();
    return;
  }
  edit_until_valid(clicks, 9, 1, refused_clicks);
  show_confirmed(clicks, 9);

  con.write_at(1, 10, style::value, " " + std::string(75, '\xC4') + "\n");
  SightAngle moved = model_sight_angle(load, real_number(new_zero));
  if (auto why = present.no_answer ? present.no_answer : moved.no_answer) {
    put_text(" " + no_answer_text(*why).substr(0, 76) + " ", 11, align::centre, style::result);
  } else {
    ZeroChangeLine result = zero_change_line(moved.moa - present.moa, real_number(clicks));
    con.write_at(result.column, 11, style::result, result.text);
  }
  hit_any_key();
  leave_screen();
}
