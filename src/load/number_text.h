// Numbers on the calculators' screens and printouts.
#pragma once
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

// The value, or NaN (which format_text shows as "---") when it is not finite
// or too large for its place on the screen.
inline double shown_within(double value, double limit) {
  return std::isfinite(value) && std::fabs(value) < limit ? value : std::numeric_limits<double>::quiet_NaN();
}

// The general floating-point form with the given significant digits ("%.3g");
// "---" when the value is not finite.
inline std::string general_text(double value, int digits) {
  if (!std::isfinite(value)) return "---";
  char text[32];
  std::snprintf(text, sizeof text, "%.*g", digits, value);
  return text;
}
