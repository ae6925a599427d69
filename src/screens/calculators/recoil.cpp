#include "screens/calculators/recoil.h"

#include <string>

#include "calculations/free_recoil.h"
#include "calculations/terminal_performance.h"
#include "load/conversions.h"
#include "load/format_text.h"
#include "load/load_record.h"
#include "load/trajectory.h"
#include "console/colours.h"
#include "console/console.h"
#include "screens/calculators/typed_number.h"
#include "screens/toolkit.h"

namespace {

void draw_table() {
  Console& con = console();
  const Load& load = current_load;
  con.clear();
  draw_box(2, 4, 15, 62, colour::yellow, colour::light_grey);
  put_text("FREE RECOIL AND BULLET PERFORMANCE", 3, align::centre, colour::red, colour::light_grey);
  put_text("TERMINAL BULLET PERFORMANCE", 12, align::centre, colour::cyan, colour::blue);
  draw_box(13, 22, 2, 76, colour::yellow, colour::light_grey);
  put_text("    RANGE                MOMENTUM           OPTIMUM GAME WEIGHT", 14, align::centre, colour::red,
           colour::light_grey);
  con.text_colour(colour::red);
  con.background(colour::light_grey);
  con.write_at(7, 15, "  " + std::string(62, '\xC4'));
  con.text_colour(colour::blue);
  const double entered_velocity = real_number(load.muzzle_velocity);
  for (int i = 0; i <= 5; ++i) {
    int range = 100 * i;
    int row = 16 + i;
    double v = range == 0 ? load.corrected_velocity : velocity_at(load.corrected_velocity, range);
    double game_velocity = range == 0 ? entered_velocity : v;
    con.write_at(9, row, range == 0 ? std::string("Muzzle") : format_text("%d Yards", {range}));
    con.write_at(29, row, format_text("%3.1f pounds/feet", {shown_within(momentum(v, load.bullet_weight_gr), 1e9)}));
    con.write_at(54, row,
                 format_text("%4.0f pounds",
                             {shown_within(optimum_game_weight(load.bullet_weight_gr, game_velocity), 1e14)}));
  }
  con.text_colour(colour::white);
  con.background(colour::blue);
}

// Edits the charge (row 7) or the rifle weight (row 8) until it is not 0;
// false on Esc.
bool enter_weight(std::string& text, int row) {
  Console& con = console();
  con.text_colour(colour::yellow | colour::blink);
  con.background(colour::blue);
  con.write_at(42, row, "->");
  bool refused = false;
  for (;;) {
    con.text_colour(colour::white);
    con.background(colour::black);
    con.write_at(46, row, "      ");
    text = edit_field(text, row - 1, 45, 5);
    con.background(colour::blue);
    if (refused) {
      con.text_colour(colour::white);
      con.write_at(55, row, "     ");
    }
    if (escape_flag) return false;
    if (real_number(text) != 0 && !junk_after_real(text)) break;
    refused = true;
    con.text_colour(colour::yellow | colour::blink);
    con.write_at(55, row, "ERROR");
  }
  con.text_colour(colour::white);
  con.write_at(42, row, "  ");
  con.text_colour(colour::yellow);
  con.write_at(46, row, "      ");
  con.write_at(46, row, text);
  con.text_colour(colour::white);
  return true;
}

void leave() {
  escape_flag = 0;
  console().text_colour(colour::white);
  console().background(colour::blue);
}

}  // namespace

void recoil_screen() {
  Console& con = console();
  const Load& load = current_load;
  std::string charge = "00.0";
  std::string rifle = "0.00";
  draw_table();
  con.write_at(1, 7, "    Enter Weight of Charge (grains):         ");
  con.text_colour(colour::yellow);
  con.write(charge);
  con.text_colour(colour::white);
  con.write_at(1, 8, "    Enter Weight of Rifle (pounds):          ");
  con.text_colour(colour::yellow);
  con.write(rifle);
  const std::string rule = " " + std::string(75, '\xC4');
  con.write_at(1, 9, rule);
  con.write_at(1, 11, rule);
  con.text_colour(colour::white);

  if (!enter_weight(charge, 7) || !enter_weight(rifle, 8)) {
    leave();
    return;
  }

  double recoil = free_recoil(load.bullet_weight_gr, real_number(charge), load.corrected_velocity, real_number(rifle));
  con.text_colour(colour::red);
  con.background(colour::light_grey);
  con.write_at(7, 10,
               format_text(" Free Recoil of this Rifle/load combination is %2.1f foot/pounds. ",
                           {shown_within(recoil, 1e7)}));
  con.text_colour(colour::white);
  con.background(colour::black);
  con.write_at(24, 24, "  <<  Hit any key to return  >>  ");
  con.background(colour::blue);
  con.read_key();
  leave();
}
