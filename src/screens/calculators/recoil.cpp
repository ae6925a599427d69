#include "screens/calculators/recoil.h"

#include <string>

#include "calculations/free_recoil.h"
#include "calculations/terminal_performance.h"
#include "load/conversions.h"
#include "load/field_rules.h"
#include "load/format_text.h"
#include "load/load_record.h"
#include "load/trajectory.h"
#include "console/console.h"
#include "console/style.h"
#include "screens/toolkit.h"

namespace {

void draw_table() {
  Console& con = console();
  const Load& load = current_load;
  con.clear();
  draw_title_box("FREE RECOIL AND BULLET PERFORMANCE", 15, 62);
  put_text("TERMINAL BULLET PERFORMANCE", 12, align::centre, style::caption);
  draw_box(13, 22, 2, 76, style::box.text, style::box.background);
  put_text("    RANGE                MOMENTUM           OPTIMUM GAME WEIGHT", 14, align::centre, style::title);
  con.write_at(7, 15, style::title, "  " + std::string(62, '\xC4'));
  con.set_style(style::box_list);
  const Shot shot = shot_of(load);
  const Trajectory closed_form(shot);
  for (int i = 0; i <= 5; ++i) {
    int range = 100 * i;
    int row = 16 + i;
    double v = range == 0 ? closed_form.corrected_velocity() : closed_form.velocity_at(range);
    double game_velocity = range == 0 ? shot.muzzle_velocity : v;
    con.write_at(9, row, range == 0 ? std::string("Muzzle") : format_text("%d Yards", {range}));
    // "pounds/feet" and "foot/pounds" below are the screen's own units, kept on purpose.
    con.write_at(29, row, format_text("%3.1f pounds/feet", {shown_within(momentum(v, load.bullet_weight_gr), 1e9)}));
    con.write_at(54, row,
                 format_text("%4.0f pounds",
                             {shown_within(optimum_game_weight(load.bullet_weight_gr, game_velocity), 1e14)}));
  }
  con.set_style(style::normal);
}

// Edits the charge (row 7) or the rifle weight (row 8) until it is not 0;
// false on Esc.
bool enter_weight(std::string& text, int row) {
  Console& con = console();
  con.write_at(42, row, style::marker, "->");
  auto edit = [&] {
    con.write_at(46, row, style::field, "      ");
    text = edit_field(text, row - 1, 45, 5);
    con.set_style(style::normal);
  };
  edit();
  if (escape_flag) return false;
  // Esc in a re-entry leaves too, once the mark is removed.
  auto done = [&] {
    return escape_flag || (real_number(text) != 0 && !not_a_number(FieldKind::real, text));
  };
  edit_while_refused({55, row}, done, edit);
  if (escape_flag) return false;
  con.write_at(42, row, style::normal, "  ");
  con.write_at(46, row, style::value, "      ");
  con.write_at(46, row, text);
  con.set_style(style::normal);
  return true;
}

}  // namespace

void recoil_screen() {
  Console& con = console();
  const Load& load = current_load;
  std::string charge = "00.0";
  std::string rifle = "0.00";
  draw_table();
  con.write_at(1, 7, "    Enter Weight of Charge (grains):         ");
  con.set_style(style::value);
  con.write(charge);
  con.write_at(1, 8, style::normal, "    Enter Weight of Rifle (pounds):          ");
  con.set_style(style::value);
  con.write(rifle);
  const std::string rule = " " + std::string(75, '\xC4');
  con.write_at(1, 9, rule);
  con.write_at(1, 11, rule);
  con.set_style(style::normal);

  if (!enter_weight(charge, 7) || !enter_weight(rifle, 8)) {
    leave_screen();
    return;
  }

  double recoil = free_recoil(load.bullet_weight_gr, real_number(charge), Trajectory(shot_of(load)).corrected_velocity(),
                              real_number(rifle));
  con.write_at(7, 10, style::result,
               format_text(" Free Recoil of this Rifle/load combination is %2.1f foot/pounds. ",
                           {shown_within(recoil, 1e7)}));
  hit_any_key();
  leave_screen();
}
