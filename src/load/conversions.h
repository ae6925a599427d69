// Text to number, as every field of a load is held as text.
#pragma once
#include <string_view>

// Leading white space, an optional sign, the longest run of digits; the first
// other character ends it; no digits gives 0. Clamped to the int range.
long whole_number(std::string_view text);
// Leading white space, an optional sign, digits with an optional decimal point
// and an optional exponent; no number gives 0.
double real_number(std::string_view text);
