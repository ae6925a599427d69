/*
 * Reads, converts and prints numbers with units, all from one table that gives each unit's scale
 * and offset to its dimension's base. parse_quantity splits a text into sign, digits and suffix,
 * finds the suffix in the table and converts through the base into the unit the field keeps.
 * converted goes from the kept unit to another by the same formula. The printing functions build
 * on number_text, and nearest_fitting_text gives up decimals until the text fits its slot.
 */
#include "load/quantities.h"

#include <array>
#include <charconv>
#include <cmath>

#include "load/conversions.h"
#include "load/format_text.h"

namespace {

// By definition: 1 ft = 0.3048 m, 1 gr = 64.79891 mg, 1 mi = 1609.344 m,
// 1 kn = 1852 m/h, 1 mil = 1/1000 rad = 0.18 * 60 / pi MOA; 1 inHg =
// 3386.389 Pa and 1 mmHg = 133.322387415 Pa
// (conventional, mercury at 0 degrees C).
constexpr double inhg_pascals = 3386.389;
// The order matters: unit_names lists names in this order, and unit_of falls back on the last
// entry, so the plain unit must stay last. A name may occur in two dimensions, as m/s does for
// velocity and wind speed, with a different scale in each.
constexpr std::array<Unit, 29> units = {{
    {"fps", Dimension::velocity, 1},
    {"ft/s", Dimension::velocity, 1},
    {"m/s", Dimension::velocity, 1 / 0.3048},
    {"gr", Dimension::mass, 1},
    {"g", Dimension::mass, 1 / 0.06479891},
    {"in", Dimension::length, 1},
    {"ft", Dimension::length, 12},
    {"yd", Dimension::length, 36},
    {"mm", Dimension::length, 1 / 25.4},
    {"cm", Dimension::length, 1 / 2.54},
    {"m", Dimension::length, 1 / 0.0254},
    {"F", Dimension::temperature, 1},
    {"\xC2\xB0" "F", Dimension::temperature, 1},
    {"C", Dimension::temperature, 1.8, 32},
    {"\xC2\xB0" "C", Dimension::temperature, 1.8, 32},
    {"inHg", Dimension::pressure, 1},
    {"hPa", Dimension::pressure, 100 / inhg_pascals},
    {"mbar", Dimension::pressure, 100 / inhg_pascals},
    {"kPa", Dimension::pressure, 1000 / inhg_pascals},
    {"mmHg", Dimension::pressure, 133.322387415 / inhg_pascals},
    {"mph", Dimension::wind_speed, 1},
    {"km/h", Dimension::wind_speed, 1000 / 1609.344},
    {"m/s", Dimension::wind_speed, 3600 / 1609.344},
    {"kn", Dimension::wind_speed, 1852 / 1609.344},
    {"moa", Dimension::angle, 1},
    {"mil", Dimension::angle, 0.18 * 60 / 3.14159265358979323846},
    {"mils", Dimension::angle, 0.18 * 60 / 3.14159265358979323846},
    {"mrad", Dimension::angle, 0.18 * 60 / 3.14159265358979323846},
    {"", Dimension::plain, 1},
}};

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Folds ASCII letters alone, so the result doesn't depend on the locale and the bytes of the
    // degree sign compare as they are.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view trimmed(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

// An unknown name gives the plain unit, with scale 1 and offset 0, so callers need no null check.
const Unit& unit_of(const Measure& measure, std::string_view name) {
  const Unit* unit = find_unit(name, measure.dimension);
  return unit ? *unit : units.back();
}

}  // namespace

double rounded_to_12_digits(double v) {
  char buf[40];
  // Goes through decimal text because rounding to significant digits by scaling would bring in new
  // binary errors. If the conversion fails, the value is returned unchanged.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 12);
  double out = v;
  if (ec == std::errc()) std::from_chars(buf, end, out);
  return out;
}

// The pointer leads into the static table, so it stays valid, and two lookups of the same entry
// can be compared by address, as parse_quantity and converted do.
const Unit* find_unit(std::string_view name, Dimension dimension) {
  for (const Unit& u : units)
    if (u.dimension == dimension && same_name(u.name, name)) return &u;
  return nullptr;
}

std::string unit_names(Dimension dimension) {
  std::string out, last;
  for (const Unit& u : units) {
    std::string_view name = u.name;
    if (u.dimension != dimension || name.starts_with("\xC2\xB0")) continue;
    // Each name is held back one step so that the final one can be joined with "or": fps, then
    // ft/s, then m/s gives "fps, ft/s or m/s". The degree-sign spellings are left out as
    // duplicates.
    if (!last.empty()) out += (out.empty() ? "" : ", ") + last;
    last = name;
  }
  return out.empty() ? last : out + " or " + last;
}

