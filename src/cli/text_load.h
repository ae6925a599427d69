// A load as text: "name = value" lines with the --set names, a unit after
// any number, "#" comments. The command line reads one as --load and
// writes one for --print-load; values are judged as --set judges them.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "load/field_rules.h"
#include "load/load_record.h"
#include "load/shot.h"

// A load as the command line works on it: the shot in numbers, which every
// output computes from, and the texts as stored or typed. A field given as a
// number whose typed text is not its value (a unit, a conversion, a value
// rounded to whole units) keeps no text: its number is the value, and a
// record's text is made from it.
struct GivenLoad {
  Shot shot;
  LoadTexts texts;
  std::array<bool, field_rules.size()> by_number{};  // by the index in field_rules
};
// The load of a record's texts.
GivenLoad given_load(const LoadTexts& texts);
// The texts of the load as a record holds them: the stored or typed ones,
// and a number's 12 significant digits where it has none.
LoadTexts record_texts(const GivenLoad& load);

// Gives a number field its value, and the text a record keeps of it: one that
// reads as the value, or none, the record's text then made from the number.
void set_number(GivenLoad& load, const FieldRule& rule, double value, const std::string& text);
// Sets one field from a value as the command line gives it (a number with an
// optional unit, or the cartridge name); why it is refused otherwise. A
// number goes into the shot as it is; its text is kept where it reads as
// that number.
std::optional<std::string> set_field(GivenLoad& load, const FieldRule& rule, std::string_view value, bool metric);
// "barrel_length, table_barrel_length, ..., zero_range".
std::string field_names();

// True when the bytes read as a text load rather than a record: not the
// record's 94 bytes (no text load is that short), no NUL byte (a record's
// texts end in them), and a "name = value".
bool is_text_load(std::string_view bytes);
// The load of a text, or the message of the first line refused ("line 3:
// temperature = 999: out of range; ...") or of the fields it lacks, every
// one named. With metric, plain numbers are in the fields' metric units.
std::variant<GivenLoad, std::string> parse_text_load(std::string_view text, bool metric);
// The load as a text load: each number as its text reads where that is the
// plain number of the shot, else the shot's number to 12 significant digits,
// with its unit, so that it reads back the same in either units.
std::string load_text(const GivenLoad& load);

// Why the texts cannot be written as a record: the first field whose text
// is longer than its slot takes, naming the slot and a shorter form of the
// same value where there is one ("0.505" -> ".505"), else the nearest value
// that fits. Nothing when every text fits.
std::optional<std::string> record_refusal(const LoadTexts& texts);
