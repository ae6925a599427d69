// A load as text: "name = value" lines with the --set names, a unit after
// any number, "#" comments. The command line reads one as --load and
// writes one for --print-load; values are judged as --set judges them.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "load/field_rules.h"
#include "load/load_record.h"

// Sets one field from a value as the command line gives it (a number with an
// optional unit, or the cartridge name); why it is refused otherwise. A
// number is kept as typed when that is its value, else as the value.
std::optional<std::string> set_field(LoadTexts& texts, const FieldRule& rule, std::string_view value, bool metric);
// "barrel_length, table_barrel_length, ..., zero_range".
std::string field_names();

// True when the bytes read as a text load rather than a record: not the
// record's 94 bytes (no text load is that short), no NUL byte (a record's
// texts end in them), and a "name = value".
bool is_text_load(std::string_view bytes);
// The load of a text, or the message of the first line refused ("line 3:
// temperature = 999: out of range; ...") or of the fields it lacks, every
// one named. With metric, plain numbers are in the fields' metric units.
std::variant<LoadTexts, std::string> parse_text_load(std::string_view text, bool metric);
// The texts as a text load: each number as its text reads where that is a
// plain number, with its unit, so that it reads back the same either units.
std::string load_text(const LoadTexts& texts);

// Why the texts cannot be written as a record: the first field whose text
// is longer than its slot takes, naming the slot and a shorter form of the
// same value where there is one ("0.505" -> ".505"), else the nearest value
// that fits. Nothing when every text fits.
std::optional<std::string> record_refusal(const LoadTexts& texts);
