// Numbers as text for the program's screens, files and printouts.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

// printf-style text: only %s, %d and %f conversions (with flags, width and
// precision) are known. A real number that is not finite (a value that could
// not be computed) shows as "---" in its field; any width is safe. No real
// number is ever written as a negative zero ("-0.00" is "0.00").

class FormatArg {
 public:
  FormatArg(double v) : kind_(real), real_(v) {}
  FormatArg(int v) : kind_(whole), whole_(v) {}
  FormatArg(long v) : kind_(whole), whole_(v) {}
  FormatArg(long long v) : kind_(whole), whole_(v) {}
  FormatArg(const std::string& v) : kind_(text), text_(v) {}
  FormatArg(const char* v) : kind_(text), text_(v) {}

 private:
  friend std::string format_text(std::string_view, std::initializer_list<FormatArg>);
  enum Kind { real, whole, text };
  Kind kind_;
  double real_ = 0;
  long long whole_ = 0;
  std::string_view text_;
};

std::string format_text(std::string_view format, std::initializer_list<FormatArg> args);

// The value, or NaN (which format_text shows as "---") when it is not finite
// or too large for its place on the screen.
double shown_within(double value, double limit);

// The general floating-point form with the given significant digits ("%.3g");
// "---" when the value is not finite.
std::string general_text(double value, int digits);
// The fixed form with the given decimals ("%.2f"); "---" when the value is
// not finite.
std::string fixed_text(double value, int decimals);
