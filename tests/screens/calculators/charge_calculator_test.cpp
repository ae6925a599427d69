#include "screens/calculators/charge_calculator.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/keys.h"
#include "support/screen_test.h"
#include "support/temp_dir.h"

namespace {

class ChargeCalculator : public ScreenTest {
 protected:
  ChargeCalculator() { ::setenv("VELOCITRA_PRINTER", (dir_.path() + "/printer.txt").c_str(), 1); }
  ~ChargeCalculator() override { ::unsetenv("VELOCITRA_PRINTER"); }

  // Each entry typed into the field that is being edited, then Enter.
  void type_entries(const std::vector<std::string>& entries) {
    for (const std::string& e : entries) {
      terminal_.add_text(e);
      terminal_.add_keys({key::enter});
    }
  }
  std::string field(int row) const {
    std::string t = text(row, 51, 5);
    return t.substr(0, t.find_last_not_of(' ') + 1);
  }

  TempDir dir_;
};

// The example cartridge, field by field.
const std::vector<std::string> example = {"10.0", "66.0", "150.0", "1.100", ".308",
                                          "2.015", "2.800", ".000", ".000", "24.0"};

}  // namespace

TEST_F(ChargeCalculator, MenuExitsAndFunctionKeyHelp) {
  for (int k : {int{key::escape}, int{'X'}, int{'x'}}) {
    terminal_.add_keys({ScriptedTerminal::pause, 'q', key::f2, k});
    escape_flag = 1;
    charge_calculator();
    EXPECT_EQ(terminal_.keys_left(), 0u) << k;
    EXPECT_EQ(escape_flag, 0);
    EXPECT_EQ(text(3, 28, 23), "CALCULATE POWDER CHARGE");
  }
  // F1: the help takes the next key, then the menu is back (flushing the
  // keyboard again) and acts as before.
  terminal_.add_keys({ScriptedTerminal::pause, key::f1, 'x', ScriptedTerminal::pause, 'x'});
  charge_calculator();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(text(21, 8, 60), "   Print forms, Input information, One form then input, Exit");
}

TEST_F(ChargeCalculator, IntroductionLayout) {
  terminal_.add_keys({ScriptedTerminal::pause, 'x'});
  charge_calculator();
  EXPECT_EQ(colours_of(cell(3, 29)), 4);
  EXPECT_EQ(cell(3, 29).bg, 7);
  EXPECT_EQ(row_text(7), "     This  load calculator  is an implementation  of the old POWLEY charge");
  EXPECT_EQ(row_text(14), "     weighing both an empty and a water filled case.");
  EXPECT_EQ(row_text(15), "");
  EXPECT_EQ(row_text(18), "     recommended that you start an additional 5% low and work up!");
  EXPECT_EQ(colours_of(cell(14, 6)), 14);
  EXPECT_EQ(colours_of(cell(16, 6)), 15);
  for (int column : {11, 24, 43, 65}) {
    EXPECT_EQ(colours_of(cell(21, column)), 12) << column;
    EXPECT_EQ(cell(21, column).bg, 7) << column;
  }
  EXPECT_EQ(text(21, 65, 1), "x");
  EXPECT_EQ(colours_of(cell(21, 12)), 0);
}

TEST_F(ChargeCalculator, ExampleResultAndDetails) {
  terminal_.add_keys({ScriptedTerminal::pause, 'i'});
  type_entries(example);
  terminal_.add_keys({'d', ' '});
  charge_calculator();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(text(3, 28, 23), "CALCULATED LOAD DETAILS");
  EXPECT_EQ(row_text(7), "     Seating depth:                  0.315 inches");
  EXPECT_EQ(row_text(8), "     Expansion ratio:                9.2");
  EXPECT_EQ(row_text(9), "     Mass ratio:                     0.29");
  EXPECT_EQ(row_text(10), "");
  EXPECT_EQ(row_text(11), "     Starting load:                  43.07 grains");
  EXPECT_EQ(row_text(12), "     Powder to use:                  IMR 4064/4320/4895.");
  EXPECT_EQ(row_text(13), "     Expected muzzle velocity:       2674 feet/second");
  EXPECT_EQ(row_text(14), "     Estimated chamber pressure:     46534 c.u.p");
  EXPECT_EQ(text(24, 22, 34), " Hit any key to return to program ");
  EXPECT_EQ(colours_of(cell(24, 22)), 4);
  EXPECT_EQ(cell(24, 22).bg, 7);
  EXPECT_EQ(colours_of(cell(7, 6)), 15);
}

