#include "load/field_rules.h"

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
  return {name, text, at_most_of(text), kind, range};
}

bool only_blanks(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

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

// The ranges are the editors' own, so a value given on the command line is
// judged as it would be on the screen.
const std::array<FieldRule, 16> field_rules = {{
    make_rule("altitude", &LoadTexts::altitude, FieldKind::real, {Kind::at_most, 0, 15000}),
    make_rule("temperature", &LoadTexts::temperature, FieldKind::real),
    make_rule("pressure", &LoadTexts::pressure, FieldKind::real, {Kind::between, 15, 35}),
    make_rule("wind_speed", &LoadTexts::wind_speed, FieldKind::real),
    make_rule("wind_angle", &LoadTexts::wind_angle, FieldKind::real),
    make_rule("elevation_angle", &LoadTexts::elevation_angle, FieldKind::whole),
    make_rule("step_distance", &LoadTexts::step_distance, FieldKind::whole, {Kind::between, 1, 101}),
    make_rule("cartridge_name", &LoadTexts::cartridge_name, FieldKind::text),
    make_rule("muzzle_velocity", &LoadTexts::muzzle_velocity, FieldKind::whole, {Kind::at_least, 100, 0}),
    make_rule("bullet_diameter", &LoadTexts::bullet_diameter, FieldKind::real, {Kind::at_least, 0.177, 0}),
    make_rule("ballistic_coefficient", &LoadTexts::ballistic_coefficient, FieldKind::real,
              {Kind::at_least, 0.05, 0}),
    make_rule("bullet_weight", &LoadTexts::bullet_weight, FieldKind::real, {Kind::at_least, 1.0, 0}),
    make_rule("sight_height", &LoadTexts::sight_height, FieldKind::real, {Kind::above, 0.1, 0}),
    make_rule("zero_range", &LoadTexts::zero_range, FieldKind::real, {Kind::not_zero}),
    make_rule("barrel_length", &LoadTexts::barrel_length, FieldKind::whole, {Kind::not_zero}),
    make_rule("table_barrel_length", &LoadTexts::table_barrel_length, FieldKind::whole, {Kind::not_zero}),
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

bool junk_after_number(FieldKind kind, std::string_view text) {
  if (kind == FieldKind::text) return false;
  auto end = kind == FieldKind::whole ? whole_number_end(text) : real_number_end(text);
  return end && !only_blanks(text.substr(*end));
}

FieldCheck check_field_form(const FieldRule& rule, std::string_view text) {
  if (text.size() > static_cast<size_t>(rule.at_most))
    return {FieldCheck::Outcome::too_long, "longer than " + std::to_string(rule.at_most) + " characters"};
  if (junk_after_number(rule.kind, text))
    return {FieldCheck::Outcome::junk, rule.kind == FieldKind::whole ? "not a whole number" : "not a number"};
  return {};
}

FieldCheck check_field_text(const FieldRule& rule, std::string_view text) {
  FieldCheck form = check_field_form(rule, text);
  if (!form.ok()) return form;
  if (rule.is_number() && !rule.range.holds(field_number(rule, text)))
    return {FieldCheck::Outcome::out_of_range, "outside the valid range (" + rule.range.text() + ")"};
  return {};
}
