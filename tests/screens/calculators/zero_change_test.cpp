#include "screens/calculators/zero_change.h"

#include <gtest/gtest.h>

#include "load/trajectory.h"
#include "support/calculator_test.h"
#include "console/colours.h"
#include "console/keys.h"

class ZeroScreen : public CalculatorTest {
 protected:
  void type(const char* text) {
    terminal_.add_text(text);
    terminal_.add_keys({key::enter});
  }
};

TEST_F(ZeroScreen, EnterTwiceNeedsNoChange) {
  terminal_.add_keys({key::enter, key::enter, 'x'});
  zero_change_calculator();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  const Screen& s = terminal_.shown;
  EXPECT_EQ(s.text(3, 27, 24), "CALCULATE CHANGE IN ZERO");
  EXPECT_EQ(s.cell(3, 27).fg, colour::red);
  EXPECT_EQ(s.text(7, 1, 47), "    Rifle currently zeroed at:    100     yards");
  EXPECT_EQ(s.cell(7, 35).fg, colour::yellow);
  EXPECT_EQ(s.text(8, 1, 47), "    Enter new zero range:         100     yards");
  EXPECT_EQ(s.text(9, 1, 35), "    Enter scope clicks per inch:  4");
  EXPECT_EQ(s.cell(9, 35).fg, colour::yellow) << "confirmed values in yellow";
  EXPECT_EQ(s.cell(9, 35).bg, colour::blue);
  EXPECT_EQ(s.text(8, 50, 3), "   ") << "markers gone";
  EXPECT_EQ(s.text(17, 8, 65), "This screen will assist you to change the zero of your rifle/load");
  EXPECT_EQ(s.cell(22, 8).ch, 0xDB);
  EXPECT_EQ(s.cell(22, 77).ch, 0xDB);
  EXPECT_EQ(s.text(10, 2, 3), "\xC4\xC4\xC4");
  EXPECT_EQ(s.text(11, 20, 39), " No change in scope settings required! ");
  EXPECT_EQ(s.cell(11, 20).fg, colour::red);
  EXPECT_EQ(s.cell(11, 20).bg, colour::light_grey);
  EXPECT_EQ(s.text(24, 24, 33), "  <<  Hit any key to return  >>  ");
  EXPECT_EQ(escape_flag, 0);
}

TEST_F(ZeroScreen, FartherIsUpAndNearerIsDown) {
  type("200");
  type("");
  terminal_.add_keys({'x'});
  zero_change_calculator();
  EXPECT_EQ(text(11, 9, 61), " For this change of 1.76 MOA, adjust your scope  7 clicks up ");

  // Zeroed at 200, back to 100 with 2 clicks per inch.
  LoadTexts t = example_load();
  t.zero_range = "200";
  use_load(t);
  type("100");
  type("2");
  terminal_.add_keys({'x'});
  zero_change_calculator();
  EXPECT_EQ(text(11, 9, 64), " For this change of -1.76 MOA, adjust your scope  4 clicks down ");
}

TEST_F(ZeroScreen, TheFieldsAreEditedWithTheirMarkers) {
  terminal_.add_keys({'2'});
  EXPECT_THROW(zero_change_calculator(), ScriptExhausted);
  const Screen& s = terminal_.shown;
  EXPECT_EQ(s.text(8, 50, 2), "<-");
  EXPECT_EQ(colours_of(s.cell(8, 50)), colour::yellow);
  EXPECT_EQ(s.text(8, 35, 6), "200   ");
  EXPECT_EQ(colours_of(s.cell(8, 35)), colour::yellow);
  EXPECT_EQ(s.cell(8, 35).bg, colour::black);
  EXPECT_EQ(s.cell(8, 40).bg, colour::black);
}

