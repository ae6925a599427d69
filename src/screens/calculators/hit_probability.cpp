#include "screens/calculators/hit_probability.h"

#include <cmath>
#include <string>
#include <vector>

#include "calculations/hit_probability.h"
#include "calculations/trajectory_model.h"
#include "calculations/hit_inputs.h"
#include "console/console.h"
#include "console/style.h"
#include "load/format_text.h"
#include "load/field_rules.h"
#include "load/load_record.h"
#include "load/quantities.h"
#include "screens/ballistics_table.h"
#include "screens/toolkit.h"

namespace {

constexpr const char* title = "HIT PROBABILITY CALCULATOR";
constexpr int first_row = 6;
constexpr int field_column = 46;  // 1-based
constexpr int field_width = 8;
constexpr int mark_column = 66;

// The questions, the diameter first, then the spreads in the order --sd
// names them.
struct Question {
  const char* prompt;
  const char* unit;
};
constexpr Question questions[] = {
    {"Enter target diameter:", "inches"},
    {"Enter muzzle velocity std. deviation:", "ft/sec"},
    {"Enter ballistic coef. std. deviation:", "or %"},
    {"Enter wind speed std. deviation:", "mph"},
    {"Enter wind angle std. deviation:", "degrees"},
    {"Enter range std. deviation:", "yards"},
    {"Enter precision std. deviation:", "MOA"},
};
constexpr int question_count = static_cast<int>(std::size(questions));

void draw_input_screen() {
  Console& con = console();
  open_titled_screen(title);
  for (int i = 0; i < question_count; ++i) {
    con.write_at(5, first_row + i, style::normal, questions[i].prompt);
    con.write_at(field_column, first_row + i, style::field, std::string(field_width, ' '));
    con.write_at(field_column + field_width + 2, first_row + i, style::normal, questions[i].unit);
  }
  draw_box(15, 22, 5, 75, style::box.text, style::box.background);
  put_text("This screen gives the chance of a first-round hit at each range of", 16, align::centre, style::result);
  put_text("the table, aiming at that range's come-up and wind hold, when the ", 17, align::centre, style::result);
  put_text("velocity, BC, wind and range are known to one std. deviation each ", 18, align::centre, style::result);
  put_text("(blank: exactly; 2% for a BC known to two percent) and the rifle  ", 19, align::centre, style::result);
  put_text("holds this precision on each axis.  The wind varies along its own ", 20, align::centre, style::result);
  put_text("angle, or across the line of fire in still air.                   ", 21, align::centre, style::result);
  con.set_style(style::normal);
}

// The answer to question i as the spreads take it, or why it is refused;
// blanks are 0. The diameter is above 0.
std::optional<std::string> refusal(int i, const std::string& text, HitTarget& target, ShotSpreads& spreads) {
  if (only_blanks(text)) {
    if (i == 0) return "a target needs a diameter";
    spreads.*spread_names[i - 1].value = 0;
    return std::nullopt;
  }
  if (i == 0) {
    auto parsed = parse_quantity(text, measures::inches, false);
    const double* d = std::get_if<double>(&parsed);
    if (!d || !(*d > 0) || !std::isfinite(*d)) return "not a diameter";
    target = {true, *d, 0, false};
    return std::nullopt;
  }
  return set_spread(spreads, std::string(spread_names[i - 1].name) + "=" + text, false);
}

std::string cell(double v, int decimals) { return std::isfinite(v) ? fixed_text(v, decimals) : "---"; }

std::string spreads_line(const HitTarget& target, const ShotSpreads& s) {
  std::string line = "Target " + general_text(target.width, 4) + " in";
  auto add = [&](const char* name, double v, const char* unit) {
    if (v > 0) line += std::string("  ") + name + " " + general_text(v, 4) + unit;
  };
  add("MV", s.muzzle_velocity, " fps");
  add("BC", s.ballistic_coefficient, s.bc_percent ? "%" : "");
  add("wind", s.wind_speed, " mph");
  add("angle", s.wind_angle, "\xF8");
  add("range", s.range, " yd");
  add("precision", s.precision, " MOA");
  return line;
}

// The table's lines: range, hit percentage, vertical and horizontal spread.
std::vector<std::string> table_lines(const std::vector<HitRow>& rows) {
  std::vector<std::string> lines{"   RANGE      HIT %     VERT SD    HORZ SD",
                                 "  (yards)       (%)    (inches)   (inches)"};
  for (const HitRow& r : rows)
    lines.push_back(format_text("%8s", {fixed_text(r.range, 0)}) + format_text("%11s", {cell(r.hit_percent, 1)}) +
                    format_text("%12s", {cell(r.sd_vertical, 1)}) + format_text("%11s", {cell(r.sd_horizontal, 1)}));
  return lines;
}

std::string printout(const Load& load, const std::string& spreads, const std::vector<std::string>& lines) {
  std::string out = "                    <<< HIT PROBABILITY >>>\n\n\n\n\r";
  out += "Load: " + load.cartridge_name + "\n\n\r";
  if (std::string model = model_line(model_in_force); !model.empty()) out += model + "\n\n\r";
  out += spreads + "\n\r(one standard deviation each)\n\n\r";
  for (const std::string& line : lines) out += line + "\n\r";
  return out + "\f";
}

void show_results(const std::string& spreads, const std::vector<std::string>& lines) {
  Console& con = console();
  open_titled_screen(title);
  put_text(spreads.substr(0, 78), 6, align::centre, style::value);
  if (std::string model = model_line(model_in_force); !model.empty())
    put_text(model, 7, align::centre, style::model_note);
  draw_box(8, 22, 17, 63, style::box.text, style::box.background);
  for (size_t i = 0; i < lines.size(); ++i)
    con.write_at(18, 9 + static_cast<int>(i), i < 2 ? style::title : style::box_list, lines[i]);
  con.set_style(style::normal);
}

}  // namespace

void hit_probability_calculator() {
  Console& con = console();
  const Load& load = current_load;
  draw_input_screen();
  HitTarget target;
  ShotSpreads spreads;
  for (int i = 0; i < question_count; ++i) {
    const int row = first_row + i;
    std::string text;
    con.write_at(field_column - 3, row, style::marker, "->");
    auto edit = [&] {
      con.write_at(field_column, row, style::field, std::string(field_width, ' '));
      text = edit_field(text, row - 1, field_column - 1, field_width);
    };
    edit();
    const bool kept = !escape_flag && edit_while_refused(
                                          {mark_column, row}, [&] { return !refusal(i, text, target, spreads); }, edit,
                                          [] { return escape_flag != 0; });
    if (!kept) {
      leave_screen();
      return;
    }
    con.write_at(field_column - 3, row, style::normal, "  ");
    con.write_at(field_column, row, style::value, std::string(field_width, ' '));
    con.write_at(field_column, row, text);
  }
  con.set_style(style::normal);

  std::vector<double> ranges;
  for (double x : table_ranges(load.step_yards)) ranges.push_back(x);
  const std::vector<HitRow> rows = hit_rows(shot_of(load), model_in_force, ranges, target, spreads);
  const std::string line = spreads_line(target, spreads);
  const std::vector<std::string> lines = table_lines(rows);
  show_results(line, lines);
  if (print_choice(return_hint)) print_text(printout(load, line, lines), ReadyQuestion::after_opening);
  leave_screen();
}
