#include "screens/calculators/target_lead.h"

#include <cmath>
#include <string>

#include "load/conversions.h"
#include "load/format_text.h"
#include "load/units.h"
#include "platform/printer.h"
#include "console/colours.h"
#include "console/console.h"
#include "screens/toolkit.h"

double lead_feet(double range_yd, int speed_mph, long entered_velocity, double corrected_velocity,
                 double corrected_bc) {
  double c = static_cast<double>(entered_velocity) > units::drag_threshold_fps ? units::drag_fast : units::drag_slow;
  double k = c / corrected_bc;
  double t = (std::exp(3 * k * range_yd) - 1) / (k * corrected_velocity);
  return t * speed_mph * units::fps_per_mph;
}

namespace {
std::string range_part(int range_yd) {
  return format_text(range_yd == 50 ? " at   %d  yards  " : " at  %d  yards  ", {range_yd});
}
}  // namespace

std::string lead_line(double lead_ft, int range_yd) {
  const std::string not_computed = "  Lead target   ---     " + range_part(range_yd);
  if (!std::isfinite(lead_ft) || std::fabs(lead_ft) >= 1000) return not_computed;
  int feet = static_cast<int>(lead_ft);
  int inches = static_cast<int>((lead_ft - feet) * units::inches_per_foot);
  int above_nine = (feet > 9) + (inches > 9);
  const char* filler = above_nine == 0 ? "   " : above_nine == 1 ? "  " : " ";
  return format_text("  Lead target   %d' %d", {feet, inches}) + "\"" + filler + range_part(range_yd);
}

std::string lead_lines(const Load& load, int speed_mph, const char* line_end) {
  std::string lines;
  long entered = whole_number(load.muzzle_velocity);
  for (int range = 50; range <= 500; range += 50) {
    double lead = lead_feet(range, speed_mph, entered, load.corrected_velocity, load.corrected_bc);
    lines += lead_line(lead, range) + line_end;
  }
  return lines;
}

std::string lead_printout(const Load& load, int speed_mph) {
  std::string out = "                    <<< TARGET LEAD VALUES >>>\n\n\n\n\r";
  out += "Load: " + load.cartridge_name + "\n\n\r";
  out += format_text("Muzzle Velocity:  %4.0f feet/sec", {shown_within(load.corrected_velocity, 1e9)}) + "\n\n\r";
  out += format_text("Target moving across line of sight at: %d miles/hour", {speed_mph}) + "\n\n\r";
  out += lead_lines(load, speed_mph, "\n\r");
  out += "\f";
  return out;
}

void print_target_lead(int speed_mph) {
  if (!printer_prompt()) return;
  Printer printer;
  if (!open_printer(printer)) return;
  printer.write(lead_printout(current_load, speed_mph));
  close_printer(printer);
}

namespace {

void title_box() {
  Console& con = console();
  con.clear();
  draw_title_box("TARGET LEAD CALCULATOR");
}

void draw_input_screen(const std::string& speed) {
  Console& con = console();
  title_box();
  put_text("Sample Animal Speeds", 10, align::centre, colour::light_red, colour::blue);
  draw_box(11, 23, 1, 76, colour::yellow, colour::light_grey);
  con.text_colour(colour::red);
  con.background(colour::light_grey);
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
  con.text_colour(colour::blue);
  for (int i = 0; i < 8; ++i) con.write_at(4, 14 + i, animals[i]);
  con.text_colour(colour::yellow | colour::blink);
  con.background(colour::blue);
  con.write_at(13, 7, "<-");
  con.text_colour(colour::white);
  con.write_at(15, 7, "    Enter target's cross track speed in mph.");
  con.background(colour::black);
  con.write_at(8, 7, "    ");
  con.write_at(9, 7, speed);
}

void draw_result_screen(int speed) {
  Console& con = console();
  const Load& load = current_load;
  con.background(colour::blue);
  title_box();
  con.text_colour(colour::white);
  con.write_at(1, 7, " Target moving across line of sight at    miles/hour");
  con.write_at(40, 7, format_text("%d", {speed}));
  draw_box(9, 20, 1, 76, colour::yellow, colour::light_grey);
  con.text_colour(colour::blue);
  con.background(colour::light_grey);
  std::string lines = lead_lines(load, speed, "\n");
  int row = 10;
  for (size_t start = 0; start < lines.size(); ++row) {
    size_t end = lines.find('\n', start);
    con.write_at(5, row, lines.substr(start, end - start));
    start = end + 1;
  }
  con.text_colour(colour::red);
  con.write_at(47, 12, load.cartridge_name);
  con.write_at(47, 13, load.bullet_weight);
  con.write_at(51, 13, "grain bullet");
  con.write_at(47, 14, general_text(load.corrected_bc, 3));
  con.write_at(53, 14, "Ballistic Coef");
  con.write_at(47, 15, "MV       f/sec");
  con.write_at(50, 15, general_text(load.corrected_velocity, 4));
  con.text_colour(colour::white);
  con.background(colour::blue);
}

}  // namespace

void target_lead_screen() {
  Console& con = console();
  std::string speed = "0";
  con.background(colour::blue);
  draw_input_screen(speed);
  speed = edit_field(speed, 6, 8, 2);
  con.background(colour::blue);
  con.text_colour(colour::white);
  if (escape_flag) {
    escape_flag = 0;
    return;
  }
  int s = static_cast<int>(whole_number(speed));
  draw_result_screen(s);
  if (print_choice("  <<  Hit any key to return  >>  ")) print_target_lead(s);
  con.text_colour(colour::white);
  con.background(colour::blue);
  escape_flag = 0;
}
