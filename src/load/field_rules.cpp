#include "load/field_rules.h"

#include <cmath>
#include <stdexcept>

#include "load/conversions.h"
#include "load/format_text.h"

namespace {

using Kind = ValidRange::Kind;

constexpr int at_most_of(std::string LoadTexts::*text) {
  for (const LoadField& f : load_fields)
    if (f.text == text) return static_cast<int>(f.width) - 1;
  throw std::logic_error("not a load field");
}

constexpr FieldRule make_rule(const char* name, std::string LoadTexts::*text, FieldKind kind,
                              ValidRange range = {}) {
  return {name, text, at_most_of(text), kind, range, range, {}, "", nullptr, false};
}

// What a rifle can have, its unit and its words, for the command line.
constexpr FieldRule on_command_line(FieldRule rule, double Shot::*number, double low, double high, Measure measure,
                                    const char* help, bool whole_value = false) {
  rule.number = number;
  rule.command_line_range = {Kind::between, low, high};
  rule.measure = measure;
  rule.help = help;
  rule.whole_value = whole_value;
  return rule;
}

using namespace measures;
constexpr Measure degrees{};

std::optional<size_t> number_end(FieldKind kind, std::string_view text) {
  if (kind == FieldKind::text) return std::nullopt;
  return kind == FieldKind::whole ? whole_number_end(text) : real_number_end(text);
}

const char* not_a_number_reason(FieldKind kind) {
  return kind == FieldKind::whole ? "not a whole number" : "not a number";
}

}  // namespace

