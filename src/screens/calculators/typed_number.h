// The calculators' check of a typed number.
#pragma once
#include <string_view>

// True when something other than blanks follows the number the text starts
// with ("6,000", "28.5in", "2.6k"; "1." for a whole number): such a text is
// refused as a value out of range is. A text without a number reads as 0 and
// is judged as 0.
bool junk_after_whole(std::string_view text);
bool junk_after_real(std::string_view text);