TEST_F(ChargeCalculator, ResultScreenBelowTheFields) {
  terminal_.add_keys({ScriptedTerminal::pause, 'i'});
  type_entries(example);
  terminal_.add_keys({'r'});
  charge_calculator();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(row_text(7), "    Enter Weight of Empty Cartridge:              10.00");
  EXPECT_EQ(row_text(16), "    Enter Barrel Length:                          24.0");
  EXPECT_EQ(colours_of(cell(16, 51)), 14);
  EXPECT_EQ(colours_of(cell(16, 5)), 15);
  EXPECT_EQ(row_text(18), " CALCULATED LOAD OF IMR CANISTER POWDER");
  EXPECT_EQ(colours_of(cell(18, 2)), 15);
  EXPECT_EQ(row_text(20), "    Use 43.1 grains of IMR 4064/4320/4895.");
  EXPECT_EQ(colours_of(cell(20, 5)), 14);
  EXPECT_EQ(row_text(24), "              <<Detailed Information>>  or  <<Return to Program>>");
  EXPECT_EQ(cell(24, 14).bg, 0);
  EXPECT_EQ(cell(24, 41).bg, 1);
  EXPECT_EQ(colours_of(cell(24, 41)), 15);
  EXPECT_EQ(cell(24, 44).bg, 0);
  EXPECT_EQ(colours_of(cell(24, 17)), 12);
  EXPECT_EQ(colours_of(cell(24, 18)), 15);
}

TEST_F(ChargeCalculator, WeightsAreAskedAgainUntilAccepted) {
  terminal_.add_keys({ScriptedTerminal::pause, 'i'});
  // Nothing typed on 000.0 and Esc (counts as nothing typed): asked again.
  terminal_.add_keys({key::enter, key::escape});
  // 70 over 66: both weights again, from the empty case.
  type_entries({"70.0", "66.0", "10.0", ""});
  type_entries({example.begin() + 2, example.end()});
  terminal_.add_keys({'r'});
  charge_calculator();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(field(7), "10.00");
  EXPECT_EQ(field(8), "66.00");
  EXPECT_EQ(row_text(20), "    Use 43.1 grains of IMR 4064/4320/4895.");
  EXPECT_EQ(escape_flag, 0);
}

TEST_F(ChargeCalculator, EqualWeightsAreAcceptedAndLeaveNoPowderSpace) {
  terminal_.add_keys({ScriptedTerminal::pause, 'i'});
  type_entries({"56.0", "56.0"});
  type_entries({example.begin() + 2, example.end()});
  terminal_.add_keys({'d', ' '});
  charge_calculator();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(row_text(7), "     Seating depth:                  0.315 inches");
  EXPECT_EQ(row_text(8), "     Expansion ratio:                not calculated");
  EXPECT_EQ(row_text(12), "     Powder to use:                  none");
  EXPECT_EQ(row_text(14), "     Estimated chamber pressure:     not calculated");
}

TEST_F(ChargeCalculator, NoPowderMessageRunsOnFromTheBarrelLength) {
  terminal_.add_keys({ScriptedTerminal::pause, 'i'});
  // A 500-grain bullet: powder index below 80.
  type_entries({"10.0", "66.0", "500.0", "1.100", ".308", "2.015", "2.800", ".000", ".000", "24.0"});
  terminal_.add_keys({'D', ' '});
  charge_calculator();
  EXPECT_EQ(row_text(11), "     Starting load:                  none");
  EXPECT_EQ(row_text(12), "     Powder to use:                  none listed, check your manual");
  EXPECT_EQ(row_text(13), "     Expected muzzle velocity:       not calculated");

  terminal_.add_keys({ScriptedTerminal::pause, 'i'});
  type_entries({"10.0", "66.0", "500.0", "1.100", ".308", "2.015", "2.800", ".000", ".000", "24"});
  terminal_.add_keys({'r'});
  charge_calculator();
  EXPECT_EQ(text(16, 51, 30), "24.0No suitable powder listed,");
  EXPECT_EQ(text(17, 1, 14), " check your ma");
  EXPECT_EQ(colours_of(cell(16, 55)), 14);
  EXPECT_EQ(row_text(18), "");
  EXPECT_EQ(row_text(20), "");
  EXPECT_EQ(text(24, 14, 26), " <<Detailed Information>> ");
}

