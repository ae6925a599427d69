#include "screens/ballistics_table.h"

#include <gtest/gtest.h>

#include "support/fixture_loads.h"
#include "load/trajectory.h"
#include "console/colours.h"
#include "support/screen_test.h"

namespace {

class TableScreen : public ScreenTest {
 protected:
  ~TableScreen() override { current_load = {}; }
  // The colour of a whole row's numbers: every non-blank cell from column 5.
  int row_colour(int row) {
    int found = -1;
    for (int c = 5; c <= 80; ++c) {
      if (cell(row, c).ch == ' ') continue;
      if (found >= 0 && cell(row, c).fg != found) return -2;
      found = cell(row, c).fg;
      EXPECT_EQ(cell(row, c).bg, colour::blue);
    }
    return found;
  }
};

}  // namespace

TEST_F(TableScreen, ElevenRowsWithTheirFormatsAndColours) {
  make_current(example_load());
  draw_table_rows(8);
  struct Row {
    const char* text;
    int colour;
  } rows[] = {
      {"       0      2820       2648       0.000        0.00    -1.50      0.00", colour::cyan},
      {"      25      2762       2540       0.027       -0.14    -0.69      0.00", colour::cyan},
      {"      50      2704       2435       0.054       -0.56    -0.16      0.00", colour::cyan},
      {"      75      2648       2335       0.082       -1.28     0.08      0.00", colour::white},
      // The zero range: a path within 0.001 of zero is shown as 0, white.
      {"     100      2593       2239       0.111       -2.31     0.00      0.00", colour::white},
      {"     125      2539       2147       0.140       -3.66    -0.40      0.00", colour::cyan},
      {"     150      2487       2059       0.170       -5.35    -1.14      0.00", colour::cyan},
      {"     175      2435       1975       0.201       -7.39    -2.22      0.00", colour::cyan},
      {"     200      2385       1894       0.232       -9.80    -3.68      0.00", colour::cyan},
      {"     225      2335       1816       0.263      -12.59    -5.51      0.00", colour::cyan},
      {"     250      2287       1741       0.296      -15.77    -7.74      0.00", colour::cyan},
  };
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(row_text(8 + i), rows[i].text);
    EXPECT_EQ(row_colour(8 + i), rows[i].colour);
  }
  EXPECT_EQ(row_text(19), "");
}

TEST_F(TableScreen, WindAltitudeAndSlopeReachTheRows) {
  make_current(mountain_load());
  draw_table_rows(8);
  EXPECT_EQ(row_text(8), "       0      3000       2597       0.000        0.00    -1.60      0.00");
  EXPECT_EQ(row_text(12), "     200      2656       2035       0.213       -8.39     0.23      1.58");
  EXPECT_EQ(row_text(18), "     500      2212       1412       0.585      -59.73   -34.47     10.52");
  EXPECT_EQ(row_colour(12), colour::white);
  EXPECT_EQ(row_colour(13), colour::cyan);
}

TEST_F(TableScreen, StepsSetTheRanges) {
  struct Case {
    const char* step;
    const char* last_range;  // columns 5 to 8 of the last row drawn
    int rows;
  } cases[] = {{"10", " 100", 11}, {"100", "1000", 11}, {"1", "  10", 11}, {"101", "1010", 11},
               // Only a file can hold these: the muzzle row alone, and no endless loop.
               {"0", "   0", 1}, {"-5", "   0", 1}, {"abc", "   0", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    con_.clear();
    LoadTexts t = example_load();
    t.step_distance = c.step;
    make_current(t);
    draw_table_rows(8);
    EXPECT_EQ(text(7 + c.rows, 5, 4), c.last_range);
    EXPECT_EQ(row_text(8 + c.rows), "");
  }
}

TEST_F(TableScreen, ValuesThatCannotBeComputedShowDashes) {
  // A ballistic coefficient of 0: only the ranges are known.
  LoadTexts t = example_load();
  t.ballistic_coefficient = "0";
  make_current(t);
  draw_table_rows(8);
  // Each "---" ends where its number would: columns 18, 29, 40, 53, 62 and 72.
  EXPECT_EQ(row_text(9), "      25       ---        ---        ---          ---      ---       ---");
  EXPECT_EQ(row_colour(9), colour::white);

  // A zero range of 0: everything but the path.
  con_.clear();
  t = example_load();
  t.zero_range = "0";
  make_current(t);
  draw_table_rows(8);
  EXPECT_EQ(row_text(9), "      25      2762       2540       0.027       -0.14      ---      0.00");
  EXPECT_EQ(row_colour(9), colour::white);

  // A muzzle velocity of 0.
  con_.clear();
  t = example_load();
  t.muzzle_velocity = "0";
  t.barrel_length = "24";
  make_current(t);
  draw_table_rows(8);
  EXPECT_EQ(row_text(9), "      25         0          0        ---          ---      ---       ---");
}

TEST_F(TableScreen, AHugeNumberStaysInItsRow) {
  // A negative coefficient from a file makes the bullet speed up without bound.
  LoadTexts t = example_load();
  t.ballistic_coefficient = "-.01";
  t.step_distance = "999";
  make_current(t);
  draw_table_rows(8);
  EXPECT_EQ(row_text(19), "");
  EXPECT_EQ(text(18, 5, 4), "9990");
}
