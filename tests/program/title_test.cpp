#include "program/title.h"

#include <algorithm>

#include "console/colours.h"
#include "support/screen_test.h"

class Title : public ScreenTest {};

TEST_F(Title, BlockLettersFortyColumnsWideAndTheBuildLine) {
  show_title();
  int last_column = 0;
  for (int row = 3; row <= 6; ++row) {
    EXPECT_EQ(text(row, 1, 9), std::string(9, ' ')) << row;
    for (int column = 10; column <= 80; ++column)
      if (cell(row, column).ch != ' ') {
        last_column = std::max(last_column, column);
        EXPECT_EQ(cell(row, column).fg, colour::cyan) << row << "," << column;
      }
  }
  EXPECT_EQ(last_column - 10 + 1, 40);
  EXPECT_EQ(text(7, 10, 32), "32 BIT OS/2 VERSION - Build 0.3f");
  EXPECT_EQ(cell(7, 10).fg, colour::yellow);
  EXPECT_EQ(cell(12, 40).bg, colour::red);
  EXPECT_EQ(con_.screen().attribute().fg, colour::light_grey);
  EXPECT_EQ(con_.screen().attribute().bg, colour::blue);
}

TEST_F(Title, AKeyEndsTheTitleAndIsLeftUnread) {
  // The title's own flush finds nothing; the key comes after it.
  terminal_.add_keys({ScriptedTerminal::pause, 'x'});
  show_title();
  EXPECT_EQ(terminal_.keys_left(), 1u);
  EXPECT_EQ(con_.read_key(), 'x');
}