bool only_blanks(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

bool ValidRange::holds(double v) const {
  switch (kind) {
    case Kind::any: return true;
    case Kind::at_most: return v <= high;
    case Kind::at_least: return v >= low;
    case Kind::above: return v > low;
    case Kind::between: return v >= low && v <= high;
    case Kind::not_zero: return v != 0;
  }
  return true;
}

std::string ValidRange::text() const {
  switch (kind) {
    case Kind::any: return "";
    case Kind::at_most: return "at most " + general_text(high, 6);
    case Kind::at_least: return "at least " + general_text(low, 6);
    case Kind::above: return "above " + general_text(low, 6);
    case Kind::between: return general_text(low, 6) + " to " + general_text(high, 6);
    case Kind::not_zero: return "not 0";
  }
  return "";
}

// The first range is the editors' own; the command line's is what a rifle
// can have, in the unit of the field's measure.
const std::array<FieldRule, 16> field_rules = {{
    on_command_line(make_rule("altitude", &LoadTexts::altitude, FieldKind::real, {Kind::at_most, 0, 15000}),
                    &Shot::altitude, -1500, 15000, feet, "above sea level", true),
    on_command_line(make_rule("temperature", &LoadTexts::temperature, FieldKind::real), &Shot::temperature, -80, 160,
                    fahrenheit, "of the air"),
    on_command_line(make_rule("pressure", &LoadTexts::pressure, FieldKind::real, {Kind::between, 15, 35}),
                    &Shot::pressure, 15, 35, inches_of_mercury, "station pressure (barometer)"),
    on_command_line(make_rule("wind_speed", &LoadTexts::wind_speed, FieldKind::real), &Shot::wind_speed, 0, 100, wind,
                    "of the wind"),
    on_command_line(make_rule("wind_angle", &LoadTexts::wind_angle, FieldKind::real), &Shot::wind_angle, 0, 360,
                    degrees, "degrees: 90 from the left"),
    on_command_line(make_rule("elevation_angle", &LoadTexts::elevation_angle, FieldKind::whole),
                    &Shot::elevation_angle, -89, 89, degrees, "degrees up (+) or down hill"),
    on_command_line(make_rule("step_distance", &LoadTexts::step_distance, FieldKind::whole, {Kind::between, 1, 101}),
                    &Shot::step_distance, 1, 1000, yards, "the table's step"),
    make_rule("cartridge_name", &LoadTexts::cartridge_name, FieldKind::text),
    on_command_line(make_rule("muzzle_velocity", &LoadTexts::muzzle_velocity, FieldKind::whole, {Kind::at_least, 100, 0}),
                    &Shot::muzzle_velocity, 100, 5000, velocity, "from table_barrel_length"),
    on_command_line(make_rule("bullet_diameter", &LoadTexts::bullet_diameter, FieldKind::real, {Kind::at_least, 0.177, 0}),
                    &Shot::bullet_diameter, 0.1, 1, inches, "of the bullet"),
    on_command_line(make_rule("ballistic_coefficient", &LoadTexts::ballistic_coefficient, FieldKind::real,
                              {Kind::at_least, 0.05, 0}),
                    &Shot::ballistic_coefficient, 0.05, 2, plain, "G1, or the drag table's"),
    on_command_line(make_rule("bullet_weight", &LoadTexts::bullet_weight, FieldKind::real, {Kind::at_least, 1.0, 0}),
                    &Shot::bullet_weight, 1, 1500, mass, "of the bullet"),
    on_command_line(make_rule("sight_height", &LoadTexts::sight_height, FieldKind::real, {Kind::above, 0.1, 0}),
                    &Shot::sight_height, 0, 10, inches, "sight above the bore's centre"),
    on_command_line(make_rule("zero_range", &LoadTexts::zero_range, FieldKind::real, {Kind::not_zero}), &Shot::zero_range,
                    1, 3000, yards, "where the rifle is zeroed"),
    on_command_line(make_rule("barrel_length", &LoadTexts::barrel_length, FieldKind::whole, {Kind::not_zero}),
                    &Shot::barrel_length, 1, 60, inches, "this rifle's barrel", true),
    on_command_line(make_rule("table_barrel_length", &LoadTexts::table_barrel_length, FieldKind::whole, {Kind::not_zero}),
                    &Shot::table_barrel_length, 1, 60, inches, "the MV's barrel in the manual", true),
}};

const FieldRule* find_field_rule(std::string_view name) {
  for (const FieldRule& r : field_rules)
    if (name == r.name) return &r;
  return nullptr;
}

const FieldRule& field_rule(std::string LoadTexts::*text) {
  for (const FieldRule& r : field_rules)
    if (r.text == text) return r;
  throw std::logic_error("not a load field");
}

double field_number(const FieldRule& rule, std::string_view text) {
  switch (rule.kind) {
    case FieldKind::whole: return static_cast<double>(whole_number(text));
    case FieldKind::real: return real_number(text);
    case FieldKind::text: return 0;
  }
  return 0;
}

bool not_a_number(FieldKind kind, std::string_view text) {
  if (kind == FieldKind::text || only_blanks(text)) return false;
  auto end = number_end(kind, text);
  return !end || !only_blanks(text.substr(*end));
}

FieldCheck check_field_form(const FieldRule& rule, std::string_view text) {
  if (text.size() > static_cast<size_t>(rule.at_most))
    return {FieldCheck::Outcome::too_long, "longer than " + std::to_string(rule.at_most) + " characters"};
  if (not_a_number(rule.kind, text)) return {FieldCheck::Outcome::junk, not_a_number_reason(rule.kind)};
  return {};
}

namespace {

FieldCheck check_range(const FieldRule& rule, const ValidRange& range, std::string_view text) {
  if (rule.is_number() && !range.holds(field_number(rule, text)))
    return {FieldCheck::Outcome::out_of_range, "outside the valid range (" + range.text() + ")"};
  return {};
}

}  // namespace

FieldCheck check_field_text(const FieldRule& rule, std::string_view text) {
  FieldCheck form = check_field_form(rule, text);
  if (!form.ok()) return form;
  return check_range(rule, rule.range, text);
}

std::string range_text(const ValidRange& range, const Measure& measure, std::string_view unit) {
  // Another unit's ends are rounded for reading: 508 to 1185 hPa.
  const bool own = unit == measure.unit;
  auto in_unit = [&](double v) { return number_text(converted(v, measure, unit), own ? 10 : 4); };
  std::string out = in_unit(range.low) + " to " + in_unit(range.high);
  return unit.empty() ? out : out + " " + std::string(unit);
}

std::string valid_values(const FieldRule& rule) {
  const Measure& m = rule.measure;
  std::string out = std::string(rule.name) + " takes " + range_text(rule.command_line_range, m, m.unit);
  if (m.dimension != Dimension::plain) out += " (" + range_text(rule.command_line_range, m, m.metric_unit) + ")";
  return rule.whole_value ? out + ", rounded to whole " + m.unit : out;
}

std::variant<double, std::string> command_line_value(const FieldRule& rule, std::string_view text, bool metric) {
  auto v = parse_quantity(text, rule.measure, metric);
  if (auto* why = std::get_if<std::string>(&v)) return *why + "; " + valid_values(rule);
  double value = std::get<double>(v);
  if (rule.whole_value) value = std::round(value);
  if (!rule.command_line_range.holds(value)) return "out of range; " + valid_values(rule);
  return value;
}

std::optional<FieldFault> uncomputable_field(const LoadTexts& texts) {
  for (const LoadField& f : load_fields) {
    const FieldRule& rule = field_rule(f.text);
    const std::string& text = texts.*f.text;
    // Junk after a number was always read past; only a text with no number
    // at all stands for nothing.
    if (rule.is_number() && !only_blanks(text) && !number_end(rule.kind, text))
      return FieldFault{&rule, not_a_number_reason(rule.kind)};
    double v = field_number(rule, text);
    if (f.text == &LoadTexts::muzzle_velocity && v <= 0) return FieldFault{&rule, "a muzzle velocity must be above 0"};
    if (f.text == &LoadTexts::ballistic_coefficient && v <= 0)
      return FieldFault{&rule, "a ballistic coefficient must be above 0"};
    if (f.text == &LoadTexts::zero_range && v == 0) return FieldFault{&rule, "a zero range must not be 0"};
  }
  return std::nullopt;
}
