// printf-style text for the program's screen, file and printer formats.
// Only %s, %d and %f conversions (with flags, width and precision) are
// known. A real number that is not finite (a value that could not be
// computed) shows as "---" in its field; any width is safe.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

class FormatArg {
 public:
  FormatArg(double v) : kind_(real), real_(v) {}
  FormatArg(int v) : kind_(whole), whole_(v) {}
  FormatArg(long v) : kind_(whole), whole_(v) {}
  FormatArg(const std::string& v) : kind_(text), text_(v) {}
  FormatArg(const char* v) : kind_(text), text_(v) {}

 private:
  friend std::string format_text(std::string_view, std::initializer_list<FormatArg>);
  enum Kind { real, whole, text };
  Kind kind_;
  double real_ = 0;
  long whole_ = 0;
  std::string_view text_;
};

std::string format_text(std::string_view format, std::initializer_list<FormatArg> args);
