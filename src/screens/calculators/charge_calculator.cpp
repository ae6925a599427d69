#include "screens/calculators/charge_calculator.h"

#include <array>
#include <optional>
#include <string>

#include "load/conversions.h"
#include "load/field_rules.h"
#include "load/format_text.h"
#include "calculations/powder_charge.h"
#include "screens/calculators/weights_sheet.h"
#include "console/console.h"
#include "console/style.h"
#include "console/keys.h"
#include "screens/toolkit.h"
#include "screens/help_screens.h"

namespace {

struct ChargeField {
  const char* prompt;
  const char* initial;
  int max_length;
};

enum { E, Wf, B, L, D, CL, OAL, Hb, Db, BL, field_count };

constexpr ChargeField fields[field_count] = {
    {"    Enter Weight of Empty Cartridge:", "000.0", 5},
    {"    Enter Weight of Water-filled Cartridge:", "000.0", 5},
    {"    Enter Weight of Bullet:", "000.0", 5},
    {"    Enter Length of Bullet:", "0.000", 5},
    {"    Enter Diameter of Bullet:", ".000", 4},
    {"    Enter Case Length:", "0.000", 5},
    {"    Enter Over-all Length of Cartridge:", "0.000", 5},
    {"    Enter Height of Boat-tail:", ".000", 4},
    {"    Enter Diameter of Boat-tail:", ".000", 4},
    {"    Enter Barrel Length:", "00.0", 5},
};

constexpr const char* intro_lines[] = {
    "     This  load calculator  is an implementation  of the old POWLEY charge",
    "     calculator.  It asks you to  do some weighing and measuring  in order",
    "     to determine a starting  load of one of the IMR canister powders. You",
    "     will require a re-loading scale, some accurate calipers and two empty",
    "     cases. Leave the spent  primers in the cases as you will have to fill",
    "     one of them  with water to the  top of the neck. The program needs to",
    "     find out the weight of water that the case will hold. This is done by",
    "     weighing both an empty and a water filled case.",
};

constexpr const char* caution_lines[] = {
    "     The loads calculated by VELOCITRA II are  consistently 5 to 10% below",
    "     published maximums, but because of  chamber and bore variations it is",
    "     recommended that you start an additional 5% low and work up!",
};

constexpr const char* no_powder = "No suitable powder listed, check your manual";
constexpr const char* no_space = "No powder space left in the case, check your measurements";

using Texts = std::array<std::string, field_count>;

double value(const Texts& t, int field) { return real_number(t[static_cast<size_t>(field)]); }

bool accepted(const Texts& t, int field) {
  if (not_a_number(FieldKind::real, t[static_cast<size_t>(field)])) return false;
  double v = value(t, field);
  switch (field) {
    case Wf: return v >= 0.1;  // E <= Wf is checked once both are in
    case Hb: return v >= 0 && v <= value(t, L);
    case Db: return v >= 0 && v <= value(t, D);
    default: return v >= 0.1;
  }
}

ChargeInputs inputs_of(const Texts& t) {
  return {value(t, E),  value(t, Wf),  value(t, B),  value(t, L),  value(t, D),
          value(t, CL), value(t, OAL), value(t, Hb), value(t, Db), value(t, BL)};
}

// A formatted line, cut so that it ends before column 80 and never wraps.
std::string fitted(int column, const char* format, double number, const char* text = "") {
  return format_text(format, {number, text}).substr(0, static_cast<size_t>(80 - column));
}

void draw_introduction() {
  Console& con = console();
  open_titled_screen("CALCULATE POWDER CHARGE");
  flush_keys();
  con.set_style(style::value);
  for (int i = 0; i < 8; ++i) con.write_at(1, 7 + i, intro_lines[i]);
  con.set_style(style::normal);
  for (int i = 0; i < 3; ++i) con.write_at(1, 16 + i, caution_lines[i]);
  draw_box(20, 22, 3, 76, style::box.text, style::box.background);
  con.write_at(8, 21, style::box_text, "   Print forms, Input information, One form then input, Exit");
  con.set_style(style::box_key);
  con.write_at(11, 21, "P");
  con.write_at(24, 21, "I");
  con.write_at(43, 21, "O");
  con.write_at(65, 21, "x");
  con.set_style(style::normal);
}

// Edits one field until its value is accepted; Esc counts as Enter with
// nothing typed.
void edit_until_accepted(Texts& t, int field) {
  Console& con = console();
  auto& text = t[static_cast<size_t>(field)];
  const int max_length = fields[field].max_length;
  auto edit = [&] {
    con.set_style(style::value);
    text = edit_field(text, 6 + field, 50, max_length);
    escape_flag = 0;
    con.write_at(51, 7 + field, style::value, text);
  };
  edit();
  // Refused values carry no mark here: the field is simply edited again.
  edit_while_refused({0, 0, ""}, [&] { return accepted(t, field); }, edit);
}

Texts read_inputs() {
  Console& con = console();
  open_titled_screen("CALCULATE POWDER CHARGE");
  Texts t;
  for (int i = 0; i < field_count; ++i) con.write_at(1, 7 + i, fields[i].prompt);
  con.set_style(style::value);
  for (int i = 0; i < field_count; ++i) {
    t[static_cast<size_t>(i)] = fields[i].initial;
    con.write_at(51, 7 + i, fields[i].initial);
  }
  do {
    edit_until_accepted(t, E);
    edit_until_accepted(t, Wf);
  } while (value(t, E) > value(t, Wf));
  for (int i = B; i < field_count; ++i) edit_until_accepted(t, i);
  return t;
}

// Writes the text at the cursor; what does not fit before column 80 goes on
// at column 1 of the next row, broken between words.
void write_wrapped(const std::string& text) {
  Console& con = console();
  const size_t room = static_cast<size_t>(Screen::cols - con.screen().cursor_column() + 1);
  const size_t cut = text.size() <= room ? std::string::npos : text.rfind(' ', room);
  if (cut == std::string::npos) {
    con.write(text);
    return;
  }
  const int row = con.screen().cursor_row();
  con.write(text.substr(0, cut));
  con.go_to(1, row + 1);
  con.write(text.substr(cut + 1));
}

void show_result(const ChargeResult& r) {
  Console& con = console();
  if (!r.powder) {
    // At the cursor, just after the barrel length.
    con.set_style(style::value);
    if (r.powder_space > 0)
      con.write(no_powder);  // runs on into the next row wherever column 80 falls, as it always has
    else
      write_wrapped(no_space);
  } else {
    con.write_at(2, 18, style::normal, "CALCULATED LOAD OF IMR CANISTER POWDER");
    con.write_at(5, 20, style::value, fitted(5, "Use %4.1f grains of %s", r.charge, r.powder->text));
  }
  detail_or_return_choice();
}

// "label  number" or "label  why" when the number has no meaning.
std::string detail(const char* label, const char* format, std::optional<double> number, const char* missing) {
  std::string line = label;
  if (!number) return line + missing;
  return line + fitted(static_cast<int>(line.size()) + 1, format, *number);
}

void show_details(const ChargeInputs& in, const ChargeResult& r) {
  Console& con = console();
  open_titled_screen("CALCULATED LOAD DETAILS");
  const char* not_calculated = "not calculated";
  std::optional<double> charge, mass_ratio;
  if (r.powder) {
    charge = r.charge;
    mass_ratio = r.charge / in.bullet_weight;
  }
  const char* powder_text = r.powder ? r.powder->text : r.powder_space > 0 ? "none listed, check your manual" : "none";
  const char* no_pressure = r.velocity && !r.pressure_factor ? "beyond the pressure table" : not_calculated;
  const std::string lines[] = {
      fitted(1, "     Seating depth:                  %2.3f inches", r.seating_depth),
      detail("     Expansion ratio:                ", "%2.1f", r.expansion_ratio, not_calculated),
      detail("     Mass ratio:                     ", "%2.2f", mass_ratio, not_calculated),
      detail("     Starting load:                  ", "%3.2f grains", charge, "none"),
      std::string("     Powder to use:                  ") + powder_text,
      detail("     Expected muzzle velocity:       ", "%4.0f feet/second", r.velocity, not_calculated),
      // "c.u.p" without its last full stop is the screen's own text, kept on purpose.
      detail("     Estimated chamber pressure:     ", "%5.0f c.u.p", r.pressure, no_pressure),
  };
  constexpr int rows[] = {7, 8, 9, 11, 12, 13, 14};
  for (int i = 0; i < 7; ++i) con.write_at(1, rows[i], lines[i]);
}

// The introduction and its menu; true when the user goes on to the input.
bool charge_menu() {
  Console& con = console();
  for (;;) {
    escape_flag = 0;
    draw_introduction();
    for (;;) {
      int k = con.read_key();
      if (k == key::f1) {
        show_charge_help();
        break;
      }
      if (k == key::escape || k == 'X' || k == 'x') return false;
      if (k == 'I' || k == 'i') return true;
      if (k == 'O' || k == 'o') return print_one_sheet();
      if (k == 'P' || k == 'p') {
        print_sheets();
        return false;
      }
    }
  }
}

}  // namespace

void charge_calculator() {
  Console& con = console();
  escape_flag = 0;
  if (charge_menu()) {
    const ChargeInputs in = inputs_of(read_inputs());
    const ChargeResult r = calculate_charge(in);
    show_result(r);
    int k = con.read_key();
    if (k == 'D' || k == 'd') {
      show_details(in, r);
      hit_any_key(" Hit any key to return to program ", 22, style::question);
    }
  }
  leave_screen();
}
