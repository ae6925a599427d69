#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "load/corrections.h"
#include "support/fixture_loads.h"
#include "support/output_support.h"
#include "load/trajectory.h"
#include "calculations/trajectory_model.h"
#include "data/database_file.h"
#include "screens/comparison/compare_loads.h"
#include "screens/comparison/comparison_table.h"
#include "platform/files.h"
#include "console/colours.h"
#include "console/keys.h"
#include "support/screen_test.h"
#include "support/temp_dir.h"

namespace {

constexpr int no_key = ScriptedTerminal::pause;

std::string expected_printout() {
  auto path = std::filesystem::path(VELOCITRA_SOURCE) / "tests/support/data/compare_two_loads.prn";
  return read_whole_file(path.string()).value_or("missing " + path.string());
}

// A slow, light-coefficient second load with its own barrels, air and a full
// crosswind; its own step (25) is not the table's.
LoadTexts thirty_thirty() {
  LoadTexts t;
  t.barrel_length = "20";
  t.table_barrel_length = "24";
  t.altitude = "2000";
  t.temperature = "40";
  t.pressure = "27.0";
  t.wind_speed = "15";
  t.wind_angle = "90";
  t.elevation_angle = "0";
  t.step_distance = "25";
  t.cartridge_name = ".30-30 Win. 150 gr Flat Nose";
  t.muzzle_velocity = "2390";
  t.bullet_diameter = ".308";
  t.ballistic_coefficient = ".186";
  t.bullet_weight = "150";
  t.sight_height = "1.0";
  t.zero_range = "150";
  return t;
}

// The rows of a printout, split into their nine numbers.
std::vector<std::vector<std::string>> printout_rows(const std::string& printed) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(printed);
  std::string line;
  bool table = false;
  while (std::getline(in, line)) {
    if (line.find("RANGE") != std::string::npos) {
      table = true;
      continue;
    }
    std::istringstream words(line);
    std::vector<std::string> numbers;
    for (std::string w; words >> w;) numbers.push_back(w);
    if (table && numbers.size() == 9) rows.push_back(numbers);
  }
  return rows;
}

