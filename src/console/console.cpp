#include "console/console.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "console/keys.h"

namespace {
Console* the_console = nullptr;
}

Console& console() { return *the_console; }
void set_console(Console* c) { the_console = c; }

std::string Console::read_line(int max_length) {
  std::string line;
  for (;;) {
    int k = read_key();
    if (k == key::enter) break;
    if (k == key::backspace) {
      if (!line.empty()) {
        line.pop_back();
        int col = screen_.cursor_column() - 1;
        int row = screen_.cursor_row();
        if (col < 1) { col = Screen::cols; --row; }
        screen_.go_to(col, row);
        screen_.write_char(' ');
        screen_.go_to(col, row);
      }
      continue;
    }
    if (key::is_extended(k) || k < 32 || static_cast<int>(line.size()) >= max_length) continue;
    line.push_back(static_cast<char>(k));
    screen_.write_char(static_cast<uint8_t>(k));
  }
  return line;
}

long Console::read_number(int max_length) {
  std::string line = read_line(max_length);
  long n = std::strtol(line.c_str(), nullptr, 10);
  return std::clamp(n, -long{INT_MAX}, long{INT_MAX});
}
