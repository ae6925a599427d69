#include "screens/calculators/point_blank.h"

#include <string>
#include <string_view>

#include "calculations/point_blank_search.h"
#include "calculations/trajectory_model.h"
#include "load/format_text.h"
#include "load/load_record.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/style.h"
#include "console/keys.h"
#include "screens/toolkit.h"

double point_blank_x_high = 0.0;

namespace {

constexpr Style calculating_box{colour::yellow, colour::black};
constexpr Style calculating_text{colour::white, colour::black};

void draw_choice_screen() {
  Console& con = console();
  open_titled_screen("MAXIMUM POINT BLANK RANGE");
  con.write_at(16, 8, style::normal, "Select Either                or");
  con.set_style(style::hint);
  con.write_at(31, 8, "<<Big Game>>");
  con.write_at(49, 8, "<<Varmints>>");
  con.set_style(style::key_letter);
  con.write_at(33, 8, "B");
  con.write_at(51, 8, "V");
  draw_box(16, 21, 5, 75, style::box.text, style::box.background);
  put_text("This Point-Blank-Range calculator assumes a 5 inch radius critical", 17, align::centre, style::result);
  put_text("target area for big game loads, and a 2.5 inch radius  target area", 18, align::centre, style::result);
  put_text("for varmint loads.  These figures are taken  as \"standard\" by many", 19, align::centre, style::result);
  put_text("manuals. NOTE: This may take some time depending on your hardware!", 20, align::centre, style::result);
}

// 0 for Esc, otherwise the radius chosen.
double choose_radius() {
  Console& con = console();
  for (;;) {
    int k = con.read_key();
    if (k == key::escape) {
      con.set_style(style::normal);
      return 0;
    }
    const char* name = nullptr;
    double radius = 0;
    if (k == 'B' || k == 'b') {
      name = "Big Game";
      radius = big_game_radius;
    } else if (k == 'V' || k == 'v') {
      name = "Varmints";
      radius = varmint_radius;
    }
    if (name) {
      con.write_at(42, 8, style::result, name);
      return radius;
    }
  }
}

void show_results(const PointBlankResult& result, double radius) {
  Console& con = console();
  con.set_style(style::normal);
  con.write_at(1, 10, "   Zero Rifle at:                                  yards     ");
  con.write_at(1, 11, "   Sight this rifle and load:                      inches high at 100 yds");
  // "trajecory" is the screen's own spelling, kept on purpose.
  con.write_at(1, 12, "   The highest point in the trajecory is:          inches above LOS");
  con.write_at(1, 13, "   Range at the Highest Point is:                  yards");
  con.write_at(1, 14, "   Maximum Point Blank Range:                      yards");
  con.set_style(style::value);
  con.write_at(45, 10, general_text(result.zero, 3));
  con.write_at(45, 11, format_text("%2.1f", {shown_within(result.height_at_100, 1e5)}));
  con.write_at(45, 12, format_text("%2.1f", {shown_within(result.highest_point, 1e5)}));
  con.write_at(45, 13, format_text("%2.0f", {result.highest_range}));
  con.write_at(45, 14, format_text("%3.0f", {result.max_range}));
  const std::string blanks(50, ' ');
  con.write_at(16, 7, blanks + "\n");
  con.write_at(16, 8, blanks + "\n");
  con.write_at(16, 9, blanks);
  con.write_at(30, 7, "Calculations Done...");
  if (result.beyond_search)
    con.write_at(12, 8, "Search limit reached: point blank range is 449 yards or more!");
  else if (radius == big_game_radius)
    con.write_at(12, 8, "Use this information when sighting in this BIG GAME load!");
  else
    con.write_at(12, 8, "Use this information when sighting in this VARMINT load!");
}

void offer_zero(double zero) {
  Console& con = console();
  yes_no_choice(" Do you wish to use this zero in the program?", 5, 58, 67);
  for (;;) {
    int k = con.read_key();
    if (k == 'Y' || k == 'y') {
      current_load.zero_range = general_text(zero, 3);
      current_load.zero_range_yd = zero;
      return;
    }
    if (k == 'N' || k == 'n') return;
  }
}

// By the model in force, or why it gives no figures.
PointBlankResult point_blank_result(const Load& load, double radius, std::string& no_answer) {
  PointBlankAnswer answer = model_point_blank(shot_of(load), model_in_force, radius);
  if (answer.no_answer) no_answer = no_answer_text(*answer.no_answer);
  return answer.result;
}

}  // namespace

void point_blank_calculator() {
  Console& con = console();
  const Load& load = current_load;
  draw_choice_screen();
  double radius = choose_radius();
  if (radius == 0) return;

  // The blanks keep the red of the choice just written.
  con.background(colour::blue);
  con.write_at(18, 8, std::string(57, ' ') + "\n");
  draw_box(7, 9, 18, 59, calculating_box.text, calculating_box.background);
  put_text("Calculating... Stand By", 8, align::centre, calculating_text);
  con.refresh();

  std::string no_answer;
  PointBlankResult result = point_blank_result(load, radius, no_answer);
  if (!result.computed) {
    con.set_style(style::normal);
    con.write_at(16, 7, std::string(50, ' ') + "\n");
    con.write_at(16, 8, std::string(50, ' ') + "\n");
    con.write_at(16, 9, std::string(50, ' ') + "\n");
    con.write_at(16, 10, std::string(50, ' '));
    if (no_answer.empty()) con.write_at(12, 8, style::value, "This load has no trajectory to search: check its values!");
    else put_text(no_answer.substr(0, 78), 8, align::centre, style::value);
    hit_any_key();
    return;
  }
  point_blank_x_high = result.highest_range;
  show_results(result, radius);
  offer_zero(result.zero);
  con.set_style(style::normal);
}