const char* dimension_name(Dimension dimension) {
  switch (dimension) {
    case Dimension::plain: return "a plain number";
    case Dimension::velocity: return "a velocity";
    case Dimension::mass: return "a mass";
    case Dimension::length: return "a length";
    case Dimension::temperature: return "a temperature";
    case Dimension::pressure: return "a pressure";
    case Dimension::wind_speed: return "a wind speed";
    case Dimension::angle: return "an angle";
  }
  return "";
}

std::variant<double, std::string> parse_quantity(std::string_view text, const Measure& measure, bool metric) {
  const std::string not_a_number = "not a number";
  text = trimmed(text);
  bool minus = !text.empty() && text[0] == '-';
  // The sign is taken off by hand because from_chars accepts no leading plus. A second sign stays
  // in digits and leaves number empty, so "--5" is refused.
  std::string_view digits = !text.empty() && (text[0] == '+' || minus) ? text.substr(1) : text;
  size_t end = digits.find_first_not_of("0123456789.");
  std::string_view number = digits.substr(0, end);
  // Needs at least one digit and at most one point: "." and "1.2.3" are refused. Exponents aren't
  // read either: "1e3" leaves the suffix "e3", which is no unit.
  if (number.find_first_of("0123456789") == std::string_view::npos ||
      number.find('.') != number.rfind('.'))
    return not_a_number;
  double value = 0;
  auto [stop, ec] = std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::fixed);
  if (ec == std::errc::result_out_of_range) value = HUGE_VAL;
  else if (ec != std::errc() || stop != number.data() + number.size()) return not_a_number;
  if (minus) value = -value;

  std::string_view suffix = trimmed(digits.substr(number.size()));
  if (suffix.empty()) suffix = metric ? measure.metric_unit : measure.unit;
  const Unit* unit = find_unit(suffix, measure.dimension);
  if (!unit) {
    std::string given(suffix);
    const std::string wanted = measure.dimension == Dimension::plain
                                   ? "it takes a plain number, no unit"
                                   : std::string("it takes ") + dimension_name(measure.dimension) + ": " +
                                         unit_names(measure.dimension);
    // A unit of another dimension gets a fuller message: "5in" for a velocity says "in is a
    // length; it takes a velocity: fps, ft/s or m/s".
    for (const Unit& other : units)
      if (other.dimension != Dimension::plain && same_name(other.name, suffix))
        return given + " is " + dimension_name(other.dimension) + "; " + wanted;
    return not_a_number;
  }
  const Unit& kept = unit_of(measure, measure.unit);
  // A number already in the kept unit is returned as typed, without rounding.
  if (unit == &kept) return value;
  // Into the base, then out to the kept unit: 15 C is 15 * 1.8 + 32 = 59 F, and 100 m kept in
  // yards is 100 / 0.0254 / 36 = 109.361329834.
  return rounded_to_12_digits((value * unit->scale + unit->offset - kept.offset) / kept.scale);
}

double converted(double value, const Measure& measure, std::string_view unit) {
  const Unit& from = unit_of(measure, measure.unit);
  const Unit& to = unit_of(measure, unit);
  if (&from == &to) return value;
  // Unlike parse_quantity, this doesn't round; 59 F to C is (59 - 32) / 1.8 = 15, give or take
  // binary error.
  return (value * from.scale + from.offset - to.offset) / to.scale;
}

std::string number_text(double value, int digits) {
  if (value == 0) value = 0;  // no "-0"
  char buf[40];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

std::string shortest_text(double value) {
  std::string text = number_text(value);
  size_t zero = text[0] == '-' ? 1 : 0;
  // The length test leaves a lone "0" alone; "-0.5" loses the character after its sign and becomes
  // "-.5".
  if (text.size() > zero + 2 && text[zero] == '0' && text[zero + 1] == '.') text.erase(zero, 1);
  return text;
}

std::optional<std::string> nearest_fitting_text(double value, size_t fits) {
  for (int decimals = 3; decimals >= 0; --decimals) {
    // Printing and reading back fixes the decimals, and shortest_text then drops trailing zeros.
    // For 2820.46 in 4 characters, "2820.46" and "2820.5" are too long and "2820" fits; 12345 fits
    // at no step.
    std::string rounded = shortest_text(real_number(fixed_text(value, decimals)));
    if (rounded.size() <= fits) return rounded;
  }
  return std::nullopt;
}
