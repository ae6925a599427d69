/*
 * Reads target sizes, standard deviations and wind speeds as typed, giving numbers or a message
 * that repeats the text and says what is accepted. Each parser splits its text at its own mark (x,
 * = or a comma), picks the Measure for the number and leaves digits and unit to parse_quantity,
 * then tests the range itself. set_spread alone writes into its caller's object, and only after
 * its checks have passed, so a refused assignment changes nothing there.
 */
#include "calculations/hit_inputs.h"

#include <cctype>
#include <cmath>

#include "load/quantities.h"

namespace {

// The casts matter: std::isspace is undefined for a negative char, which a byte above 127 can be.
std::string_view trimmed(std::string_view t) {
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
  return t;
}

// The unit after the number, as typed.
std::string_view unit_part(std::string_view text) {
  // Skips signs, digits and points: "12.5 in" gives "in", and a bare number gives an empty unit.
  text = trimmed(text);
  size_t end = text.find_first_not_of("+-0123456789.");
  return end == std::string_view::npos ? std::string_view() : trimmed(text.substr(end));
}

// A number without a unit does not count as an angle, so a bare target size is taken as a length.
bool is_angle(std::string_view unit) { return !unit.empty() && find_unit(unit, Dimension::angle); }

const Measure target_length{Dimension::length, "in", "cm"};

// A size above 0 in inches or MOA, or nothing.
std::optional<double> size_of(std::string_view text, const Measure& measure, bool metric) {
  auto v = parse_quantity(text, measure, metric);
  const double* size = std::get_if<double>(&v);
  // Written as not above 0, so that NaN fails as well; a null size means parse_quantity gave a
  // message.
  if (!size || !(*size > 0) || !std::isfinite(*size)) return std::nullopt;
  return *size;
}

const std::string target_help =
    ": give a circle's diameter such as 10in, 25cm, 2moa or 0.6mil, or a rectangle's width and height such as 12x18in";

}  // namespace

std::variant<HitTarget, std::string> parse_target(std::string_view text, bool metric) {
  const std::string given(text);
  const std::string refused = given + " is not a target" + target_help;
  // width and height below are views into this string, so it must outlive them and stay unchanged
  // once they are set. The messages use the text as typed.
  std::string lower(trimmed(text));
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  HitTarget target;
  std::string_view width = lower, height;
  if (size_t x = lower.find('x'); x != std::string::npos) {
    target.circle = false;
    width = std::string_view(lower).substr(0, x);
    height = std::string_view(lower).substr(x + 1);
  }
  // The unit after the last size is the first's too when it has none.
  std::string_view unit = unit_part(target.circle ? width : height);
  std::string width_text(width);
  // In 12x18in the width is "12" and the unit "in", so the width is parsed as "12in".
  if (!target.circle && unit_part(width).empty()) width_text += std::string(unit);
  target.in_moa = is_angle(unit);
  // The unit is carried from the last size to the first, not back: 2moax3 has an angle for its
  // width and none for its height, and is refused here.
  if (!target.circle && is_angle(unit_part(width_text)) != target.in_moa)
    return given + " is not a target: give both sides in lengths, such as 12x18in, or both in angles, such as 2x3moa";
  const Measure& measure = target.in_moa ? measures::angle : target_length;
  auto w = size_of(width_text, measure, metric);
  // A circle's height repeats its width, so the one test below serves both shapes.
  auto h = target.circle ? w : size_of(height, measure, metric);
  if (!w || !h) return refused;
  target.width = *w;
  target.height = target.circle ? 0 : *h;
  return target;
}

std::string spread_names_text() {
  std::string names;
  for (const SpreadName& n : spread_names) names += (names.empty() ? "" : ", ") + std::string(n.name);
  return names;
}

std::optional<std::string> set_spread(ShotSpreads& spreads, std::string_view assignment, bool metric) {
  const std::string given(assignment);
  const std::string valid = ": give NAME=VALUE, NAME one of " + spread_names_text();
  const size_t equals = assignment.find('=');
  if (equals == std::string_view::npos) return "--sd " + given + " is not NAME=VALUE" + valid;
  const std::string_view name = trimmed(assignment.substr(0, equals));
  const std::string_view value = trimmed(assignment.substr(equals + 1));
  const SpreadName* spread = nullptr;
  for (const SpreadName& n : spread_names)
    if (name == n.name) spread = &n;
  if (!spread) return "--sd " + given + ": " + std::string(name) + " is not a name of a standard deviation" + valid;

  // Serves the names that no line below gives another measure: the wind's angle and the
  // coefficient. It is static and so built once.
  static const Measure plain_degrees{};
  const Measure* measure = &plain_degrees;
  std::string_view number = value;
  bool percent = false;
  if (spread->value == &ShotSpreads::muzzle_velocity) measure = &measures::velocity;
  if (spread->value == &ShotSpreads::wind_speed) measure = &measures::wind;
  if (spread->value == &ShotSpreads::range) measure = &measures::yards;
  if (spread->value == &ShotSpreads::precision) measure = &measures::angle;
  // Only the coefficient may be a percentage; for another name the % stays in the text that
  // parse_quantity gets.
  if (spread->value == &ShotSpreads::ballistic_coefficient && number.ends_with('%')) {
    percent = true;
    number = trimmed(number.substr(0, number.size() - 1));
  }
  auto parsed = parse_quantity(number, *measure, metric);
  if (auto* why = std::get_if<std::string>(&parsed))
    return "--sd " + given + ": " + *why + "; a standard deviation is a number of 0 or more" + valid;
  const double sd = std::get<double>(parsed);
  if (!(sd >= 0) || !std::isfinite(sd))
    return "--sd " + given + ": a standard deviation is a number of 0 or more" + valid;
  spreads.*spread->value = sd;
  // Set at each coefficient, to false as well: after 2% a later 0.01 must not be taken as a
  // percentage.
  if (spread->value == &ShotSpreads::ballistic_coefficient) spreads.bc_percent = percent;
  return std::nullopt;
}

std::variant<std::vector<double>, std::string> parse_wind_brackets(std::string_view list, bool metric) {
  std::vector<double> speeds;
  const std::string help = ": give one to three wind speeds, such as 5,10,15 (mph, or m/s with --units metric; "
                           "units such as 8km/h allowed)";
  size_t at = 0;
  for (;;) {
    const size_t comma = list.find(',', at);
    // Without a further comma the count is npos and the item runs to the end. In "5,10" the first
    // item starts at 0 with length 1, the second at 2.
    const std::string_view item = trimmed(list.substr(at, comma == std::string_view::npos ? comma : comma - at));
    auto v = parse_quantity(item, measures::wind, metric);
    const double* speed = std::get_if<double>(&v);
    if (!speed || !(*speed > 0) || *speed > 100)
      return "--wind-brackets " + std::string(list) + ": " + (item.empty() ? std::string("a speed is empty") : std::string(item) + " is not a wind speed above 0 and up to 100 mph") + help;
    // Tested before the speed is added, so the fourth is refused and the list never holds more
    // than three.
    if (speeds.size() == most_wind_brackets) return "--wind-brackets " + std::string(list) + " holds more than three speeds" + help;
    speeds.push_back(*speed);
    // The last item has no comma after it; a trailing comma therefore brings one more round, with
    // an empty item.
    if (comma == std::string_view::npos) return speeds;
    at = comma + 1;
  }
}
