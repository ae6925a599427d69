#include "screens/calculators/truing_calculator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <variant>

#include "calculations/trajectory_model.h"
#include "calculations/truing.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/style.h"
#include "load/conversions.h"
#include "load/format_text.h"
#include "load/load_record.h"
#include "load/quantities.h"
#include "load/shot.h"
#include "screens/toolkit.h"

namespace {

constexpr int value_column = 36;
constexpr int mark_column = 50;
constexpr int range_row = 10;
constexpr int observed_row = 11;
constexpr int input_row = 12;
constexpr double most_range_yd = 10000;

std::string load_line(const Load& load) {
  std::string bc = "BC " + load.ballistic_coefficient;
  if (std::string table = drag_name(model_in_force); !table.empty()) bc += " (" + table + ")";
  return load.muzzle_velocity + " fps, " + bc;
}

void draw_truing_screen() {
  Console& con = console();
  const Load& load = current_load;
  open_titled_screen("TRUING CALCULATOR");
  if (std::string line = model_line(model_in_force); !line.empty()) put_text(line, 6, align::centre, style::model_note);
  con.set_style(style::normal);
  con.write_at(1, 7, "    Cartridge Name:");
  con.write_at(value_column, 7, load.cartridge_name);
  con.write_at(1, 8, "    Muzzle velocity and BC:");
  con.write_at(value_column, 8, load_line(load));
  con.write_at(1, range_row, "    Range in yards:");
  con.write_at(1, observed_row, "    Come-up or velocity there:");
  con.write_at(1, input_row, "    True the MV or the BC:");
  draw_box(18, 22, 5, 75, style::box.text, style::box.background);
  con.set_style(style::result);
  con.write_at(8, 19, "Give the range and the come-up you dialled above your zero to hit");
  con.write_at(8, 20, "the point of aim there (21.5, 21.5moa or 6.2mil), or the velocity");
  con.write_at(8, 21, "a chronograph measured there (1930fps or 588m/s).");
  con.set_style(style::normal);
}

// Edits a field of the screen, white on black, from the value column.
std::string edit_value(const std::string& text, int row, int max_length) {
  console().write_at(value_column, row, style::field, std::string(static_cast<size_t>(max_length), ' '));
  std::string edited = edit_field(text, row - 1, value_column - 1, max_length);
  console().set_style(style::normal);
  return edited;
}

// One field: marked, edited, marked again with ERROR while refused; false
// on Esc, at the first edit or at any later one.
bool enter_value(std::string& text, int row, int max_length, const std::function<bool()>& accepted) {
  Console& con = console();
  con.write_at(mark_column, row, style::marker, "<-");
  text = edit_value(text, row, max_length);
  if (escape_flag) return false;
  con.write_at(mark_column, row, style::normal, "  ");
  bool ok = edit_while_refused({mark_column, row, "<-ERROR"}, accepted,
                               [&] { text = edit_value(text, row, max_length); }, [] { return escape_flag != 0; });
  if (!ok) return false;
  con.write_at(value_column, row, style::value, std::string(static_cast<size_t>(max_length), ' '));
  con.write_at(value_column, row, text);
  con.set_style(style::normal);
  return true;
}

std::optional<double> range_of(const std::string& text) {
  auto yards = parse_quantity(text, measures::yards, false);
  auto* v = std::get_if<double>(&yards);
  if (!v || !(*v > 0 && *v <= most_range_yd)) return std::nullopt;
  return *v;
}

std::optional<TruedInput> input_of(const std::string& text) {
  std::string t;
  for (char c : text)
    if (c != ' ') t += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (t == "M" || t == "MV") return TruedInput::muzzle_velocity;
  if (t == "B" || t == "BC") return TruedInput::ballistic_coefficient;
  return std::nullopt;
}

// A come-up typed in mils is shown in mils.
bool typed_in_mils(const std::string& text) {
  std::string t;
  for (char c : text) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t.find("mil") != std::string::npos || t.find("mrad") != std::string::npos;
}

std::string figure_text(Observation::Kind kind, double value, bool mils) {
  if (kind == Observation::Kind::velocity) return fixed_text(value, 0) + " fps";
  return mils ? fixed_text(converted(value, measures::angle, "mil"), 2) + " mil" : fixed_text(value, 2) + " MOA";
}

void show_line(int row, const std::string& label, const std::string& value) {
  Console& con = console();
  con.write_at(1, row, style::normal, "    " + label);
  con.write_at(value_column, row, style::value, value.substr(0, 79 - value_column));
  con.set_style(style::normal);
}

// Why there is no value, on rows 14 to 16: each sentence on rows of its
// own, broken between words.
void show_no_answer(const std::string& why) {
  constexpr size_t width = 76;
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < why.size() && lines.size() < 3) {
    size_t sentence_end = std::min(why.find("; ", at), why.size());
    size_t end = sentence_end;
    if (end - at > width) {
      end = why.rfind(' ', at + width);
      if (end == std::string::npos || end <= at) end = at + width;
    }
    lines.push_back(why.substr(at, end - at));
    at = end == sentence_end ? end + 2 : end + 1;
  }
  int row = 14;
  for (const std::string& line : lines) put_text(" " + line + " ", row++, align::centre, style::result);
}

