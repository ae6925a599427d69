/*
 * Checks the truing calculator by letting the trajectory model produce the observation: made_with
 * computes what a known velocity or coefficient would show at a range, the test types that figure
 * in, and the calculator has to find the known value again. The calculator asks for range,
 * observation and the input to true, in that order, then offers to apply the result to
 * current_load. Other tests cover refused fields, leaving with Esc and an observation that no
 * velocity can explain.
 */
#include "screens/calculators/truing_calculator.h"

#include <gtest/gtest.h>

#include "calculations/trajectory_model.h"
#include "calculations/truing.h"
#include "console/colours.h"
#include "console/keys.h"
#include "load/format_text.h"
#include "support/calculator_test.h"

namespace {

// Each test starts with 2600 fps and a coefficient of .243 on the mountain load. The destructor
// resets the global model, so a test that selects a drag table does not affect later ones.
class TruingScreen : public CalculatorTest {
 protected:
  TruingScreen() {
    LoadTexts t = mountain_load();
    t.muzzle_velocity = "2600";
    t.ballistic_coefficient = ".243";
    use_load(t);
  }
  ~TruingScreen() override { model_in_force = {}; }

  // What the load would show at the range with the input set to the value.
  static double made_with(TruedInput input, double value, double range, Observation::Kind kind) {
    // The value goes into the shot made from current_load, not into current_load, which must keep
    // its old figures for the calculator to correct. The model in force is used, so a test that
    // changes it has to do so before calling this.
    return modelled(with_input(shot_of(current_load), input, value), model_in_force, {range, kind, 0});
  }
  void type_fields(std::initializer_list<std::string> fields) {
    for (const std::string& f : fields) {
      terminal_.add_text(f);
      terminal_.add_keys({key::enter});
    }
  }
};

}  // namespace

TEST_F(TruingScreen, TruesTheMuzzleVelocityFromAComeUpAndAppliesIt) {
  const double come_up = made_with(TruedInput::muzzle_velocity, 2650, 800, Observation::Kind::come_up);
  // A number without a unit is read as a come-up in MOA. Three decimals are enough to get 2650.0
  // back.
  type_fields({"800", fixed_text(come_up, 3)});
  terminal_.add_keys({key::enter, 'x', 'y'});  // the default, MV; a key other than Y or N is read over
  truing_calculator();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  const Screen& s = terminal_.shown;
  EXPECT_EQ(s.text(3, 31, 17), "TRUING CALCULATOR");
  EXPECT_EQ(s.text(8, 5, 23), "Muzzle velocity and BC:");
  EXPECT_EQ(s.text(8, 36, 17), "2600 fps, BC .243");
  EXPECT_EQ(s.text(10, 36, 3), "800");
  EXPECT_EQ(s.cell(10, 36).fg, colour::yellow);
  EXPECT_EQ(s.text(12, 36, 2), "MV");
  EXPECT_EQ(s.text(14, 5, 22), "Trued muzzle velocity:");
  // The change is 50 on 2600, or 1.92 percent.
  EXPECT_EQ(s.text(14, 36, 38), "2650.0 fps, +1.92 % on the load's 2600");
  EXPECT_EQ(s.text(15, 36, 4), "2650");
  // By now the load holds 2650, so the old velocity has to be passed in explicitly to get the
  // figure from before.
  const double before = made_with(TruedInput::muzzle_velocity, 2600, 800, Observation::Kind::come_up);
  EXPECT_EQ(s.text(16, 5, 26), "Come-up at 800 yd, before:");
  EXPECT_EQ(s.text(16, 36, 26), fixed_text(before, 2) + " MOA, after " + fixed_text(come_up, 2) + " MOA");
  EXPECT_EQ(s.text(24, 3, 32), "Apply to the current load (Y/N)?");
  EXPECT_EQ(s.cell(24, 56).fg, colour::light_red);
  EXPECT_EQ(current_load.muzzle_velocity, "2650");
  EXPECT_EQ(escape_flag, 0);
}

TEST_F(TruingScreen, AVelocityDownRangeTruesTheBcUnderADragTable) {
  // Set before the observation is made, so that it and the truing rest on the same G7 table.
  model_in_force.drag = DragFunction::g7;
  const double velocity = made_with(TruedInput::ballistic_coefficient, 0.26, 800, Observation::Kind::velocity);
  // The fps suffix makes this a velocity, which changes the default of the next field from MV to
  // BC.
  type_fields({"800", fixed_text(velocity, 1) + "fps"});
  terminal_.add_keys({key::enter, 'Y'});  // the default for a velocity, BC
  truing_calculator();
  const Screen& s = terminal_.shown;
  EXPECT_EQ(s.text(6, 33, 13), "G7 drag table");
  EXPECT_EQ(s.cell(6, 33).fg, colour::light_cyan);
  EXPECT_EQ(s.text(8, 36, 22), "2600 fps, BC .243 (G7)");
  EXPECT_EQ(s.text(12, 36, 2), "BC");
  EXPECT_EQ(s.text(14, 5, 9), "Trued BC:");
  EXPECT_EQ(s.text(14, 36, 6), "0.2600");
  // The value for the load is written in field form, without the leading zero and the trailing
  // ones: 0.2600 becomes .26.
  EXPECT_EQ(s.text(15, 36, 4), ".26 ");
  EXPECT_EQ(s.text(17, 5, 27), "Velocity at 800 yd, before:");
  EXPECT_EQ(current_load.ballistic_coefficient, ".26");
  // Applying must bring the parsed number along with the text.
  EXPECT_DOUBLE_EQ(current_load.bc_value, 0.26);
  EXPECT_EQ(current_load.muzzle_velocity, "2600");
}

