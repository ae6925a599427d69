#include "cli/text_load.h"

#include <array>
#include <cmath>

#include "calculations/model_settings.h"
#include "console/cp437.h"
#include "load/conversions.h"
#include "load/format_text.h"
#include "load/quantities.h"
#include "load/shot.h"

namespace {

// A cartridge name: one code page 437 byte a character, as the record keeps it.
std::optional<std::string> name_refusal(const FieldRule& rule, std::string_view value, std::string& stored) {
  const std::string valid = std::string(rule.name) + " takes any text, at most " + std::to_string(rule.at_most) +
                            " characters";
  stored = cp437(value);
  for (char c : stored)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "a control character; " + valid;
  if (utf8_from_cp437(stored) != value) return "a character that code page 437 lacks; " + valid;
  if (stored.size() > static_cast<size_t>(rule.at_most)) return "too long; " + valid;
  return std::nullopt;
}

// The number as typed, without its unit or a plus sign.
std::string typed_number(std::string_view value) {
  size_t first = value.find_first_not_of(" \t+");
  if (first == std::string_view::npos) return "";
  size_t end = value.find_first_not_of("-0123456789.", first);
  return std::string(value.substr(first, end == std::string_view::npos ? end : end - first));
}

}  // namespace

std::string field_names() {
  std::string names;
  for (const LoadField& f : load_fields) names += (names.empty() ? "" : ", ") + std::string(field_rule(f.text).name);
  return names;
}

GivenLoad given_load(const LoadTexts& texts) { return {shot_of(texts), texts, {}}; }

LoadTexts record_texts(const GivenLoad& load) {
  LoadTexts texts = load.texts;
  for (size_t i = 0; i < field_rules.size(); ++i)
    if (load.by_number[i]) texts.*field_rules[i].text = number_text(load.shot.*field_rules[i].number, 12);
  return texts;
}

void set_number(GivenLoad& load, const FieldRule& rule, double value, const std::string& text) {
  load.texts.*rule.text = text;
  load.by_number[static_cast<size_t>(&rule - field_rules.data())] = text.empty();
  load.shot.*rule.number = value;
  // The velocity's whole number is now the value's own.
  if (rule.number == &Shot::muzzle_velocity) load.shot.whole_velocity.reset();
}

std::optional<std::string> set_field(GivenLoad& load, const FieldRule& rule, std::string_view value, bool metric) {
  if (!rule.is_number()) {
    std::string stored;
    if (auto why = name_refusal(rule, value, stored)) return why;
    load.texts.*rule.text = stored;
    return std::nullopt;
  }
  auto number = command_line_value(rule, value, metric);
  if (auto* why = std::get_if<std::string>(&number)) return *why;
  // A converted value is already rounded to 12 significant digits, the
  // digits its record text gets.
  double v = std::get<double>(number);
  if (v == 0) v = 0;  // no -0, as no text reads as one
  std::string typed = typed_number(value);
  set_number(load, rule, v, !typed.empty() && real_number(typed) == v ? typed : "");
  return std::nullopt;
}

bool is_text_load(std::string_view bytes) {
  return bytes.size() != load_record_size && bytes.find('\0') == std::string_view::npos &&
         bytes.find('=') != std::string_view::npos;
}

namespace {

std::string_view trimmed(std::string_view t) { return trimmed_setting(t); }
std::string shown(std::string_view text) { return shown_setting(text); }

}  // namespace

std::variant<GivenLoad, std::string> parse_text_load(std::string_view text, bool metric) {
  GivenLoad load;
  std::array<int, field_rules.size()> given_on{};  // the line of each field, 0 while not given
  int number = 0;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // the byte-order mark some editors write
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::string where = "line " + std::to_string(++number) + ": ";
    if (line.empty() || line[0] == '#') continue;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) return where + "not name = value; the names are " + field_names();
    std::string_view name = trimmed(line.substr(0, eq));
    const FieldRule* rule = find_field_rule(name);
    if (!rule) return where + "unknown name " + shown(name) + "; the names are " + field_names();
    // A comment may follow a number; a name is the whole rest of the line.
    std::string_view value = trimmed(line.substr(eq + 1));
    if (rule->is_number()) value = trimmed(value.substr(0, value.find('#')));
    int& given = given_on[static_cast<size_t>(rule - field_rules.data())];
    if (given) return where + std::string(name) + " again, given on line " + std::to_string(given) + " already";
    given = number;
    if (auto why = set_field(load, *rule, value, metric)) return where + std::string(name) + " = " + shown(value) + ": " + *why;
  }
  std::string missing;
  for (size_t i = 0; i < field_rules.size(); ++i)
    if (!given_on[i]) missing += (missing.empty() ? "" : ", ") + std::string(field_rules[i].name);
  if (!missing.empty())
    return "it lacks " + missing + "; a text load gives every field (velocitra --print-load writes one)";
  return load;
}

std::string load_text(const GivenLoad& load) {
  // The cartridge and the rifle first, then the air and the ground.
  static constexpr std::array<std::string LoadTexts::*, 16> order = {
      &LoadTexts::cartridge_name, &LoadTexts::muzzle_velocity, &LoadTexts::table_barrel_length,
      &LoadTexts::barrel_length,  &LoadTexts::bullet_weight,   &LoadTexts::bullet_diameter,
      &LoadTexts::ballistic_coefficient, &LoadTexts::sight_height, &LoadTexts::zero_range,
      &LoadTexts::step_distance,  &LoadTexts::altitude,        &LoadTexts::temperature,
      &LoadTexts::pressure,       &LoadTexts::wind_speed,      &LoadTexts::wind_angle,
      &LoadTexts::elevation_angle};
  const Shot& shot = load.shot;
  const LoadTexts& texts = load.texts;
  std::string out = "# VELOCITRA II load: name = value, a unit after any number; velocitra --load reads it\n";
  for (auto text : order) {
    const FieldRule& rule = field_rule(text);
    std::string value(trimmed(texts.*text));
    if (!rule.is_number()) {
      out += std::string(rule.name) + " = " + utf8_from_cp437(value) + "\n";
      continue;
    }
    // The stored text where it is the plain number the load reads.
    if (typed_number(value) != value || value.empty() || real_number(value) != shot.*rule.number)
      value = number_text(shot.*rule.number, 12);
    const char* unit = rule.measure.unit;
    out += std::string(rule.name) + " = " + value + (*unit ? std::string(" ") + unit : "") + "\n";
  }
  return out;
}

std::optional<std::string> record_refusal(const LoadTexts& texts) {
  for (const LoadField& f : load_fields) {
    const FieldRule& rule = field_rule(f.text);
    const std::string& text = texts.*f.text;
    const size_t fits = static_cast<size_t>(rule.at_most);
    if (text.size() <= fits) continue;
    std::string out = std::string(rule.name) + " " + utf8_from_cp437(text) + " does not fit its slot of " +
                      std::to_string(fits) + " characters in the load record";
    if (!rule.is_number()) return out;
    const double v = real_number(text);
    if (std::string shorter = shortest_text(v); shorter.size() <= fits && real_number(shorter) == v)
      return out + "; the same value fits as " + shorter;
    if (auto rounded = nearest_fitting_text(v, fits)) return out + "; the nearest that fits is " + *rounded;
    return out + "; the record cannot hold so large a value";
  }
  return std::nullopt;
}
