#include "screens/calculators/recoil.h"

#include <gtest/gtest.h>

#include "calculations/trajectory_model.h"
#include "support/calculator_test.h"
#include "console/colours.h"
#include "console/keys.h"

class RecoilScreen : public CalculatorTest {
 protected:
  void use_velocity(const char* muzzle, const char* barrel, const char* table_barrel) {
    LoadTexts t = example_load();
    t.muzzle_velocity = muzzle;
    t.barrel_length = barrel;
    t.table_barrel_length = table_barrel;
    use_load(t);
  }
  void type(const char* text) {
    terminal_.add_text(text);
    terminal_.add_keys({key::enter});
  }
};

TEST_F(RecoilScreen, TableThenRecoil) {
  use_velocity("2800", "24", "24");
  type("50");
  type("8");
  terminal_.add_keys({'x'});
  recoil_screen();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  const Screen& s = terminal_.shown;
  EXPECT_EQ(s.text(3, 23, 34), "FREE RECOIL AND BULLET PERFORMANCE");
  EXPECT_EQ(s.text(12, 26, 27), "TERMINAL BULLET PERFORMANCE");
  EXPECT_EQ(s.cell(12, 26).fg, colour::cyan);
  EXPECT_EQ(s.text(14, 8, 63), "    RANGE                MOMENTUM           OPTIMUM GAME WEIGHT");
  EXPECT_EQ(s.text(15, 7, 4), "  \xC4\xC4");
  const char* labels[] = {"Muzzle", "100 Yards", "200 Yards", "300 Yards", "400 Yards", "500 Yards"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(s.text(16 + i, 9, static_cast<int>(std::string(labels[i]).size())), labels[i]);
    EXPECT_EQ(s.cell(16 + i, 9).fg, colour::blue);
    EXPECT_EQ(s.cell(16 + i, 9).bg, colour::light_grey);
  }
  EXPECT_EQ(s.text(16, 29, 17), "60.0 pounds/feet ");
  EXPECT_EQ(s.text(16, 54, 11), " 741 pounds");
  EXPECT_EQ(s.text(7, 1, 50), "    Enter Weight of Charge (grains):         50.0 ");
  EXPECT_EQ(s.text(8, 1, 50), "    Enter Weight of Rifle (pounds):          8.00 ");
  EXPECT_EQ(s.cell(7, 46).fg, colour::yellow);
  EXPECT_EQ(s.cell(7, 46).bg, colour::blue);
  EXPECT_EQ(s.text(7, 42, 2), "  ");
  EXPECT_EQ(s.text(8, 42, 2), "  ");
  EXPECT_EQ(s.text(9, 1, 3), " \xC4\xC4");
  EXPECT_EQ(s.text(11, 1, 3), " \xC4\xC4");
  EXPECT_EQ(s.cell(9, 2).fg, colour::yellow);
  EXPECT_EQ(s.text(10, 7, 65), " Free Recoil of this Rifle/load combination is 17.5 foot/pounds. ");
  EXPECT_EQ(s.cell(10, 7).fg, colour::red);
  EXPECT_EQ(s.cell(10, 7).bg, colour::light_grey);
  EXPECT_EQ(s.text(24, 24, 33), "  <<  Hit any key to return  >>  ");
  EXPECT_EQ(escape_flag, 0);
}

TEST_F(RecoilScreen, TheMuzzleRowTakesTheEnteredVelocityForTheGameWeight) {
  // 2600 ft/s quoted for 24 inches, fired from 22: corrected to 2560.
  use_velocity("2600", "22", "24");
  terminal_.add_keys({key::escape});
  recoil_screen();
  EXPECT_EQ(text(16, 29, 16), "54.9 pounds/feet");
  EXPECT_EQ(text(16, 54, 11), " 594 pounds");
  EXPECT_EQ(text(10, 7, 20), std::string(20, ' ')) << "Esc: the table without the recoil line";
  EXPECT_EQ(escape_flag, 0);
}