TEST_F(TruingScreen, AComeUpInMilsIsShownInMilsAndTheBcRoundedToItsField) {
  const double come_up = made_with(TruedInput::ballistic_coefficient, 0.2487, 600, Observation::Kind::come_up);
  // One mil is 10800 / (1000 * pi) = 3.4377 MOA, so the division turns the model's MOA into mils.
  // The typed bc overrides the default MV of a come-up.
  type_fields({"600", fixed_text(come_up / 3.4377467707849, 4) + "mil", "bc"});
  terminal_.add_keys({'n'});
  truing_calculator();
  const Screen& s = terminal_.shown;
  EXPECT_EQ(s.text(14, 36, 6), "0.2487");
  // The coefficient field keeps three decimals, so 0.2487 is offered as .249 while the row above
  // shows the finer result.
  EXPECT_EQ(s.text(15, 36, 4), ".249");
  EXPECT_NE(s.text(16, 36, 40).find(" mil, after "), std::string::npos) << s.text(16, 36, 40);
  EXPECT_EQ(current_load.ballistic_coefficient, ".243") << "N changes nothing";
}

TEST_F(TruingScreen, RefusedValuesAreMarkedAndEditedAgain) {
  terminal_.add_text("0");
  terminal_.add_keys({key::enter});
  // Without an Enter the script runs out in the middle of the re-edit, with the mark still on the
  // screen.
  terminal_.add_text("x");
  EXPECT_THROW(truing_calculator(), ScriptExhausted);
  EXPECT_EQ(terminal_.shown.text(10, 50, 7), "<-ERROR");
  EXPECT_EQ(colours_of(terminal_.shown.cell(10, 50)), colour::yellow | colour::blink);

  // A unit that is not taken, an angle far too large and a velocity of zero.
  for (const char* refused : {"21.5in", "9999moa", "0fps"}) {
    use_load(mountain_load());
    terminal_.add_keys({key::enter});  // the range is still refused: nothing typed
    type_fields({"300", refused});
    EXPECT_THROW(truing_calculator(), ScriptExhausted) << refused;
    EXPECT_EQ(terminal_.shown.text(11, 50, 7), "<-ERROR") << refused;
  }
  // Range and observation pass this time, so the mark moves on to row 12, the field that names the
  // input.
  type_fields({"300", "5moa", "xx"});
  EXPECT_THROW(truing_calculator(), ScriptExhausted);
  EXPECT_EQ(terminal_.shown.text(12, 50, 7), "<-ERROR");
}

TEST_F(TruingScreen, EscOrNoAnswerChangesNothing) {
  // Copies the texts alone, for comparison after all the ways out.
  const LoadTexts before = current_load;
  // Esc at each field, and in a refused value's edit.
  for (auto keys : {std::vector<int>{key::escape}, std::vector<int>{'8', key::enter, key::escape},
                    std::vector<int>{'8', key::enter, '5', key::enter, key::escape},
                    std::vector<int>{'0', key::enter, key::escape}}) {
    for (int k : keys) terminal_.add_keys({k});
    truing_calculator();
    EXPECT_EQ(terminal_.keys_left(), 0u);
    EXPECT_EQ(escape_flag, 0);
    // Row 14 is where a result would begin.
    EXPECT_EQ(text(14, 5, 20), std::string(20, ' '));
  }
  type_fields({"800", "-40"});
  // Enter takes the default input, MV.
  terminal_.add_keys({key::enter, 'y'});
  truing_calculator();
  EXPECT_EQ(terminal_.keys_left(), 0u) << "y answers the return hint, not a question";
  // The reason, broken between words over rows 14 to 16.
  std::string shown;
  for (int row = 14; row <= 16; ++row) {
    std::string line = terminal_.shown.text(row, 1, 80);
    // Trims both ends. Each of the three rows must hold text: on a blank row find_first_not_of
    // returns npos and substr throws. The bar marks the row end, so the places where the message
    // breaks are compared too.
    line = line.substr(line.find_first_not_of(' '));
    shown += line.substr(0, line.find_last_not_of(' ') + 1) + "|";
  }
  // Searching backwards from position 0 makes this a test of the beginning alone; the come-up that
  // 5000 fps gives is left open.
  EXPECT_EQ(shown.rfind("no muzzle velocity from 100 fps to 5000 fps gives a come-up of -40.00 MOA at|800 yd|"
                        "the nearest, 5000 fps, gives ", 0),
            0u)
      << shown;
  EXPECT_EQ(terminal_.shown.cell(15, 38).bg, colour::light_grey);
  EXPECT_EQ(terminal_.shown.text(24, 24, 33), "  <<  Hit any key to return  >>  ");
  EXPECT_EQ(static_cast<const LoadTexts&>(current_load).muzzle_velocity, before.muzzle_velocity);
  EXPECT_EQ(current_load.ballistic_coefficient, before.ballistic_coefficient);
}
