#include "screens/calculators/bc_calculator.h"

#include <string>

#include "calculations/bc_estimate.h"
#include "load/conversions.h"
#include "load/format_text.h"
#include "load/load_record.h"
#include "console/colours.h"
#include "console/console.h"
#include "screens/calculators/typed_number.h"
#include "screens/toolkit.h"

namespace {

bool valid_type(const std::string& text) {
  long n = whole_number(text);
  return n != 0 && n <= 11 && !junk_after_whole(text);
}

void draw_calculator_screen() {
  Console& con = console();
  const Load& load = current_load;
  con.background(colour::blue);
  con.clear();
  draw_title_box("BALLISTIC COEFFICIENT CALCULATOR");
  con.text_colour(colour::white);
  con.background(colour::blue);
  con.write_at(1, 7, "    Cartridge Name:");
  con.write_at(36, 7, load.cartridge_name);
  con.write_at(1, 8, "    Bullet Weight:                      grains");
  con.write_at(36, 8, load.bullet_weight);
  con.write_at(1, 9, "    Enter bullet type:             1\n");
  con.text_colour(colour::yellow);
  con.write_at(1, 12, " " + std::string(75, '\xC4') + "\n");
  con.text_colour(colour::light_red);
  con.write_at(28, 13, "Bullet Type Selection");
  draw_box(14, 21, 10, 68, colour::yellow, colour::light_grey);
  con.text_colour(colour::blue);
  con.background(colour::light_grey);
  con.write_at(13, 15, " <1> Spitzer Boat Tail     <7> Flat Nose");
  con.write_at(13, 16, " <2> Nosler Partition      <8> Semi Wad-cutter");
  con.write_at(13, 17, " <3> Spitzer Flat Base     <9> Round Nose (Pistol)");
  con.write_at(13, 18, " <4> Semi-Spitzer          <10> Flat Nose (Pistol)");
  con.write_at(13, 19, " <5> Hollow-point          <11> Hollow Point (Pistol)");
  con.write_at(13, 20, " <6> Round Nose");
  con.background(colour::blue);
}

std::string edit_type(const std::string& type) {
  Console& con = console();
  con.text_colour(colour::white);
  con.background(colour::black);
  con.write_at(36, 9, "  ");
  con.write_at(36, 9, type);
  std::string edited = edit_field(type, 8, 35, 2);
  con.background(colour::blue);
  return edited;
}

void leave() {
  console().text_colour(colour::white);
  console().background(colour::blue);
  escape_flag = 0;
}

}  // namespace

void bc_calculator() {
  Console& con = console();
  std::string type = "1";
  draw_calculator_screen();
  double diameter = real_number(current_load.bullet_diameter);

  con.text_colour(colour::yellow | colour::blink);
  con.write_at(30, 9, "->");
  type = edit_type(type);
  if (escape_flag) {
    leave();
    return;
  }
  con.text_colour(colour::white);
  con.write_at(30, 9, "  ");
  // Esc while a refused type is edited again does not leave: a valid type is needed.
  while (!valid_type(type)) {
    con.text_colour(colour::yellow | colour::blink);
    con.write_at(45, 9, "ERROR");
    type = edit_type(type);
    con.text_colour(colour::white);
    con.write_at(45, 9, "     ");
  }

  double weight = real_number(current_load.bullet_weight);
  double bc = estimated_bc(static_cast<int>(whole_number(type)), weight, diameter);
  con.text_colour(colour::red);
  con.background(colour::light_grey);
  con.write_at(13, 11,
               format_text(" Program calculates %4.3f as the ballistic coefficient. ", {shown_within(bc, 1e5)}));
  con.background(colour::blue);

  if (!usable_bc(bc)) {
    con.text_colour(colour::red);
    con.background(colour::light_grey);
    con.write_at(3, 24, "No usable coefficient from this bullet weight and diameter. Hit any key...");
    con.background(colour::blue);
    con.read_key();
    leave();
    return;
  }
  yes_no_choice("Use the calculated ballistic coef in the program!", 3, 54, 63);
  int k = con.read_key();
  if (k == 'y' || k == 'Y') {
    current_load.bc_value = bc;
    current_load.ballistic_coefficient = bc_text(bc);
  }
  leave();
}