TEST_F(RecoilScreen, TheChargeFieldIsMarkedAndEditedWhiteOnBlack) {
  terminal_.add_keys({'5'});
  EXPECT_THROW(recoil_screen(), ScriptExhausted);
  const Screen& s = terminal_.shown;
  EXPECT_EQ(s.text(7, 42, 2), "->");
  EXPECT_EQ(colours_of(s.cell(7, 42)), colour::yellow | colour::blink);
  EXPECT_EQ(s.text(7, 46, 6), "50.0  ");
  EXPECT_EQ(colours_of(s.cell(7, 46)), colour::white);
  EXPECT_EQ(s.cell(7, 51).bg, colour::black);
}

TEST_F(RecoilScreen, ZeroIsRefusedAndEscInTheReentryLeaves) {
  terminal_.add_keys({key::enter});
  EXPECT_THROW(recoil_screen(), ScriptExhausted);
  EXPECT_EQ(terminal_.shown.text(7, 55, 5), "ERROR");
  EXPECT_EQ(colours_of(terminal_.shown.cell(7, 55)), colour::yellow | colour::blink);
  EXPECT_EQ(terminal_.shown.cell(7, 55).bg, colour::blue);

  terminal_.add_keys({key::enter, key::escape});
  recoil_screen();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(text(10, 7, 20), std::string(20, ' '));
  EXPECT_EQ(escape_flag, 0);
}

TEST_F(RecoilScreen, ARifleWeightTypedAfterTheErrorIsReadAsDecimal) {
  use_velocity("2800", "24", "24");
  type("50");
  type("0   ");
  type("8.5 ");
  terminal_.add_keys({'x'});
  recoil_screen();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(text(8, 55, 5), "     ");
  EXPECT_EQ(text(10, 7, 65), " Free Recoil of this Rifle/load combination is 16.5 foot/pounds. ");
}

TEST_F(RecoilScreen, AbsurdValuesShowNoGarbage) {
  // A rifle of 1e-99 pounds and a load without a drag constant.
  LoadTexts t = example_load();
  t.ballistic_coefficient = "0";
  use_load(t);
  type("50");
  type("1e-99");
  terminal_.add_keys({'x'});
  recoil_screen();
  EXPECT_EQ(text(10, 7, 64), " Free Recoil of this Rifle/load combination is --- foot/pounds. ");
  EXPECT_EQ(text(16, 29, 16), "60.4 pounds/feet") << "the muzzle needs no drag";
  EXPECT_EQ(text(17, 29, 15), "--- pounds/feet");
  EXPECT_EQ(text(17, 54, 10), " --- pound");
  EXPECT_EQ(row_text(12).size(), 52u);
}

TEST_F(RecoilScreen, WeightsWithJunkAfterThemAreRefusedLikeZero) {
  use_velocity("2800", "24", "24");
  type("50gr");
  EXPECT_THROW(recoil_screen(), ScriptExhausted);
  EXPECT_EQ(terminal_.shown.text(7, 55, 5), "ERROR");

  type("50gr");
  type("50.0 ");
  type("8lb");
  type("8   ");
  terminal_.add_keys({'x'});
  recoil_screen();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(text(7, 55, 5), "     ");
  EXPECT_EQ(text(8, 55, 5), "     ");
  EXPECT_EQ(text(10, 7, 65), " Free Recoil of this Rifle/load combination is 17.5 foot/pounds. ");
}

// Recoil and the bullet's performance keep the closed form whatever the
// model in force.
TEST_F(RecoilScreen, IsTheClosedFormsUnderADragTable) {
  use_velocity("2800", "22", "24");
  type("50");
  type("8");
  terminal_.add_keys({'x'});
  recoil_screen();
  const Screen closed_form = terminal_.shown;
  model_in_force.drag = DragFunction::g7;
  model_in_force.extras.humidity = 80;
  type("50");
  type("8");
  terminal_.add_keys({'x'});
  recoil_screen();
  model_in_force = {};
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(terminal_.shown.text(row, 1, 80), closed_form.text(row, 1, 80)) << row;
}
