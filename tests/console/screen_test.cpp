#include "console/screen.h"

#include <gtest/gtest.h>

TEST(Screen, WrapsAfterColumn80AndScrollsAfterRow25) {
  Screen s;
  s.go_to(79, 1);
  s.write("abc");
  EXPECT_EQ(s.text(1, 79, 2), "ab");
  EXPECT_EQ(s.text(2, 1, 1), "c");

  s.go_to(1, 25);
  s.write("last\nx");
  // The line feed below row 25 scrolled everything up one row.
  EXPECT_EQ(s.text(24, 1, 4), "last");
  EXPECT_EQ(s.text(25, 5, 1), "x");
  EXPECT_EQ(s.text(1, 1, 1), "c");
}

TEST(Screen, FillingTheLastCellScrollsOnlyWhenMoreIsWritten) {
  Screen s;
  s.write_char('t');
  s.go_to(80, 25);
  s.write_char('z');
  EXPECT_EQ(s.text(1, 1, 1), "t");
  EXPECT_EQ(s.text(25, 80, 1), "z");
  s.write_char('y');
  EXPECT_EQ(s.text(24, 80, 1), "z");
  EXPECT_EQ(s.text(25, 1, 1), "y");
}

TEST(Screen, LineFeedKeepsColumnAndCarriageReturnGoesToColumnOne) {
  Screen s;
  s.go_to(10, 5);
  s.write("ab\ncd\rZ");
  EXPECT_EQ(s.text(5, 10, 2), "ab");
  EXPECT_EQ(s.text(6, 12, 2), "cd");
  EXPECT_EQ(s.text(6, 1, 1), "Z");
}

TEST(Screen, ClearUsesTheCurrentAttributeAndHomesTheCursor) {
  Screen s;
  s.set_background(4);
  s.set_text_colour(14);
  s.go_to(40, 12);
  s.clear();
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_column(), 1);
  EXPECT_EQ(s.cell(25, 80).bg, 4);
  EXPECT_EQ(s.cell(25, 80).fg, 14);
  EXPECT_EQ(s.cell(25, 80).ch, ' ');
}

TEST(Screen, GoToOutsideLeavesTheCursor) {
  Screen s;
  s.go_to(5, 6);
  for (auto [c, r] : {std::pair{0, 1}, {81, 1}, {1, 0}, {1, 26}, {-3, -3}}) {
    s.go_to(c, r);
    EXPECT_EQ(s.cursor_column(), 5);
    EXPECT_EQ(s.cursor_row(), 6);
  }
}

TEST(Screen, ColourNumbersAreReduced) {
  struct Case {
    int text, background;
    int fg, bg;
    bool blink;
  };
  for (const Case& c : {Case{142, 15, 14, 7, true}, Case{15, 14, 15, 6, false}, Case{0x7C, 12, 12, 4, false},
                        Case{9, 9, 9, 1, false}, Case{0x8F, 8, 15, 0, true}}) {
    Screen s;
    s.set_text_colour(c.text);
    s.set_background(c.background);
    s.write_char('x');
    EXPECT_EQ(s.cell(1, 1).fg, c.fg) << c.text;
    EXPECT_EQ(s.cell(1, 1).bg, c.bg) << c.background;
    EXPECT_EQ(s.cell(1, 1).blink, c.blink) << c.text;
  }
}
