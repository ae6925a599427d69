#include "load/format_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

template <typename T>
std::string printf_one(const std::string& directive, T value) {
  int n = std::snprintf(nullptr, 0, directive.c_str(), value);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), directive.c_str(), value);
  out.resize(static_cast<size_t>(n));
  return out;
}

// A value that rounds to zero at the format's precision is written as 0, so
// that no figure reads "-0.00".
std::string printf_real(const std::string& directive, double value) {
  std::string out = printf_one(directive, value);
  if (out.find('-') != std::string::npos && out.find_first_of("123456789") == std::string::npos)
    out = printf_one(directive, 0.0);
  return out;
}

std::string not_computed(bool left, int width) {
  std::string dashes = "---";
  if (width <= 3) return dashes;
  std::string pad(static_cast<size_t>(width - 3), ' ');
  return left ? dashes + pad : pad + dashes;
}

}  // namespace

std::string format_text(std::string_view format, std::initializer_list<FormatArg> args) {
  std::string out;
  auto arg = args.begin();
  size_t i = 0;
  while (i < format.size()) {
    char c = format[i++];
    if (c != '%') {
      out.push_back(c);
      continue;
    }
    if (i < format.size() && format[i] == '%') {
      out.push_back('%');
      ++i;
      continue;
    }
    size_t start = i - 1;
    bool left = false;
    while (i < format.size() && std::string_view("-+ 0#").find(format[i]) != std::string_view::npos) {
      left = left || format[i] == '-';
      ++i;
    }
    int width = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9' && width < 1000)
      width = width * 10 + (format[i++] - '0');
    if (i < format.size() && format[i] == '.') {
      ++i;
      while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
    }
    if (i >= format.size()) {
      out.append(format.substr(start));
      break;
    }
    char conversion = format[i++];
    std::string directive(format.substr(start, i - start - 1));
    if (arg == args.end() || std::string_view("sdf").find(conversion) == std::string_view::npos) {
      out.append(format.substr(start, i - start));
      continue;
    }
    const FormatArg& a = *arg++;
    if (a.kind_ == FormatArg::text) {
      out += printf_one(directive + "s", std::string(a.text_).c_str());
    } else if (a.kind_ == FormatArg::whole) {
      out += conversion == 'f' ? printf_one(directive + "f", static_cast<double>(a.whole_))
                               : printf_one(directive + "lld", a.whole_);
    } else if (!std::isfinite(a.real_)) {
      out += not_computed(left, width);
    } else {
      bool whole_conversion = conversion == 'd' && directive.find('.') == std::string::npos;
      out += printf_real(directive + (whole_conversion ? ".0f" : "f"), a.real_);
    }
  }
  return out;
}

double shown_within(double value, double limit) {
  return std::isfinite(value) && std::fabs(value) < limit ? value : std::numeric_limits<double>::quiet_NaN();
}

std::string general_text(double value, int digits) {
  if (!std::isfinite(value)) return "---";
  return printf_real("%." + std::to_string(digits) + "g", value);
}

std::string fixed_text(double value, int decimals) {
  if (!std::isfinite(value)) return "---";
  return printf_real("%." + std::to_string(decimals) + "f", value);
}
