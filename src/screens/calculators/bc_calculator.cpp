#include "screens/calculators/bc_calculator.h"

#include <string>
#include <variant>

#include "calculations/bc_estimate.h"
#include "calculations/trajectory_model.h"
#include "calculations/truing.h"
#include "load/conversions.h"
#include "load/field_rules.h"
#include "load/format_text.h"
#include "load/load_record.h"
#include "load/shot.h"
#include "console/console.h"
#include "console/style.h"
#include "screens/toolkit.h"

namespace {

bool valid_type(const std::string& text) {
  long n = whole_number(text);
  return n != 0 && n <= 11 && !not_a_number(FieldKind::whole, text);
}

void draw_calculator_screen() {
  Console& con = console();
  const Load& load = current_load;
  open_titled_screen("BALLISTIC COEFFICIENT CALCULATOR");
  con.write_at(1, 7, "    Cartridge Name:");
  con.write_at(36, 7, load.cartridge_name);
  con.write_at(1, 8, "    Bullet Weight:                      grains");
  con.write_at(36, 8, load.bullet_weight);
  con.write_at(1, 9, "    Enter bullet type:             1\n");
  con.write_at(1, 12, style::value, " " + std::string(75, '\xC4') + "\n");
  con.write_at(28, 13, style::heading, "Bullet Type Selection");
  draw_box(14, 21, 10, 68, style::box.text, style::box.background);
  con.set_style(style::box_list);
  con.write_at(13, 15, " <1> Spitzer Boat Tail     <7> Flat Nose");
  con.write_at(13, 16, " <2> Nosler Partition      <8> Semi Wad-cutter");
  con.write_at(13, 17, " <3> Spitzer Flat Base     <9> Round Nose (Pistol)");
  con.write_at(13, 18, " <4> Semi-Spitzer          <10> Flat Nose (Pistol)");
  con.write_at(13, 19, " <5> Hollow-point          <11> Hollow Point (Pistol)");
  con.write_at(13, 20, " <6> Round Nose");
  con.set_style(style::normal);
}

std::string edit_type(const std::string& type) {
  Console& con = console();
  con.write_at(36, 9, style::field, "  ");
  con.write_at(36, 9, type);
  std::string edited = edit_field(type, 8, 35, 2);
  con.set_style(style::normal);
  return edited;
}

}  // namespace

void bc_calculator() {
  Console& con = console();
  std::string type = "1";
  draw_calculator_screen();
  double diameter = real_number(current_load.bullet_diameter);

  con.write_at(30, 9, style::marker, "->");
  type = edit_type(type);
  if (escape_flag) {
    leave_screen();
    return;
  }
  con.write_at(30, 9, style::normal, "  ");
  // Esc while a refused type is edited again does not leave: a valid type is needed.
  edit_while_refused({45, 9}, [&] { return valid_type(type); }, [&] { type = edit_type(type); });

  double weight = real_number(current_load.bullet_weight);
  double bc = estimated_bc(static_cast<int>(whole_number(type)), weight, diameter);
  // Under another drag table than G1 the estimate is carried over to it.
  const bool own_table = !needs_carrying_over(model_in_force);
  std::variant<double, std::string> carried = bc;
  if (own_table) {
    con.write_at(13, 11, style::result,
                 format_text(" Program calculates %4.3f as the ballistic coefficient. ", {shown_within(bc, 1e5)}));
  } else {
    put_text(format_text(" Program calculates %4.3f as the G1 ballistic coefficient. ", {shown_within(bc, 1e5)}), 10,
             align::centre, style::result);
    // An unusable estimate is not carried over, nor shown as if it were.
    if (usable_bc(bc)) {
      carried = carried_over_bc(shot_of(current_load), model_in_force, bc);
      if (auto* g = std::get_if<double>(&carried)) {
        bc = *g;
        std::string line = format_text(" Flying alike to 1000 yd, the %s drag table's is %4.3f. ",
                                       {drag_name(model_in_force), bc});
        put_text(line.substr(0, 78), 11, align::centre, style::result);
      } else {
        put_text(" " + std::get<std::string>(carried).substr(0, 76) + " ", 11, align::centre, style::result);
      }
    }
  }
  con.set_style(style::normal);

  if (!usable_bc(bc) || std::holds_alternative<std::string>(carried)) {
    hit_any_key(std::holds_alternative<std::string>(carried)
                    ? "No coefficient for the drag table in force. Hit any key..."
                    : "No usable coefficient from this bullet weight and diameter. Hit any key...",
                3, style::question);
    leave_screen();
    return;
  }
  // "coef" is the screen's own abbreviation, kept on purpose.
  const std::string table = drag_name(model_in_force).substr(0, 8);
  if (own_table) yes_no_choice("Use the calculated ballistic coef in the program!", 3, 54, 63);
  else yes_no_choice("Use the " + table + " ballistic coef " + bc_text(bc) + " in the program!", 3, 54, 63);
  int k = con.read_key();
  if (k == 'y' || k == 'Y') {
    current_load.bc_value = bc;
    current_load.ballistic_coefficient = bc_text(bc);
  }
  leave_screen();
}
