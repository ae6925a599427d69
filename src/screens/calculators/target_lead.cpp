#include "screens/calculators/target_lead.h"

#include <string>

#include "calculations/target_lead.h"
#include "calculations/trajectory_model.h"
#include "load/conversions.h"
#include "load/field_rules.h"
#include "load/format_text.h"
#include "console/console.h"
#include "console/style.h"
#include "screens/toolkit.h"

void print_target_lead(int speed_mph) {
  // A destination that cannot be used is said before the paper is asked for.
  print_text(lead_printout(current_load, model_in_force, speed_mph), ReadyQuestion::after_opening);
}

namespace {

constexpr int error_column = 60;  // row 7, after the prompt

void draw_input_screen(const std::string& speed) {
  Console& con = console();
  open_titled_screen("TARGET LEAD CALCULATOR");
  put_text("Sample Animal Speeds", 10, align::centre, style::heading);
  draw_box(11, 23, 1, 76, style::box.text, style::box.background);
  con.set_style(style::title);
  con.write_at(4, 12, "   Animal           Walking speed   Trotting Speed  Running Speed");
  con.write_at(4, 13, "   " + std::string(62, '\xC4'));
  static const char* const animals[] = {
      "   Whitetail Deer        5               10               35",
      "   Mule Deer             5               10               35",
      "   Pronghorn Antelope    5               20               50",
      "   Caribou               5               15               35",
      "   Moose                 5               15               30",
      "   Elk                   5               15               35",
      "   Black Bear            5               10               30",
      "   Grizzly/Brown Bear    5               20               35",
  };
  con.set_style(style::box_list);
  for (int i = 0; i < 8; ++i) con.write_at(4, 14 + i, animals[i]);
  con.write_at(13, 7, style::marker, "<-");
  con.write_at(15, 7, style::normal, "    Enter target's cross track speed in mph.");
  con.write_at(8, 7, style::field, "    ");
  con.write_at(9, 7, speed);
}

void draw_result_screen(int speed) {
  Console& con = console();
  const Load& load = current_load;
  open_titled_screen("TARGET LEAD CALCULATOR");
  con.write_at(1, 7, " Target moving across line of sight at    miles/hour");
  con.write_at(40, 7, format_text("%d", {speed}));
  draw_box(9, 20, 1, 76, style::box.text, style::box.background);
  con.set_style(style::box_list);
  std::string lines = lead_lines(shot_of(load), model_in_force, speed, "\n");
  int row = 10;
  for (size_t start = 0; start < lines.size(); ++row) {
    size_t end = lines.find('\n', start);
    con.write_at(5, row, lines.substr(start, end - start));
    start = end + 1;
  }
  con.set_style(style::title);
  con.write_at(47, 12, load.cartridge_name);
  con.write_at(47, 13, load.bullet_weight);
  con.write_at(51, 13, "grain bullet");
  con.write_at(47, 14, general_text(model_bc(load), 3));
  con.write_at(53, 14, "Ballistic Coef");
  con.write_at(47, 15, "MV       f/sec");
  con.write_at(50, 15, general_text(model_muzzle_velocity(load), 4));
  con.set_style(style::normal);
}

}  // namespace

void target_lead_screen() {
  Console& con = console();
  std::string speed = "0";
  draw_input_screen(speed);
  speed = edit_field(speed, 6, 8, 2);
  // Any speed is taken, but not a text that is no number ("x5", "5x").
  auto taken = [&] { return escape_flag || !not_a_number(FieldKind::whole, speed); };
  auto edit_again = [&] {
    con.write_at(8, 7, style::field, "    ");
    speed = edit_field(speed, 6, 8, 2);
  };
  edit_while_refused({error_column, 7}, taken, edit_again);
  if (escape_flag) {
    leave_screen();
    return;
  }
  int s = static_cast<int>(whole_number(speed));
  draw_result_screen(s);
  if (print_choice(return_hint)) print_target_lead(s);
  leave_screen();
}
