#include "screens/calculators/bc_calculator.h"

#include <gtest/gtest.h>

#include "calculations/bc_estimate.h"
#include "calculations/trajectory_model.h"
#include "calculations/truing.h"
#include "load/format_text.h"
#include "support/calculator_test.h"
#include "console/colours.h"
#include "console/keys.h"
#include "program/main_menu.h"
#include "platform/program_exit.h"
#include "support/temp_dir.h"

class BcScreen : public CalculatorTest {};

TEST_F(BcScreen, ScreenResultAndYes) {
  terminal_.add_keys({key::enter, 'y'});
  bc_calculator();
  const Screen& s = terminal_.shown;  // at the Yes/No key
  EXPECT_EQ(s.text(3, 24, 32), "BALLISTIC COEFFICIENT CALCULATOR");
  EXPECT_EQ(s.text(7, 1, 19), "    Cartridge Name:");
  EXPECT_EQ(s.text(7, 36, 27), ".308 Win. Spitzer Boat Tail");
  EXPECT_EQ(s.text(8, 1, 46), "    Bullet Weight:                 150  grains");
  EXPECT_EQ(s.text(9, 5, 18), "Enter bullet type:");
  EXPECT_EQ(s.text(9, 36, 2), "1 ");
  EXPECT_EQ(s.text(13, 28, 21), "Bullet Type Selection");
  EXPECT_EQ(s.cell(13, 28).fg, colour::light_red);
  EXPECT_EQ(s.text(19, 13, 53), " <5> Hollow-point          <11> Hollow Point (Pistol)");
  EXPECT_EQ(s.cell(19, 14).fg, colour::blue);
  EXPECT_EQ(s.cell(19, 14).bg, colour::light_grey);
  EXPECT_EQ(s.text(11, 13, 56), " Program calculates 0.418 as the ballistic coefficient. ");
  EXPECT_EQ(s.cell(11, 13).fg, colour::red);
  EXPECT_EQ(s.cell(11, 13).bg, colour::light_grey);
  EXPECT_EQ(s.text(9, 30, 2), "  ") << "the marker goes once the type is accepted";
  EXPECT_EQ(s.text(24, 3, 49), "Use the calculated ballistic coef in the program!");
  EXPECT_EQ(s.text(24, 54, 7), "<<Yes>>");
  EXPECT_EQ(s.text(24, 63, 6), "<<No>>");
  EXPECT_EQ(s.cell(24, 56).fg, colour::light_red);
  EXPECT_EQ(s.cell(24, 65).fg, colour::light_red);
  EXPECT_EQ(current_load.ballistic_coefficient, ".418");
  EXPECT_NEAR(current_load.bc_value, 0.41831, 1e-5);
  EXPECT_EQ(escape_flag, 0);
}

TEST_F(BcScreen, TheTypeIsEditedWhiteOnBlackWithABlinkingMarker) {
  terminal_.add_keys({'4'});
  EXPECT_THROW(bc_calculator(), ScriptExhausted);
  const Screen& s = terminal_.shown;
  EXPECT_EQ(s.text(9, 30, 2), "->");
  EXPECT_EQ(colours_of(s.cell(9, 30)), colour::yellow | colour::blink);
  EXPECT_EQ(s.text(9, 36, 2), "4 ");
  EXPECT_EQ(colours_of(s.cell(9, 36)), colour::white);
  EXPECT_EQ(s.cell(9, 36).bg, colour::black);
  EXPECT_EQ(s.cell(9, 37).bg, colour::black);
}

TEST_F(BcScreen, OnlyYChangesTheLoad) {
  for (int answer : {int{'n'}, int{'N'}, int{'x'}, key::enter, key::escape, key::f1, key::up}) {
    use_load(example_load());
    terminal_.add_keys({key::enter, answer});
    bc_calculator();
    EXPECT_EQ(current_load.ballistic_coefficient, ".409") << answer;
    EXPECT_DOUBLE_EQ(current_load.bc_value, 0.409) << answer;
    EXPECT_EQ(terminal_.keys_left(), 0u) << "one key, not asked again";
  }
  terminal_.add_keys({key::enter, 'Y'});
  bc_calculator();
  EXPECT_EQ(current_load.ballistic_coefficient, ".418");
}

TEST_F(BcScreen, EscOnTheTypeLeavesWithoutChange) {
  terminal_.add_keys({'5', key::escape});
  bc_calculator();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(current_load.ballistic_coefficient, ".409");
  EXPECT_EQ(escape_flag, 0);
  EXPECT_EQ(text(11, 13, 20), std::string(20, ' ')) << "no result";
}

TEST_F(BcScreen, RefusedTypesAreMarkedUntilValidEvenThroughEsc) {
  terminal_.add_keys({'0', key::enter});
  EXPECT_THROW(bc_calculator(), ScriptExhausted);
  EXPECT_EQ(terminal_.shown.text(9, 45, 5), "ERROR");
  EXPECT_EQ(colours_of(terminal_.shown.cell(9, 45)), colour::yellow | colour::blink);
  EXPECT_EQ(terminal_.shown.cell(9, 45).bg, colour::blue);
  EXPECT_EQ(terminal_.shown.cell(9, 36).bg, colour::black) << "edited again in white on black";

  // 0, then 12, then Esc (kept, still refused), then -1: calculated as type 1.
  terminal_.add_keys({'0', key::enter, '1', '2', key::enter, key::escape, 'x', key::enter, '-', '1', key::enter, 'y'});
  bc_calculator();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(text(9, 45, 5), "     ");
  EXPECT_EQ(text(11, 13, 56), " Program calculates 0.418 as the ballistic coefficient. ");
  EXPECT_EQ(current_load.ballistic_coefficient, ".418");
  EXPECT_EQ(escape_flag, 0);
}

