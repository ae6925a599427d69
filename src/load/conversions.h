// Text to number, as every field of a load is held as text.
#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

// Leading white space, an optional sign, the longest run of digits; the first
// other character ends it; no digits gives 0. Clamped to the int range.
long whole_number(std::string_view text);
// Leading white space, an optional sign, digits with an optional decimal point
// and an optional exponent; no number gives 0.
double real_number(std::string_view text);

// Where the number that whole_number or real_number reads ends in the text;
// nothing when the text has no digits for it to read.
std::optional<size_t> whole_number_end(std::string_view text);
std::optional<size_t> real_number_end(std::string_view text);
