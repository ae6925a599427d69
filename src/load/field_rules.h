// What each of the sixteen fields of a load takes: its stored name, how many
// characters, whether it is a number and which values are valid. The editors
// and the command line judge a typed value with these; a stored file is
// never judged again on reading.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "load/load_record.h"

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
// A number field's text is refused when anything but blanks follows its
// number ("6,000", "28.5in"), or when its value lies outside the valid
// range. A text with no number at all ("abc", blanks) reads as 0 and faces
// only the range.
FieldCheck check_field_text(const FieldRule& rule, std::string_view text);
// The same without the range: length and junk only.
FieldCheck check_field_form(const FieldRule& rule, std::string_view text);
// True when something other than blanks follows the number that the
// conversion of the kind reads; false for a text with no number at all.
bool junk_after_number(FieldKind kind, std::string_view text);