TEST_F(BcScreen, AnOtherTypeUsesItsFactor) {
  // Nosler Partition, .308 inside its band: 0.575.
  terminal_.add_keys({'2', key::enter, 'y'});
  bc_calculator();
  EXPECT_EQ(text(11, 13, 56), " Program calculates 0.393 as the ballistic coefficient. ");
  EXPECT_EQ(current_load.ballistic_coefficient, ".393");
}

TEST_F(BcScreen, NoUsableCoefficientIsNotOffered) {
  struct Case {
    const char* weight;
    const char* diameter;
    const char* shown;
  };
  for (Case c : {Case{"150", "0", " ---"}, Case{"0", "0", " ---"}, Case{"0", ".308", "0.000"},
                 Case{"-50", ".308", "-0.139"}}) {
    LoadTexts t = example_load();
    t.bullet_weight = c.weight;
    t.bullet_diameter = c.diameter;
    use_load(t);
    terminal_.add_keys({key::enter, 'y'});
    bc_calculator();
    EXPECT_EQ(text(11, 13, 19), " Program calculates") << c.weight << " " << c.diameter;
    EXPECT_EQ(text(11, 33, static_cast<int>(std::string(c.shown).size())), c.shown) << c.weight << " " << c.diameter;
    EXPECT_EQ(text(24, 3, 59), "No usable coefficient from this bullet weight and diameter.");
    EXPECT_EQ(current_load.ballistic_coefficient, ".409");
    EXPECT_DOUBLE_EQ(current_load.bc_value, 0.409);
  }
}

TEST_F(BcScreen, TheMenuCorrectsTheTakenCoefficientForTheAir) {
  TempDir dir;
  LoadTexts t = example_load();
  t.altitude = "5500";  // standard air there: 39.4 F, 25.06 inHg, factor 1.19
  t.temperature = "39.4";
  t.pressure = "25.06";
  use_load(t);
  EXPECT_NEAR(model_bc(current_load), 0.409 * 1.19, 1e-9);
  constexpr int no_key = ScriptedTerminal::pause;  // ends the menu's flush of typed-ahead keys
  terminal_.add_keys({no_key, 'C', key::enter, 'y', no_key, 'q'});
  EXPECT_THROW(main_menu(), ProgramExit);
  EXPECT_EQ(current_load.ballistic_coefficient, ".418");
  EXPECT_NEAR(model_bc(current_load), current_load.bc_value * 1.19, 1e-9);
}

TEST_F(BcScreen, ATypeWithJunkAfterItIsRefusedLikeAnOutOfRangeType) {
  terminal_.add_keys({'1', 'x', key::enter});
  EXPECT_THROW(bc_calculator(), ScriptExhausted);
  EXPECT_EQ(terminal_.shown.text(9, 45, 5), "ERROR");
  EXPECT_EQ(colours_of(terminal_.shown.cell(9, 45)), colour::yellow | colour::blink);

  terminal_.add_keys({'1', 'x', key::enter, '1', ' ', key::enter, 'y'});
  bc_calculator();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(text(9, 45, 5), "     ");
  EXPECT_EQ(current_load.ballistic_coefficient, ".418");
}

// Under a drag table other than G1 the estimate, a G1 coefficient, is carried
// over to the table in force, and that is what the load takes.
TEST_F(BcScreen, UnderG7TheEstimateIsCarriedOverToTheG7Table) {
  model_in_force.drag = DragFunction::g7;
  terminal_.add_keys({key::enter, 'y'});
  bc_calculator();
  model_in_force = {};
  const Screen& s = terminal_.shown;
  const TrajectoryModel g7_model{DragFunction::g7, {}};
  const double g7 = std::get<double>(carried_over_bc(shot_of(current_load), g7_model, estimated_bc(1, 150, 0.308)));
  EXPECT_EQ(s.text(10, 10, 59), " Program calculates 0.418 as the G1 ballistic coefficient. ");
  EXPECT_EQ(s.text(11, 12, 56), format_text(" Flying alike to 1000 yd, the G7 drag table's is %4.3f. ", {g7}));
  EXPECT_EQ(s.cell(11, 12).fg, colour::red);
  EXPECT_EQ(s.text(24, 3, 46), "Use the G7 ballistic coef " + bc_text(g7) + " in the program!");
  EXPECT_EQ(current_load.ballistic_coefficient, bc_text(g7));
  EXPECT_DOUBLE_EQ(current_load.bc_value, g7);
  EXPECT_LT(g7, 0.25);
}

TEST_F(BcScreen, UnderG1AndTheClosedFormTheScreenIsAsItWas) {
  terminal_.add_keys({key::enter, 'n'});
  bc_calculator();
  const Screen closed_form = terminal_.shown;
  model_in_force.drag = DragFunction::g1;
  terminal_.add_keys({key::enter, 'y'});
  bc_calculator();
  model_in_force = {};
  const Screen& g1 = terminal_.shown;
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(g1.text(row, 1, 80), closed_form.text(row, 1, 80)) << row;
  EXPECT_EQ(current_load.ballistic_coefficient, ".418");
}

TEST_F(BcScreen, UnderG7AnUnusableEstimateIsNotShownAsCarriedOver) {
  LoadTexts t = example_load();
  t.bullet_weight = "0";
  use_load(t);
  model_in_force.drag = DragFunction::g7;
  terminal_.add_keys({key::enter, 'y'});
  bc_calculator();
  model_in_force = {};
  EXPECT_EQ(terminal_.shown.text(11, 1, 80).find("Flying alike"), std::string::npos);
  EXPECT_EQ(text(24, 3, 59), "No usable coefficient from this bullet weight and diameter.");
  EXPECT_EQ(current_load.ballistic_coefficient, ".409");
}
