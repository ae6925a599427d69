// What each of the sixteen fields of a load takes: its stored name, how many
// characters, whether it is a number and which values are valid. The editors
// and the command line judge a typed value with these; a stored file is
// never judged again on reading by the full screen.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "load/load_record.h"
#include "load/quantities.h"
#include "load/shot.h"

enum class FieldKind {
  whole,  // read by whole_number
  real,   // read by real_number
  text,   // any text
};

struct ValidRange {
  enum class Kind { any, at_most, at_least, above, between, not_zero };
  Kind kind = Kind::any;
  double low = 0;
  double high = 0;

  bool holds(double value) const;
  // "15 to 35", "at least 100", ...; empty for any.
  std::string text() const;
};

struct FieldRule {
  const char* name;  // as stored
  std::string LoadTexts::*text;
  int at_most;  // characters the line editor takes
  FieldKind kind;
  ValidRange range;
  // What a rifle can have, in the measure's unit: the command line and text
  // loads take any number of digits within it, whatever the slot's width.
  ValidRange command_line_range;
  Measure measure;
  const char* help = "";
  double Shot::*number = nullptr;  // the shot's number of the field
  // Read as a whole number by the model: a value given is rounded to one.
  bool whole_value = false;

  bool is_number() const { return kind != FieldKind::text; }
};

struct FieldCheck {
  enum class Outcome { ok, too_long, junk, out_of_range };
  Outcome outcome = Outcome::ok;
  std::string reason;  // for people; empty when ok

  bool ok() const { return outcome == Outcome::ok; }
};

extern const std::array<FieldRule, 16> field_rules;

// nullptr when no field has the name.
const FieldRule* find_field_rule(std::string_view name);
const FieldRule& field_rule(std::string LoadTexts::*text);

// The number the field's text stands for, by the field's own conversion
// (0 for a text field).
double field_number(const FieldRule& rule, std::string_view text);
// A number field's text is refused when it is not a number (below), or when
// its value lies outside the valid range. Blanks alone read as 0 and face
// only the range.
FieldCheck check_field_text(const FieldRule& rule, std::string_view text);
// The same without the range: length and number only.
FieldCheck check_field_form(const FieldRule& rule, std::string_view text);
// A number field's value as the command line and text loads give it: a
// number with an optional unit of the field's dimension (plain numbers in
// the metric unit when metric), within the command line's range, rounded
// when the field takes whole numbers. Or why it is refused: "not a number;
// muzzle_velocity takes 100 to 5000 fps (30.48 to 1524 m/s)".
std::variant<double, std::string> command_line_value(const FieldRule& rule, std::string_view text, bool metric);
// "muzzle_velocity takes 100 to 5000 fps (30.48 to 1524 m/s)".
std::string valid_values(const FieldRule& rule);
// A range in a unit of the measure's: "100 to 5000 fps", "30.48 to 1524 m/s".
std::string range_text(const ValidRange& range, const Measure& measure, std::string_view unit);
// True when the text is neither one number of the kind with only blanks
// around it nor blanks alone: junk after the number ("6,000", "28.5in") or
// no number at all ("x5", "nan", ".", "-"). Never for a text field.
bool not_a_number(FieldKind kind, std::string_view text);
// True when the text holds blanks or nothing.
bool only_blanks(std::string_view text);

// The first field of a load whose text the trajectory cannot be computed
// from: a number field whose text is not a number, a muzzle velocity or
// ballistic coefficient of 0 or below, a zero range of 0. Nothing when every
// field can be used.
struct FieldFault {
  const FieldRule* rule;
  std::string reason;  // "not a number", "a ballistic coefficient must be above 0"
};
std::optional<FieldFault> uncomputable_field(const LoadTexts& texts);