void apply(TruedInput input, const std::string& text) {
  if (input == TruedInput::muzzle_velocity) {
    current_load.muzzle_velocity = text;
  } else {
    current_load.ballistic_coefficient = text;
    current_load.bc_value = real_number(text);
  }
}

}  // namespace

void truing_calculator() {
  Console& con = console();
  draw_truing_screen();

  std::string range_text, observed_text;
  if (!enter_value(range_text, range_row, 7, [&] { return range_of(range_text).has_value(); }) ||
      !enter_value(observed_text, observed_row, 10,
                   [&] { return std::holds_alternative<ObservedValue>(parse_observed_value(observed_text)); })) {
    leave_screen();
    return;
  }
  const ObservedValue seen = std::get<ObservedValue>(parse_observed_value(observed_text));
  std::string input_text = seen.kind == Observation::Kind::come_up ? "MV" : "BC";
  con.write_at(value_column, input_row, style::normal, input_text);
  if (!enter_value(input_text, input_row, 2, [&] { return input_of(input_text).has_value(); })) {
    leave_screen();
    return;
  }
  const TruedInput input = *input_of(input_text);
  const Observation observation{*range_of(range_text), seen.kind, seen.value};

  con.write_at(1, 13, style::value, " " + std::string(75, '\xC4'));
  con.write_at(value_column - 12, 14, style::normal, "Calculating... Stand By");
  con.refresh();
  const Shot shot = shot_of(current_load);
  auto answer = trued_value(shot, model_in_force, input, {observation});
  con.write_at(1, 14, style::normal, std::string(79, ' '));
  if (auto* why = std::get_if<std::string>(&answer)) {
    show_no_answer(*why);
    hit_any_key();
    leave_screen();
    return;
  }
  const double trued = std::get<double>(answer);
  const std::string text = field_text(input, trued);
  const bool mv = input == TruedInput::muzzle_velocity;
  const double own = mv ? shot.muzzle_velocity : shot.ballistic_coefficient;
  const std::string& own_text = mv ? current_load.muzzle_velocity : current_load.ballistic_coefficient;
  const double percent = (trued / own - 1) * 100;
  show_line(14, mv ? "Trued muzzle velocity:" : "Trued BC:",
            ((mv ? fixed_text(trued, 1) + " fps, " : fixed_text(trued, 4) + ", ") +
             (own > 0 && std::fabs(percent) < 1e4 ? format_text("%+.2f", {percent}) + " % on the load's "
                                                  : std::string("the load's is ")) +
             own_text));
  show_line(15, "Into the load as:", text);
  const Shot applied = with_input(shot, input, real_number(text));
  const std::string at = general_text(observation.range, 6) + " yd";
  const Observation come_up{observation.range, Observation::Kind::come_up, 0};
  const bool mils = typed_in_mils(observed_text);
  show_line(16, "Come-up at " + at + ", before:",
            figure_text(come_up.kind, modelled(shot, model_in_force, come_up), mils) + ", after " +
                figure_text(come_up.kind, modelled(applied, model_in_force, come_up), mils));
  if (observation.kind == Observation::Kind::velocity)
    show_line(17, "Velocity at " + at + ", before:",
              figure_text(observation.kind, modelled(shot, model_in_force, observation), false) + ", after " +
                  figure_text(observation.kind, modelled(applied, model_in_force, observation), false));

  yes_no_choice("Apply to the current load (Y/N)?", 3, 54, 63);
  for (;;) {
    int k = con.read_key();
    if (k == 'y' || k == 'Y') apply(input, text);
    if (k == 'y' || k == 'Y' || k == 'n' || k == 'N' || k == key::escape) break;
  }
  leave_screen();
}
