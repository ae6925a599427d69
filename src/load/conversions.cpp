#include "load/conversions.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>

namespace {
size_t skip_blanks(std::string_view t, size_t i) {
  while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
  return i;
}
bool is_digit(std::string_view t, size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; }
}  // namespace

long whole_number(std::string_view text) {
  size_t i = skip_blanks(text, 0);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long n = 0;
  for (; is_digit(text, i); ++i) {
    n = n * 10 + (text[i] - '0');
    if (n > INT_MAX) n = INT_MAX;
  }
  return static_cast<long>(negative ? -n : n);
}

double real_number(std::string_view text) {
  size_t i = skip_blanks(text, 0);
  size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (is_digit(text, i)) { ++i; ++digits; }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (is_digit(text, i)) { ++i; ++digits; }
  }
  if (digits == 0) return 0.0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (is_digit(text, j)) {
      while (is_digit(text, j)) ++j;
      i = j;
    }
  }
  std::string number(text.substr(start, i - start));
  return std::strtod(number.c_str(), nullptr);
}