TEST_F(ZeroScreen, RefusedValuesAreMarkedVisiblyAndEditedVisibly) {
  type("0  ");
  terminal_.add_keys({'1'});
  EXPECT_THROW(zero_change_calculator(), ScriptExhausted);
  const Screen& s = terminal_.shown;
  EXPECT_EQ(s.text(8, 50, 7), "<-ERROR");
  EXPECT_EQ(colours_of(s.cell(8, 52)), colour::yellow | colour::blink);
  EXPECT_EQ(s.cell(8, 52).bg, colour::blue);
  EXPECT_EQ(s.text(8, 35, 1), "1");
  EXPECT_EQ(colours_of(s.cell(8, 35)), colour::white);
  EXPECT_EQ(s.cell(8, 35).bg, colour::black);

  // Clicks 0 and a letter are refused, the digit typed again shows.
  type("150");
  type("0");
  type("a");
  terminal_.add_keys({'9'});
  EXPECT_THROW(zero_change_calculator(), ScriptExhausted);
  const Screen& c = terminal_.shown;
  EXPECT_EQ(c.text(8, 50, 7), "       ");
  EXPECT_EQ(c.cell(8, 56).bg, colour::blue) << "no black patch after the mark";
  EXPECT_EQ(c.text(9, 50, 7), "<-ERROR");
  EXPECT_EQ(colours_of(c.cell(9, 50)), colour::yellow | colour::blink);
  EXPECT_EQ(c.text(9, 35, 1), "9");
  EXPECT_EQ(colours_of(c.cell(9, 35)), colour::white);
  EXPECT_EQ(c.cell(9, 35).bg, colour::black);
}

TEST_F(ZeroScreen, AcceptedClicksAreOneToNine) {
  for (const char* clicks : {"1", "9"}) {
    type("200");
    type(clicks);
    terminal_.add_keys({'x'});
    zero_change_calculator();
    EXPECT_EQ(terminal_.keys_left(), 0u) << clicks;
    EXPECT_EQ(text(11, 9, 20), " For this change of ") << clicks;
  }
}

TEST_F(ZeroScreen, EscRules) {
  // Esc on the first edit of either field: no result.
  terminal_.add_keys({'2', key::escape});
  zero_change_calculator();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(text(11, 9, 30), std::string(30, ' '));
  EXPECT_EQ(escape_flag, 0);

  type("200");
  terminal_.add_keys({key::escape});
  zero_change_calculator();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(text(11, 9, 30), std::string(30, ' '));

  // Esc while a refused zero is edited again: it must still be made valid,
  // and the screen ends after the clicks, without a result.
  type("0  ");
  terminal_.add_keys({key::escape});
  type("150");
  type("5");
  zero_change_calculator();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(text(11, 9, 30), std::string(30, ' '));
  EXPECT_EQ(text(24, 24, 10), std::string(10, ' '));
  EXPECT_EQ(escape_flag, 0);
  EXPECT_EQ(current_load.zero_range, "100") << "nothing in the load changes";
}

TEST_F(ZeroScreen, ALoadWithoutATrajectoryGivesNoFigures) {
  LoadTexts t = example_load();
  t.ballistic_coefficient = "0";
  use_load(t);
  type("200");
  type("");
  terminal_.add_keys({'x'});
  zero_change_calculator();
  EXPECT_EQ(text(11, 9, 67), " No usable result: check the load's values and the new zero range. ");
  EXPECT_EQ(row_text(12), "");
}

TEST_F(ZeroScreen, ARangeWithJunkAfterItIsRefusedLikeZero) {
  type("20x");
  EXPECT_THROW(zero_change_calculator(), ScriptExhausted);
  EXPECT_EQ(terminal_.shown.text(8, 50, 7), "<-ERROR");

  type("20x");
  type("200");
  type("4");
  terminal_.add_keys({'x'});
  zero_change_calculator();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(text(8, 35, 3), "200");
  EXPECT_EQ(text(11, 9, 61), " For this change of 1.76 MOA, adjust your scope  7 clicks up ");
}
