#include <gtest/gtest.h>

#include <string>

#include "platform/curses_terminal.h"

namespace {

struct Case {
  const char* what;
  std::string marks;  // per row from row 1: '.' blank, 'x' text, 'b' blanks on two backgrounds
  int left_out;
};

Screen screen_of(const std::string& marks) {
  Screen s;
  s.set_background(1);
  s.clear();
  for (int r = 1; r <= Screen::rows; ++r) {
    const char m = marks[static_cast<size_t>(r - 1)];
    if (m == 'x') {
      s.go_to(40, r);
      s.write("x");
    } else if (m == 'b') {
      s.set_background(7);
      s.go_to(30, r);
      s.write("   ");
      s.set_background(1);
    }
  }
  return s;
}

}  // namespace

TEST(RowLeftOut, FirstRowWhenBlankElseTheLowestBlankRowElseTheFirst) {
  const std::string all_text(25, 'x');
  const Case cases[] = {
      {"all blank", std::string(25, '.'), 1},
      {"row 1 blank, others not", "." + std::string(24, 'x'), 1},
      {"row 1 written", "x" + std::string(20, '.') + "xxxx", 21},
      {"only row 25 blank", std::string(24, 'x') + ".", 25},
      {"only the middle blank", std::string(12, 'x') + "." + std::string(12, 'x'), 13},
      {"no blank row", all_text, 1},
      {"blanks on two backgrounds are not blank", "b" + std::string(22, 'x') + "b.", 25},
      {"nothing blank but two-colour blanks", "b" + std::string(23, 'x') + "b", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(row_left_out(screen_of(c.marks)), c.left_out) << c.what;
}

TEST(RowLeftOut, BlanksOfAnyColourOnOneBackgroundAndEmptyCellsCountAsBlank) {
  Screen s;
  s.set_background(4);
  s.clear();
  for (int r = 1; r <= Screen::rows; ++r) {
    s.go_to(1, r);
    s.write("x");
  }
  // Row 1: only spaces in another text colour with blink, and a NUL cell.
  s.go_to(1, 1);
  s.set_text_colour(14 | 0x80);
  s.write(std::string(1, '\0') + "  ");
  EXPECT_EQ(row_left_out(s), 1);
}