class Comparison : public ScreenTest {
 protected:
  Comparison() {
    make_current(mountain_load());
    comparison_load = {};
    reset_database_state();
  }
  ~Comparison() override {
    current_load = {};
    comparison_load = {};
  }
  // As the main menu runs it; false when the keys ran out first.
  bool run_compare() {
    try {
      compare_loads();
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
  // The comparison load made from texts as the second editors leave it.
  void make_second(const LoadTexts& texts) {
    static_cast<LoadTexts&>(comparison_load) = texts;
    parse_load(comparison_load);
  }
  std::string shown(int row, int column, int length) const { return terminal_.shown.text(row, column, length); }
  const Cell& shown_cell(int row, int column) const { return terminal_.shown.cell(row, column); }

  TempDir dir_;
  PrinterToFile printer_;
};

TEST_F(Comparison, ANewLoadLeftWithEscTwiceGivesEqualColumnsOnScreenAndPaper) {
  const LoadRecord before = pack_load(current_load);
  terminal_.add_keys({'N', key::escape, key::escape, 'x'});
  ASSERT_TRUE(run_compare());
  EXPECT_EQ(pack_load(comparison_load), before);
  // The screen at the print choice: eleven rows of 0 to 500 yards.
  EXPECT_EQ(shown(9, 8, 4), "0   ");
  EXPECT_EQ(shown(19, 8, 4), "500 ");
  for (int row = 9; row <= 19; ++row) {
    EXPECT_EQ(shown(row, 15, 4), shown(row, 22, 4)) << row;
    EXPECT_EQ(shown(row, 29, 4), shown(row, 36, 4)) << row;
    EXPECT_EQ(shown(row, 43, 6), shown(row, 51, 6)) << row;
    EXPECT_EQ(shown(row, 60, 5), shown(row, 68, 5)) << row;
    EXPECT_EQ(shown_cell(row, 18).fg, colour::white) << row;
    EXPECT_EQ(shown_cell(row, 25).fg, colour::yellow) << row;
  }
  EXPECT_EQ(shown(21, 4, 8), "Load 1 -");
  EXPECT_EQ(shown(22, 4, 8), "Load 2 -");
  EXPECT_EQ(shown(21, 12, 60), shown(22, 12, 60));
  EXPECT_EQ(pack_load(current_load), before);

  terminal_.add_keys({'n', key::escape, key::escape, 'P', key::enter});
  ASSERT_TRUE(run_compare());
  auto rows = printout_rows(printer_.printed());
  ASSERT_EQ(rows.size(), 11u);
  for (const auto& r : rows) {
    EXPECT_EQ(r[1], r[2]);
    EXPECT_EQ(r[3], r[4]);
    EXPECT_EQ(r[5], r[6]);
    EXPECT_EQ(r[7], r[8]);
  }
}

TEST_F(Comparison, ScreenLayoutWithTheCorrectedCoefficients) {
  make_second(thirty_thirty());
  terminal_.add_keys({'x'});
  show_comparison();
  EXPECT_EQ(row_text(3), "          \xB3                   COMPARE TWO LOADS                    \xB3\xDB\xDB");
  EXPECT_EQ(row_text(7), "      RANGE   VEL1   VEL2 \xB3  ENG1  ENG2 \xB3  PATH1   PATH2 \xB3 DRIFT1 DRIFT2");
  EXPECT_EQ(row_text(8), "     " + std::string(21, '\xC4') + "\xC5" + std::string(13, '\xC4') + "\xC5" +
                             std::string(16, '\xC4') + "\xC5" + std::string(15, '\xC4'));
  // Values checked by hand from the formulas; the ranges follow the current
  // load's 50-yard step. Wide values keep the separators in place.
  EXPECT_EQ(row_text(9), "       0      3000   2330 \xB3 2597   1808 \xB3  -1.60   -1.00 \xB3  0.00    0.00");
  EXPECT_EQ(row_text(19), "       500    2212    907 \xB3 1412    274 \xB3 -34.47  -134.16\xB3 10.52   112.70");
  EXPECT_EQ(row_text(20), "");
  for (int row = 9; row <= 19; ++row) {
    for (int column : {8, 15, 27, 29, 41, 43, 58, 60}) EXPECT_EQ(cell(row, column).fg, colour::white) << row;
    for (int column : {22, 36, 51, 68}) EXPECT_EQ(cell(row, column).fg, colour::yellow) << row;
    EXPECT_EQ(cell(row, 22).bg, colour::blue);
  }
  EXPECT_EQ(row_text(21), "   Load 1 - .270 Winchester 130 gr SST    130 grain bullet, 0.563 B.C.");
  EXPECT_EQ(row_text(22), "   Load 2 - .30-30 Win. 150 gr Flat Nose  150 grain bullet, 0.199 B.C.");
  EXPECT_EQ(cell(21, 42).fg, colour::white);
  EXPECT_EQ(cell(22, 42).fg, colour::yellow);
  EXPECT_EQ(text(24, 24, 33), "  <<  Hit any key to return  >>  ");
  EXPECT_EQ(text(24, 67, 9), "<<Print>>");
}

TEST_F(Comparison, EveryStepGivesAtMostElevenRowsAndEnds) {
  make_second(mountain_load());
  struct Case {
    const char* step;
    int rows;
    const char* last;
  };
  for (const Case& c : {Case{"25", 11, "250 "}, Case{"101", 11, "1010"}, Case{"999", 11, "9990"},
                        Case{"0", 1, "0   "}, Case{"-5", 1, "0   "}, Case{"x", 1, "0   "}}) {
    current_load.step_distance = c.step;
    parse_load(current_load);
    terminal_.add_keys({'x'});
    show_comparison();
    EXPECT_EQ(text(8 + c.rows, 8, 4), c.last) << c.step;
    EXPECT_EQ(row_text(9 + c.rows), "") << c.step;
  }
}

TEST_F(Comparison, PrintoutByteForByte) {
  make_second(thirty_thirty());
  terminal_.add_keys({key::escape});
  print_comparison();
  EXPECT_FALSE(printer_.exists());
  terminal_.add_keys({key::enter});
  print_comparison();
  EXPECT_EQ(printer_.printed(), expected_printout());
}

TEST_F(Comparison, ValuesThatCannotBeComputedShowDashes) {
  LoadTexts broken = thirty_thirty();
  broken.ballistic_coefficient = "0";
  broken.zero_range = "0";
  make_second(broken);
  terminal_.add_keys({'x'});
  show_comparison();
  // No drag constant: nothing of the second load can be computed; its
  // corrected coefficient is 0. The current load is shown as always.
  for (int row = 9; row <= 19; ++row) {
    EXPECT_EQ(text(row, 22, 4), " ---") << row;
    EXPECT_EQ(text(row, 51, 6), "   ---") << row;
    EXPECT_EQ(text(row, 68, 5), "  ---") << row;
  }
  EXPECT_EQ(text(22, 42, 29), " 150 grain bullet, 0.000 B.C.");
  EXPECT_EQ(text(10, 15, 4), "2910");
  terminal_.add_keys({key::enter});
  print_comparison();
  EXPECT_NE(printer_.printed().find("   50     2910   ---   2443   ---     0.41     ---     0.10     ---\r\n"),
            std::string::npos);
}

TEST_F(Comparison, TheChoiceScreenAndItsKeys) {
  comparison_load.cartridge_name = "kept";
  terminal_.add_keys({'x', 'M', 'e', key::enter, key::f1, key::up, key::page_down, 0x20AC, key::escape});
  ASSERT_TRUE(run_compare());
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(shown(13, 14, 51), "You may either select a load from the database, or ");
  EXPECT_EQ(shown(14, 14, 51), "enter a new load from scratch if one doesn't exist.");
  EXPECT_EQ(shown(16, 20, 40), "Hit: <D> to select from the database, or");
  EXPECT_EQ(shown(17, 20, 40), "     <N> to create a new load           ");
  EXPECT_EQ(shown(12, 11, 1), "\xDA");
  EXPECT_EQ(shown(18, 68, 1), "\xD9");
  EXPECT_EQ(shown_cell(13, 14).fg, colour::red);
  EXPECT_EQ(shown_cell(13, 14).bg, colour::light_grey);
  EXPECT_EQ(shown_cell(12, 11).fg, colour::yellow);
  EXPECT_EQ(shown(7, 1, 80), std::string(80, ' '));
  EXPECT_EQ(comparison_load.cartridge_name, "kept");
}

TEST_F(Comparison, SecondLoadActiveIsZeroAfterEveryWayOut) {
  write_new_file("velotra.dta", database_record_bytes(thirty_thirty()));
  const std::vector<std::vector<int>> ways_out = {
      {key::escape},
      {'D', no_key, key::escape},                      // Esc on the name prompt
      {'d', no_key, key::enter, 'e'},                  // the picker left without a record
      {'d', no_key, key::enter, 's', '0', key::enter},  // a number that addresses none
      {'N', key::escape, key::escape, key::enter},
      {'n', key::escape, key::escape, 'p', key::escape},  // Esc at the printer prompt
      {'N', key::escape},                                 // keys run out in an editor
      {'N', key::escape, key::escape},                    // ... at the print choice
  };
  for (const auto& keys : ways_out) {
    for (int k : keys) terminal_.add_keys({k});
    run_compare();

    EXPECT_EQ(terminal_.keys_left(), 0u) << keys.size() << " keys from " << keys[0];
    EXPECT_EQ(escape_flag, 0);
  }
  EXPECT_FALSE(printer_.exists());
}

TEST_F(Comparison, ARecordFromTheDatabaseLeftWithEscTwice) {
  write_new_file("velotra.dta", database_record_bytes(mountain_load()) + database_record_bytes(thirty_thirty()));
  terminal_.add_keys({'D', no_key, key::enter, 'S', '2', key::enter, key::escape, key::escape, 'x'});
  ASSERT_TRUE(run_compare());
  EXPECT_EQ(pack_load(comparison_load), pack_load(thirty_thirty()));
  EXPECT_EQ(shown(3, 31, 17), "COMPARE TWO LOADS");
  EXPECT_EQ(shown(9, 15, 11), "3000   2330");
  EXPECT_EQ(shown(22, 1, 70), "   Load 2 - .30-30 Win. 150 gr Flat Nose  150 grain bullet, 0.199 B.C.");
  EXPECT_EQ(pack_load(current_load), pack_load(mountain_load()));
}

TEST_F(Comparison, TheSecondLoadsOwnBarrelCorrection) {
  // Current load 1900 fps: no correction; the second load typed as 2700 on
  // its editor: 20 fps per inch for the two inches its barrel lacks.
  LoadTexts slow = example_load();
  slow.muzzle_velocity = "1900";
  slow.barrel_length = "22";
  slow.table_barrel_length = "24";
  make_current(slow);
  terminal_.add_keys({'N', key::escape, '2', '7', key::enter, key::escape, 'x'});
  ASSERT_TRUE(run_compare());
  EXPECT_EQ(comparison_load.muzzle_velocity, "2700");
  EXPECT_DOUBLE_EQ(model_muzzle_velocity(current_load), 1900);
  EXPECT_DOUBLE_EQ(model_muzzle_velocity(comparison_load), 2660);
  EXPECT_EQ(shown(9, 15, 11), "1900   2660");
  EXPECT_EQ(current_load.muzzle_velocity, "1900");
}

}  // namespace
