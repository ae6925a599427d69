// Numbers with units, as a shooter types them: "792.48 m/s", "15C",
// "29.92inHg". A value is read into the unit its field keeps it in (fps, gr,
// in, yd, ft, degrees F, inHg, mph); a plain number is in that unit, or in
// the field's metric unit when metric numbers are asked for. Angles are
// minutes of angle (moa) or milliradians (mil).
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

enum class Dimension { plain, velocity, mass, length, temperature, pressure, wind_speed, angle };

struct Unit {
  const char* name;  // as typed, compared in any letter case
  Dimension dimension;
  // In the dimension's base (fps, gr, in, degrees F, inHg, mph): value * scale + offset.
  double scale;
  double offset = 0;
};

// The unit of that name in the dimension (any letter case), or nullptr.
const Unit* find_unit(std::string_view name, Dimension dimension);
// "fps, ft/s or m/s": what a value of the dimension may carry.
std::string unit_names(Dimension dimension);
// "a velocity", "a length", ...
const char* dimension_name(Dimension dimension);

// How a field holds its number: the dimension, the unit kept (a name of
// find_unit's) and the metric unit shown and read under metric. Plain
// fields have neither.
struct Measure {
  Dimension dimension = Dimension::plain;
  const char* unit = "";
  const char* metric_unit = "";
};

// The measures of the load's fields and the model's extras.
namespace measures {
inline constexpr Measure plain{};
inline constexpr Measure velocity{Dimension::velocity, "fps", "m/s"};
inline constexpr Measure mass{Dimension::mass, "gr", "g"};
inline constexpr Measure inches{Dimension::length, "in", "mm"};
inline constexpr Measure yards{Dimension::length, "yd", "m"};
inline constexpr Measure feet{Dimension::length, "ft", "m"};
inline constexpr Measure fahrenheit{Dimension::temperature, "F", "C"};
inline constexpr Measure inches_of_mercury{Dimension::pressure, "inHg", "hPa"};
inline constexpr Measure wind{Dimension::wind_speed, "mph", "m/s"};
// A come-up or a correction: minutes of angle either way.
inline constexpr Measure angle{Dimension::angle, "moa", "moa"};
}  // namespace measures

// The value in the measure's own unit, or why the text is not one:
// "not a number", or "in is a length, ...". Blanks around the number and
// between it and its unit are allowed. A converted value is rounded to 12
// significant digits, so that 792.48 m/s is 2600 fps and not a hair below.
std::variant<double, std::string> parse_quantity(std::string_view text, const Measure& measure, bool metric);
// A value in the measure's unit converted to another unit of its dimension.
double converted(double value, const Measure& measure, std::string_view unit);

// The value rounded to 12 significant digits, as a number: what a converted
// value is given as, the digits a record's text of it holds.
double rounded_to_12_digits(double value);

// Up to 10 significant digits (or fewer) without trailing zeros, '.' in
// every locale, never "-0": 2820, 160.02, 0.409.
std::string number_text(double value, int digits = 10);
// The same with no 0 before the point: .409, -.5. The form that fits a
// record's slot best.
std::string shortest_text(double value);
// The value rounded to the most decimals (3 at most) whose shortest_text
// fits in that many characters; nothing when not even the whole number does.
std::optional<std::string> nearest_fitting_text(double value, size_t fits);
