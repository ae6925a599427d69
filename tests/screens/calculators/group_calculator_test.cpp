#include "screens/calculators/group_calculator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/group_test_support.h"
#include "platform/files.h"
#include "console/keys.h"
#include "support/screen_test.h"
#include "support/temp_dir.h"

namespace {

constexpr int blinking_yellow = 0x80 | 14;

class GroupCalculator : public ScreenTest {
 protected:
  GroupCalculator() { ::unsetenv("VELOCITRA_PRINTER"); }
  ~GroupCalculator() override { ::unsetenv("VELOCITRA_PRINTER"); }

  // Runs the calculator; false when it was still waiting for a key.
  bool run() {
    try {
      group_calculator();
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
  void type_line(const std::string& line) {
    terminal_.add_text(line);
    terminal_.add_keys({key::enter});
  }
  void type_six_shots() {
    type_line("06");
    for (auto& shot : six_shot_lines) {
      type_line(shot[0]);
      type_line(shot[1]);
    }
    type_line(last_y_again);
    // The summary discards keys typed ahead.
    terminal_.add_keys({ScriptedTerminal::pause});
  }
  // Shots (k, -k) for k = 1 to n.
  void type_shots(int n) {
    type_line(n < 10 ? "0" + std::to_string(n) : std::to_string(n));
    for (int k = 1; k <= n; ++k) {
      type_line(std::to_string(k));
      type_line(std::to_string(-k));
    }
    terminal_.add_keys({ScriptedTerminal::pause});
  }
  int labelled_rows() {
    int rows = 0;
    for (int row = 9; row <= 18; ++row)
      if (text(row, 3, 5) == "Shot ") ++rows;
    return rows;
  }

  TempDir dir_;
};

}  // namespace

TEST_F(GroupCalculator, CountRules) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    bool returns;  // else it waits for the coordinates
    const char* field;
    bool error;
    int shots;
  };
  const int enter = key::enter, esc = key::escape;
  const Case cases[] = {
      {"Enter keeps 00", {enter}, true, "00", false, 0},
      {"zero", {'0', enter}, true, "00", false, 0},
      {"Esc", {'3', esc}, true, "3", false, 0},
      {"5 over 00 is 50", {'5', enter, esc}, true, "50", true, 0},
      {"eleven", {'1', '1', enter, esc}, true, "11", true, 0},
      {"negative", {'-', '1', enter, esc}, true, "-1", true, 0},
      {"refused, then zero", {'9', '9', enter, '0', '0', enter}, true, "00", false, 0},
      {"ten", {'1', '0', enter}, false, "10", false, 10},
      {"5 and a blank", {'5', ' ', enter}, false, "5 ", false, 5},
      {"50 refused, then 05", {'5', enter, '0', '5', enter}, false, "05", false, 5},
      {"junk after the count", {'5', 'x', enter, esc}, true, "5x", true, 0},
      {"junk refused, then 05", {'5', '.', enter, '0', '5', enter}, false, "05", false, 5},
      {"no number", {'x', 'x', enter, esc}, true, "xx", true, 0},
      {"blanks are 0", {' ', ' ', enter}, true, "  ", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    con_.clear();
    for (int k : c.keys) terminal_.add_keys({k});
    EXPECT_EQ(run(), c.returns);
    EXPECT_EQ(text(7, 40, 2).substr(0, std::string(c.field).size()), c.field);
    EXPECT_EQ(text(7, 45, 5) == "ERROR", c.error);
    if (c.error) {
      EXPECT_EQ(colours_of(cell(7, 45)), blinking_yellow);
    }
    EXPECT_EQ(labelled_rows(), c.shots);
    if (c.returns) {
      EXPECT_EQ(escape_flag, 0);
      EXPECT_EQ(con_.screen().attribute().bg, 1);
    }
  }
}

TEST_F(GroupCalculator, InputScreenLayout) {
  terminal_.add_text("10");
  terminal_.add_keys({key::enter});
  type_line("-0.5");
  EXPECT_FALSE(run());
  EXPECT_EQ(text(3, 32, 16), "GROUP CALCULATOR");
  EXPECT_EQ(colours_of(cell(3, 32)), 4);
  EXPECT_EQ(text(7, 3, 29), "How many shots in this group?");
  EXPECT_EQ(colours_of(cell(7, 3)), 3);
  EXPECT_EQ(cell(7, 39).bg, 0);
  EXPECT_EQ(cell(7, 42).bg, 0);
  EXPECT_EQ(cell(7, 43).bg, 1);
  EXPECT_EQ(row_text(9), "  Shot 1 - Enter X Coord:   -0.5        Enter Y Coord:");
  EXPECT_EQ(colours_of(cell(9, 3)), 14);
  EXPECT_EQ(colours_of(cell(9, 10)), 15);
  EXPECT_EQ(colours_of(cell(9, 29)), 14);  // a confirmed x in yellow on blue
  EXPECT_EQ(cell(9, 28).bg, 1);
  EXPECT_EQ(cell(9, 60).bg, 0);  // the y entry waiting
  EXPECT_EQ(cell(9, 66).bg, 0);
  EXPECT_EQ(con_.screen().cursor_column(), 61);
  EXPECT_EQ(row_text(18), "  Shot 10 - Enter X Coord:              Enter Y Coord:");
  EXPECT_EQ(text(21, 9, 62), "X coordinates are measured left(-) or right(+) of center and Y");
  EXPECT_EQ(text(22, 13, 53), "coordinates are measured above(+) or below(-) center.");
}

TEST_F(GroupCalculator, CoordinateLinesAreBoundedAndAbsurdValuesAskedAgain) {
  // Each stage runs the calculator again from the start with more lines.
  std::vector<std::string> lines = {"02", std::string(30, '1')};  // 27 ones are taken, and refused
  auto run_lines = [&](std::initializer_list<int> then = {}) {
    con_.clear();
    for (const auto& line : lines) type_line(line);
    terminal_.add_keys(then);
    return run();
  };
  EXPECT_FALSE(run_lines());
  EXPECT_EQ(row_text(9), "  Shot 1 - Enter X Coord:         ERROR Enter Y Coord:");
  EXPECT_EQ(colours_of(cell(9, 35)), blinking_yellow);
  lines.insert(lines.end(), {"2.5", "1e99"});
  EXPECT_FALSE(run_lines());
  EXPECT_EQ(row_text(9), "  Shot 1 - Enter X Coord:   2.5         Enter Y Coord:            ERROR");
  // A long y line runs on into the next row, which is drawn again before it is used.
  lines.insert(lines.end(), {"-1000" + std::string(24, ' ')});
  EXPECT_FALSE(run_lines());
  EXPECT_EQ(row_text(9), "  Shot 1 - Enter X Coord:   2.5         Enter Y Coord:      -1000");
  EXPECT_EQ(row_text(10), "  Shot 2 - Enter X Coord:               Enter Y Coord:");
  EXPECT_EQ(con_.screen().cursor_row(), 10);
  EXPECT_EQ(con_.screen().cursor_column(), 29);
  // A line with no number is refused; an empty one is 0.
  lines.insert(lines.end(), {"0.5", "not a number", ""});
  EXPECT_FALSE(run_lines({ScriptedTerminal::pause, 'd'}));
  EXPECT_EQ(text(9, 22, 8), "-1000.00");
  EXPECT_EQ(text(9, 36, 4), "2.50");
  EXPECT_EQ(text(10, 22, 4), "0.00");
  EXPECT_EQ(text(10, 67, 7), "1000.00");
}

TEST_F(GroupCalculator, CoordinatesThatAreNotNumbersAreAskedAgain) {
  for (const char* junk : {"1,5", "2in", "0.5 x", "1.2.3", "x5", "nan", "-", "."}) {
    SCOPED_TRACE(junk);
    con_.clear();
    type_line("01");
    type_line(junk);
    EXPECT_FALSE(run());
    EXPECT_EQ(row_text(9), "  Shot 1 - Enter X Coord:         ERROR Enter Y Coord:");
    EXPECT_EQ(colours_of(cell(9, 35)), blinking_yellow);
  }
  // Blanks after the number are no junk; the y line gets the same check.
  con_.clear();
  for (const char* line : {"01", "1.5  ", "3x", "-.25"}) type_line(line);
  terminal_.add_keys({ScriptedTerminal::pause, 'd'});
  EXPECT_FALSE(run());
  EXPECT_EQ(text(9, 22, 5), "-0.25");
  EXPECT_EQ(text(9, 36, 4), "1.50");
}

TEST_F(GroupCalculator, SummaryBlocksFollowTheCount) {
  struct Case {
    int shots;
    bool three, five;
  };
  for (const Case& c : {Case{1, false, false}, Case{3, false, false}, Case{4, true, false}, Case{5, true, false},
                        Case{6, true, true}}) {
    SCOPED_TRACE(c.shots);
    type_shots(c.shots);
    EXPECT_FALSE(run());
    EXPECT_EQ(text(3, 32, 16), "SUMMARY OF GROUP");
    EXPECT_EQ(row_text(14), c.three ? "First three shots:" : "");
    EXPECT_EQ(row_text(17).empty(), !c.three);
    EXPECT_EQ(row_text(19), c.five ? "First five shots:" : "");
    EXPECT_EQ(row_text(22).empty(), !c.five);
  }
}

TEST_F(GroupCalculator, SixShotsThroughSummaryDetailsAndReport) {
  type_six_shots();
  EXPECT_FALSE(run());
  EXPECT_EQ(row_text(8), "Entire Group:");
  EXPECT_EQ(row_text(10), "  The group center is -0.1 inches below and -0.2 inches to the left of center.");
  EXPECT_EQ(row_text(11), "  The maximum spread is 1.88 inches vertically and 2.25 inches horizontally.");
  EXPECT_EQ(row_text(12), "  This group measures 2.298 inches on centers.");
  EXPECT_EQ(row_text(14), "First three shots:");
  EXPECT_EQ(row_text(16), "  Centered 0.3 inches low and 0.2 inches to the left.");
  EXPECT_EQ(row_text(17), "  First three shots went into 2.264 inches on centers.");
  EXPECT_EQ(row_text(19), "First five shots:");
  EXPECT_EQ(row_text(21), "  Centered 0.0 inches high and 0.1 inches to the left.");
  EXPECT_EQ(row_text(22), "  First five shots went into 2.298 inches on centers");
  EXPECT_EQ(row_text(24), "              <<Detailed Information>>  or  <<Return to Program>>");
  EXPECT_EQ(colours_of(cell(8, 1)), 14);
  EXPECT_EQ(colours_of(cell(14, 1)), 14);
  EXPECT_EQ(colours_of(cell(16, 3)), 15);
  EXPECT_EQ(colours_of(cell(24, 17)), 12);
  EXPECT_EQ(cell(24, 17).bg, 0);
  EXPECT_EQ(cell(24, 41).bg, 1);
  EXPECT_EQ(cell(24, 44).bg, 0);

  con_.clear();
  type_six_shots();
  terminal_.add_keys({'d'});
  EXPECT_FALSE(run());
  EXPECT_EQ(text(3, 27, 26), "DETAILED GROUP INFORMATION");
  EXPECT_EQ(row_text(7), "         Shot      Vert. Px     Horiz. Px.     Center of Gp.     Gp. Size");
  EXPECT_EQ(row_text(8), std::string(8, ' ') + std::string(66, '\xDF'));
  struct Field {
    int row, column;
    const char* text;
  };
  const Field fields[] = {
      {9, 10, "Shot 1 - "},    {9, 22, "0.25"},        {9, 36, "-0.50"},
      {9, 50, "0.25/-0.50"},   {9, 67, "0.00"},        {10, 22, "-0.75"},
      {10, 36, "1.00"},        {10, 50, "-0.25/0.25"}, {10, 67, "1.80"},
      {11, 50, "-0.33/-0.25"}, {11, 67, "2.26"},       {12, 22, "1.12"},
      {12, 36, "0.38"},        {12, 50, "0.03/-0.09"}, {12, 67, "2.30"},
      {13, 22, "0.00"},        {13, 50, "0.03/-0.07"}, {14, 10, "Shot 6 - "},
      {14, 50, "-0.08/-0.20"}, {14, 67, "2.30"},       {21, 33, "0.493"},
      {21, 53, "0.673"},       {21, 69, "0.834"},      {22, 33, "0.702"},
      {22, 53, "0.820"},       {22, 69, "0.913"},      {24, 24, "  <<  Hit any key to return  >>  "},
      {24, 67, "<<Print>>"},
  };
  for (const Field& f : fields) {
    EXPECT_EQ(text(f.row, f.column, static_cast<int>(std::string(f.text).size())), f.text) << f.row << "," << f.column;
  }
  EXPECT_EQ(row_text(15), "");
  EXPECT_EQ(text(21, 4, 26), "VARIATION -       Vertical");
  EXPECT_EQ(text(22, 4, 26), "STD. DEVIATION -  Vertical");
  EXPECT_EQ(colours_of(cell(21, 4)), 14);
  EXPECT_EQ(colours_of(cell(21, 33)), 15);
  EXPECT_EQ(colours_of(cell(9, 10)), 14);
  EXPECT_EQ(colours_of(cell(7, 10)), 3);
  EXPECT_EQ(colours_of(cell(24, 69)), 12);

  type_six_shots();
  terminal_.add_keys({'d', 'P'});
  EXPECT_TRUE(run());
  EXPECT_EQ(text(13, 28, 23), "STAND BY....  PRINTING!");
  EXPECT_EQ(read_whole_file("printer.txt"), read_whole_file(expected_report_path()));
}

TEST_F(GroupCalculator, OneShotShowsZeroVariation) {
  type_line("1 ");
  type_line("0.5");
  type_line("-0.25");
  terminal_.add_keys({ScriptedTerminal::pause, 'D'});
  EXPECT_FALSE(run());
  EXPECT_EQ(row_text(9), "         Shot 1 -    -0.25         0.50          -0.25/0.50       0.00");
  EXPECT_EQ(text(21, 33, 5), "0.000");
  EXPECT_EQ(text(21, 69, 5), "0.000");
  EXPECT_EQ(text(22, 53, 5), "0.000");
  EXPECT_EQ(text(22, 69, 5), "0.000");
}

TEST_F(GroupCalculator, LeavingWithoutPrintingLeavesNoPrinterFile) {
  for (int leave : {int{'x'}, key::escape, key::f1}) {
    type_shots(2);
    terminal_.add_keys({leave});
    EXPECT_TRUE(run());
    type_shots(2);
    terminal_.add_keys({'d', leave});
    EXPECT_TRUE(run());
    EXPECT_EQ(escape_flag, 0);
  }
  EXPECT_FALSE(file_exists("printer.txt"));
}

TEST_F(GroupCalculator, UnusablePrinterStillGivesTheScreens) {
  ::setenv("VELOCITRA_PRINTER", "no-such-folder/printer.txt", 1);
  type_shots(2);
  terminal_.add_keys({'d'});
  EXPECT_FALSE(run());
  EXPECT_EQ(text(3, 27, 26), "DETAILED GROUP INFORMATION");
  EXPECT_EQ(text(21, 33, 5), "0.500");
  type_shots(2);
  terminal_.add_keys({'d', 'p'});
  EXPECT_FALSE(run());  // the message waits for its key
  EXPECT_NE(row_text(13).find("Cannot print to no-such-folder/printer.txt"), std::string::npos);
  type_shots(2);
  terminal_.add_keys({'d', 'p', 'x'});
  EXPECT_TRUE(run());
}
