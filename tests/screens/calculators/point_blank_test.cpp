#include "screens/calculators/point_blank.h"

#include <gtest/gtest.h>

#include "support/calculator_test.h"
#include "console/colours.h"
#include "console/keys.h"

class PointBlankScreen : public CalculatorTest {
 protected:
  PointBlankScreen() {
    set_load("3000", 0.4);
    current_load.wind_speed_mph = 10;  // along the line of fire: the search adds it back, V = 3000
    current_load.sight_height_in = 1.5;
  }
  // The load's velocity and coefficient, left as they are by standard
  // sea-level air and equal barrels.
  static void set_load(const char* velocity, double bc) {
    current_load.muzzle_velocity = velocity;
    current_load.altitude = "0";
    current_load.temperature_f = 59;
    current_load.pressure_inhg = 29.53;
    current_load.bc_value = bc;
  }
};

TEST_F(PointBlankScreen, ChoiceScreenIgnoresOtherKeys) {
  terminal_.add_keys({'x', key::enter, key::f1, 'y'});
  EXPECT_THROW(point_blank_calculator(), ScriptExhausted);
  const Screen& s = terminal_.shown;
  EXPECT_EQ(s.text(3, 27, 25), "MAXIMUM POINT BLANK RANGE");
  EXPECT_EQ(s.text(8, 16, 45), "Select Either  <<Big Game>>  or  <<Varmints>>");
  EXPECT_EQ(s.cell(8, 33).fg, colour::light_red);
  EXPECT_EQ(s.cell(8, 33).bg, colour::black);
  EXPECT_EQ(s.cell(8, 51).fg, colour::light_red);
  EXPECT_EQ(s.text(17, 7, 66), "This Point-Blank-Range calculator assumes a 5 inch radius critical");
  EXPECT_EQ(s.text(19, 7, 66), "for varmint loads.  These figures are taken  as \"standard\" by many");
  EXPECT_EQ(s.cell(19, 7).fg, colour::red);
  EXPECT_EQ(s.cell(19, 7).bg, colour::light_grey);
}

TEST_F(PointBlankScreen, EscOnTheChoiceLeavesWithoutCalculating) {
  terminal_.add_keys({'q', key::escape});
  point_blank_calculator();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(text(10, 4, 15), std::string(15, ' '));
  EXPECT_EQ(current_load.zero_range, "100");
}

TEST_F(PointBlankScreen, BigGameResultsAndYes) {
  // Keys other than Y, y, N, n are read over on the Yes/No line.
  terminal_.add_keys({'B', 'x', key::escape, key::f1, 'y'});
  point_blank_calculator();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  const Screen& s = terminal_.shown;
  EXPECT_EQ(s.text(7, 30, 20), "Calculations Done...");
  EXPECT_EQ(s.cell(7, 30).fg, colour::yellow);
  EXPECT_EQ(s.text(8, 12, 57), "Use this information when sighting in this BIG GAME load!");
  EXPECT_EQ(s.text(9, 16, 50), std::string(50, ' ')) << "the Calculating box is gone";
  const std::pair<const char*, const char*> rows[] = {
      {"   Zero Rifle at:                                  yards     ", "300"},
      {"   Sight this rifle and load:                      inches high at 100 yds", "3.9"},
      {"   The highest point in the trajecory is:          inches above LOS", "5.0"},
      {"   Range at the Highest Point is:                  yards", "152"},
      {"   Maximum Point Blank Range:                      yards", "352"},
  };
  for (int i = 0; i < 5; ++i) {
    std::string expected = rows[i].first;
    expected.replace(44, 3, rows[i].second);
    EXPECT_EQ(s.text(10 + i, 1, static_cast<int>(expected.size())), expected);
  }
  EXPECT_EQ(s.cell(10, 45).fg, colour::yellow);
  EXPECT_EQ(s.cell(10, 4).fg, colour::white);
  EXPECT_EQ(s.text(24, 5, 45), " Do you wish to use this zero in the program?");
  EXPECT_EQ(s.cell(24, 5).fg, colour::red);
  EXPECT_EQ(s.text(24, 58, 7), "<<Yes>>");
  EXPECT_EQ(s.text(24, 67, 6), "<<No>>");
  EXPECT_EQ(s.cell(24, 60).fg, colour::light_red);
  EXPECT_EQ(s.cell(24, 69).fg, colour::light_red);
  EXPECT_EQ(current_load.zero_range, "300");
  EXPECT_EQ(current_load.zero_range_yd, 300);
  EXPECT_EQ(point_blank_x_high, 152);
}

TEST_F(PointBlankScreen, VarmintResults) {
  terminal_.add_keys({'v', 'n'});
  point_blank_calculator();
  EXPECT_EQ(text(8, 12, 56), "Use this information when sighting in this VARMINT load!");
  EXPECT_EQ(text(10, 45, 3), "232");
  EXPECT_EQ(text(11, 45, 3), "2.3");
  EXPECT_EQ(text(12, 45, 3), "2.5");
  EXPECT_EQ(text(13, 45, 3), "117");
  EXPECT_EQ(text(14, 45, 3), "271");
}

TEST_F(PointBlankScreen, NoKeepsTheZero) {
  for (int answer : {int{'n'}, int{'N'}}) {
    terminal_.add_keys({'b', answer});
    point_blank_calculator();
    EXPECT_EQ(terminal_.keys_left(), 0u);
    EXPECT_EQ(current_load.zero_range, "100");
    EXPECT_EQ(current_load.zero_range_yd, 100);
  }
}

TEST_F(PointBlankScreen, AFlatLoadSaysItGoesBeyondTheSearch) {
  set_load("4500", 1.2);
  current_load.wind_speed_mph = 0;
  terminal_.add_keys({'b', 'Y'});
  point_blank_calculator();
  EXPECT_EQ(row_text(8), "           Search limit reached: point blank range is 449 yards or more!");
  EXPECT_EQ(text(10, 45, 3), "448");
  EXPECT_EQ(text(12, 45, 3), "4.2");
  EXPECT_EQ(text(14, 45, 3), "449");
  EXPECT_EQ(current_load.zero_range, "448");
}

TEST_F(PointBlankScreen, ALoadWithoutATrajectoryIsNotSearched) {
  current_load.bc_value = 0;
  terminal_.add_keys({'b', 'y'});
  point_blank_calculator();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(text(8, 12, 56), "This load has no trajectory to search: check its values!");
  EXPECT_EQ(text(24, 24, 33), "  <<  Hit any key to return  >>  ");
  EXPECT_EQ(text(9, 18, 42), std::string(42, ' ')) << "the Calculating box is gone";
  EXPECT_EQ(row_text(10), "");
  EXPECT_EQ(current_load.zero_range, "100");
}
