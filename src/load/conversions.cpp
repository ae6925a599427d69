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
bool is_sign(std::string_view t, size_t i) { return i < t.size() && (t[i] == '+' || t[i] == '-'); }

size_t skip_digits(std::string_view t, size_t i) {
  while (is_digit(t, i)) ++i;
  return i;
}
}  // namespace

std::optional<size_t> whole_number_end(std::string_view text) {
  size_t i = skip_blanks(text, 0);
  if (is_sign(text, i)) ++i;
  if (!is_digit(text, i)) return std::nullopt;
  return skip_digits(text, i);
}

std::optional<size_t> real_number_end(std::string_view text) {
  size_t i = skip_blanks(text, 0);
  if (is_sign(text, i)) ++i;
  size_t start = i;
  i = skip_digits(text, i);
  bool digits = i > start;
  if (i < text.size() && text[i] == '.') {
    size_t fraction = i + 1;
    i = skip_digits(text, fraction);
    digits = digits || i > fraction;
  }
  if (!digits) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (is_sign(text, j)) ++j;
    // An "e" without digits is not part of the number.
    if (is_digit(text, j)) i = skip_digits(text, j);
  }
  return i;
}

long whole_number(std::string_view text) {
  size_t i = skip_blanks(text, 0);
  bool negative = false;
  if (is_sign(text, i)) negative = text[i++] == '-';
  long long n = 0;
  for (; is_digit(text, i); ++i) {
    n = n * 10 + (text[i] - '0');
    if (n > INT_MAX) n = INT_MAX;
  }
  return static_cast<long>(negative ? -n : n);
}

double real_number(std::string_view text) {
  auto end = real_number_end(text);
  if (!end) return 0.0;
  size_t start = skip_blanks(text, 0);
  std::string number(text.substr(start, *end - start));
  return std::strtod(number.c_str(), nullptr);
}