TEST_F(ChargeCalculator, BoatTailIsAskedAgainWhenLargerThanTheBullet) {
  terminal_.add_keys({ScriptedTerminal::pause, 'i'});
  type_entries({"10.0", "66.0", "150.0", "1.100", ".308", "2.015", "2.800"});
  // Height: 1.2 > 1.100, a negative height and no number are refused; .150 taken.
  type_entries({"1.20", "-.10", "x", ".150"});
  // Diameter: .400 > .308 refused; Esc keeps it, still refused; .250 taken.
  type_entries({".400"});
  terminal_.add_keys({key::escape});
  type_entries({".250", "24.0"});
  terminal_.add_keys({'r'});
  charge_calculator();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(field(14), ".150");
  EXPECT_EQ(field(15), ".250");
  EXPECT_EQ(text(20, 5, 7), "Use 43.");  // the boat-tail adds a little space
  EXPECT_NE(row_text(20), "    Use 43.1 grains of IMR 4064/4320/4895.");
}

TEST_F(ChargeCalculator, ZeroIsAcceptedForTheBoatTail) {
  terminal_.add_keys({ScriptedTerminal::pause, 'i'});
  type_entries({"10.0", "66.0", "150.0", "1.100", ".308", "2.015", "2.800"});
  type_entries({"0   ", ""});  // overtyped blanks and nothing typed both read 0
  type_entries({"24.0"});
  terminal_.add_keys({'r'});
  charge_calculator();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(row_text(20), "    Use 43.1 grains of IMR 4064/4320/4895.");
}

TEST_F(ChargeCalculator, OneFormThenInputOrBackOnEscape) {
  terminal_.add_keys({ScriptedTerminal::pause, 'o', key::escape});
  charge_calculator();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() + "/printer.txt"));

  terminal_.add_keys({ScriptedTerminal::pause, 'O', ' '});
  type_entries(example);
  terminal_.add_keys({'r'});
  charge_calculator();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_TRUE(std::filesystem::exists(dir_.path() + "/printer.txt"));
  EXPECT_EQ(row_text(20), "    Use 43.1 grains of IMR 4064/4320/4895.");
}

TEST_F(ChargeCalculator, PrintFormsReturnsToTheMainMenu) {
  terminal_.add_keys({ScriptedTerminal::pause, 'p'});
  terminal_.add_text("2\r ");
  charge_calculator();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(std::filesystem::file_size(dir_.path() + "/printer.txt"), 2 * 1610u);
}

TEST_F(ChargeCalculator, ShortBarrelHasNoPressureFromTheTable) {
  terminal_.add_keys({ScriptedTerminal::pause, 'i'});
  type_entries({example.begin(), example.end() - 1});
  type_entries({"08.0"});  // expansion ratio 3.3, below the table
  terminal_.add_keys({'d', ' '});
  charge_calculator();
  EXPECT_EQ(row_text(8), "     Expansion ratio:                3.3");
  EXPECT_EQ(row_text(12), "     Powder to use:                  IMR 4064/4320/4895.");
  EXPECT_EQ(row_text(13).substr(0, 37), "     Expected muzzle velocity:       ");
  EXPECT_NE(row_text(13), "     Expected muzzle velocity:       not calculated");
  EXPECT_EQ(row_text(14), "     Estimated chamber pressure:     beyond the pressure table");
}

TEST_F(ChargeCalculator, AMeasurementWithJunkAfterItIsAskedAgain) {
  terminal_.add_keys({ScriptedTerminal::pause, 'i'});
  type_entries({"10g", "10.0"});
  type_entries({example.begin() + 1, example.end()});
  terminal_.add_keys({'r'});
  charge_calculator();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(field(7), "10.00");
  EXPECT_EQ(field(8), "66.00");
  EXPECT_EQ(row_text(20), "    Use 43.1 grains of IMR 4064/4320/4895.");
}

TEST_F(ChargeCalculator, NoPowderSpaceMessageBreaksBetweenWords) {
  terminal_.add_keys({ScriptedTerminal::pause, 'i'});
  type_entries({"56.0", "56.0"});
  type_entries({example.begin() + 2, example.end()});
  terminal_.add_keys({'r'});
  charge_calculator();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(text(16, 51, 30), "24.0No powder space left in   ");
  EXPECT_EQ(row_text(17), "the case, check your measurements");
  EXPECT_EQ(colours_of(cell(17, 1)), 14);
  EXPECT_EQ(cell(17, 1).bg, 1);
  EXPECT_EQ(text(24, 14, 26), " <<Detailed Information>> ");
}
