/*
 * Formats in two passes over the same arguments, one to measure and one to write, so the text has
 * no fixed length limit.
 */
#include "load/formatted.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

std::string formatted(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // A va_list cannot be reused after vsnprintf, so measuring takes a copy.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out;
  if (n > 0) {
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    out.assign(buf.data(), static_cast<size_t>(n));
  }
  va_end(args);
  return out;
}
