/*
 * Runs the graph screens on scripted keys and checks the pictures they leave, cell by cell or
 * against stored goldens. The fixture installs a console over a recording terminal and fills the
 * global loads; each test then queues its keys before calling a show function, which reads them
 * until one ends the screen. Screen n is the picture waiting when key n was read, so it shows the
 * effect of the keys before it. Recordings pile up within a test unless cleared, and later indexes
 * count from the earlier calls.
 */
#include "screens/graph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/colours.h"
#include "golden/golden_picture.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/keys.h"
#include "load/corrections.h"
#include "load/load_record.h"
#include "load/trajectory.h"
#include "platform/scripted_terminal.h"
#include "screens/comparison/comparison_table.h"
#include "screens/toolkit.h"
#include "support/fixture_loads.h"

namespace {

// Keeps the screen as it was at every key read.
class RecordingTerminal : public ScriptedTerminal {
 public:
  // The copy is taken before the key is handed out, so a key's effect first appears in the next
  // recording, and whatever is drawn after the last key is not recorded.
  int read_key(const Screen& screen) override {
    screens.push_back(screen);
    return ScriptedTerminal::read_key(screen);
  }
  std::vector<Screen> screens;
};

// A blank row gives npos, and npos + 1 wraps to 0, so the result is an empty string; the blank-row
// checks depend on that.
std::string row_of(const Screen& s, int row) {
  std::string t = s.text(row, 1, 80);
  return t.substr(0, t.find_last_not_of(' ') + 1);
}

class Graph : public ::testing::Test {
 protected:
  // The loads are globals that outlive a test, so both are set here: the example as current, and
  // an empty comparison load until a test makes one.
  Graph() : con_(terminal_) {
    set_console(&con_);
    con_.set_style(style::normal);
    con_.clear();
    make_current(example_load());
    comparison_load = {};
  }
  // The global console pointer is dropped here because this body runs before con_ is destroyed;
  // otherwise it would dangle between tests.
  ~Graph() override {
    set_console(nullptr);
    current_load = {};
    comparison_load = {};
  }
  // at() throws on a missing recording, so a wrong index fails the test instead of reading past
  // the vector.
  const Screen& screen(size_t n) const { return terminal_.screens.at(n); }
  // Foreground and background of a cell.
  static std::pair<int, int> colours(const Screen& s, int row, int column) {
    const Cell& c = s.cell(row, column);
    return {c.fg, c.bg};
  }

  // Must stay declared before con_, which is built on it and destroyed first.
  RecordingTerminal terminal_;
  Console con_;
};

// The whole pictures, text and colours. The figures agree with a separate
// calculation: near zero 62.68 yd, far zero 100.00 yd, highest +0.087 in at
// 81.44 yd; for the .270 beside it 37.62, 206.29 and +1.540 at 123.40.
TEST_F(Graph, TheExampleLoadAloneAndBesideTheMountainLoad) {
  terminal_.add_keys({key::escape});
  show_graph();
  ASSERT_EQ(terminal_.screens.size(), 1u);
  EXPECT_TRUE(golden::matches_golden(screen(0), "graph_path"));
  // This looks at the live console after the return, not at a recording: the current attribute is
  // left on blue.
  EXPECT_EQ(con_.screen().attribute().bg, colour::blue);

  make_comparison(mountain_load());
  terminal_.add_keys({key::escape});
  show_comparison_graph();
  // The first picture is still in the list, so the comparison graph is index 1.
  ASSERT_EQ(terminal_.screens.size(), 2u);
  EXPECT_TRUE(golden::matches_golden(screen(1), "graph_comparison_path"));
}

TEST_F(Graph, ViewKeysHelpAndEsc) {
  // Screen 0 awaits 'x'. Screens 1 to 4 follow the four foreign keys, 5 follows 'd', 6 'W', 7 'p',
  // 8 'D', 9 is the help after F1, and 10 follows the 'z' that closes it. Letters work in either
  // case.
  terminal_.add_keys({'x', key::f2, key::up, ' ', 'd', 'W', 'p', 'D', key::f1, 'z', key::escape});
  show_graph();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  ASSERT_EQ(terminal_.screens.size(), 11u);
  // Keys that are not the screen's change nothing.
  for (size_t n = 1; n <= 4; ++n) EXPECT_EQ(screen(n), screen(0)) << n;
  EXPECT_EQ(row_of(screen(5), 6), "DROP, inches below the bore line");
  // Seven columns of label, the axis cross in column 8, then 18 half blocks of curve and 53 grid
  // dots, which together fill the 71 chart columns 9 to 79.
  EXPECT_EQ(row_of(screen(5), 7), "      0\xC5\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC" +
                                      std::string(53, '\xFA'));
  EXPECT_EQ(row_of(screen(5), 19), "    -20\xC5" + std::string(71, '\xFA'));
  EXPECT_EQ(row_of(screen(5), 22), "Drop at 250 yd  -15.77 in");
  EXPECT_EQ(screen(5).cell(24, 15).fg, colour::yellow);
  EXPECT_EQ(row_of(screen(6), 6), "WIND DRIFT, inches");
  EXPECT_EQ(row_of(screen(6), 22), "Wind drift at 250 yd  0.00 in");
  EXPECT_EQ(screen(7), screen(0));
  EXPECT_EQ(screen(9).text(3, 31, 17), "GRAPH HELP SCREEN");
  EXPECT_EQ(screen(9).cell(3, 31).bg, colour::light_grey);
  // Closing help returns to the view it was opened from, here drop, not to the path view shown at
  // the start.
  EXPECT_EQ(screen(10), screen(8));
}

TEST_F(Graph, LoadsThatCannotBeDrawnShowWhyAndReturnOnAKey) {
  struct Case {
    const char* field_value;
    // A member pointer lets each row choose which one field of the example load to spoil.
    std::string LoadTexts::*field;
    const char* notice;
  };
  const Case cases[] = {
      {"0", &LoadTexts::ballistic_coefficient, "No graph of this load: the ballistic coefficient is not above 0."},
      {"0", &LoadTexts::muzzle_velocity, "No graph of this load: the muzzle velocity is not above 0."},
      {"0", &LoadTexts::zero_range, "No graph of this load: the zero range is 0."},
      {"0", &LoadTexts::step_distance, "No graph of this load: the range step is below 1 yard."},
      {"\x01\x02", &LoadTexts::ballistic_coefficient,
       "No graph of this load: the ballistic coefficient is not above 0."},
  };
  for (const Case& c : cases) {
    LoadTexts texts = example_load();
    texts.*c.field = c.field_value;
    make_current(texts);
    // The terminal lives for the whole test, so the list is emptied for index 0 to mean this case.
    terminal_.screens.clear();
    terminal_.add_keys({'p'});  // a view key returns like any other
    show_graph();
    EXPECT_EQ(terminal_.keys_left(), 0u);
    ASSERT_EQ(terminal_.screens.size(), 1u);
    const Screen& s = screen(0);
    // Columns count from 1 and the division rounds down. The zero range notice has 43 characters:
    // (80 - 43) / 2 = 18, so it starts in column 18 after 17 spaces.
    const int column = (80 - static_cast<int>(std::string(c.notice).size())) / 2;
    EXPECT_EQ(row_of(s, 12), std::string(static_cast<size_t>(column - 1), ' ') + c.notice);
    EXPECT_EQ(s.cell(12, column).fg, colour::yellow);
    // No axis, label or curve may be left around the notice.
    for (int row = 6; row <= 23; ++row) {
      if (row != 12) {
        EXPECT_EQ(row_of(s, row), "") << c.notice << " row " << row;
      }
    }
    EXPECT_EQ(s.text(24, 24, 33), "  <<  Hit any key to return  >>  ");
    EXPECT_EQ(s.text(3, 21, 27), ".308 Win. Spitzer Boat Tail");
  }
}

TEST_F(Graph, OddLoadsStayInsideTheChart) {
  struct Case {
    const char* what;
    const char* bc;
    const char* velocity;
    const char* step;
    const char* sight_height;
    const char* zero_range;
    const char* elevation;
    const char* figures;  // when worked out
  };
  const Case cases[] = {
      {"slow, light and far", ".05", "100", "101", "1.5", "100", "0", ""},
      {"steep uphill", ".409", "2820", "25", "1.5", "100", "85", ""},
      {"high sight, short zero", ".409", "2820", "5", "9.9", "1", "0", ""},
      // The line of sight tilted down from the muzzle.
      {"zero behind the muzzle", ".409", "2820", "25", "1.5", "-50", "0",
       "Never crosses the line of sight   Highest -1.50 in at 0 yd"},
      // Sights below the bore: the path starts above the line of sight.
      {"sights below the bore", ".409", "2820", "25", "-1", "100", "0", "Near zero none   Far zero 100 yd"},
  };
  for (const Case& c : cases) {
    LoadTexts texts = example_load();
    texts.ballistic_coefficient = c.bc;
    texts.muzzle_velocity = c.velocity;
    texts.step_distance = c.step;
    texts.sight_height = c.sight_height;
    texts.zero_range = c.zero_range;
    texts.elevation_angle = c.elevation;
    // A full crosswind bends the drift curve, which for the plain example load stays at 0.00.
    texts.wind_speed = "99";
    texts.wind_angle = "90";
    make_current(texts);
    terminal_.screens.clear();
    // Three reads record the path, drop and drift views in turn.
    terminal_.add_keys({'d', 'w', key::escape});
    show_graph();
    ASSERT_EQ(terminal_.screens.size(), 3u) << c.what;
    if (*c.figures) {
      // Only as many columns as the expected text has are compared, so more figures may follow it.
      EXPECT_EQ(screen(0).text(22, 1, static_cast<int>(std::string(c.figures).size())), c.figures) << c.what;
    }
    for (const Screen& s : terminal_.screens) {
      // The axis corner and the last tick on the right would be overwritten by a curve that ran
      // out of the chart.
      EXPECT_EQ(s.text(20, 8, 1), "\xC0") << c.what;
      EXPECT_EQ(s.text(20, 79, 1), "\xC5") << c.what;
      for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) {
          const Cell& cell = s.cell(row, column);
          // Colour and block character together tell curve cells from labels, grid and titles.
          bool curve = cell.bg == colour::blue && cell.fg == colour::white &&
                       (cell.ch == 0xDB || cell.ch == 0xDC || cell.ch == 0xDF);
          if (curve) {
            EXPECT_TRUE(row >= 7 && row <= 19 && column >= 9 && column <= 79)
                << c.what << " row " << row << " column " << column;
          }
        }
      // Every tick label is a number that fits left of the axis.
      for (int row = 7; row <= 19; ++row) {
        std::string label = s.text(row, 1, 7);
        // Rows without an axis cross carry no tick, so their label columns are not checked.
        if (s.text(row, 8, 1) != "\xC5") continue;
        EXPECT_NE(label.find_first_not_of(' '), std::string::npos) << c.what << " row " << row;
        EXPECT_NO_THROW((void)std::stod(label)) << c.what << " " << label;
      }
    }
  }
}

TEST_F(Graph, BothLoadsOfTheComparisonAndBackToItsTable) {
  LoadTexts slower = example_load();
  slower.muzzle_velocity = "2400";
  slower.cartridge_name = ".308 Win. reduced load";
  make_comparison(slower);
  // Screens 0, 4 and 6 are the table, 1 and 2 the path, 3 the drop view and 5 the graph opened
  // again with a small 'g'; 'q' leaves the table.
  terminal_.add_keys({'G', 'x', 'd', key::escape, 'g', key::escape, 'q'});
  show_comparison();
  EXPECT_EQ(terminal_.keys_left(), 0u);
  ASSERT_EQ(terminal_.screens.size(), 7u);
  const Screen& table = screen(0);
  EXPECT_EQ(table.text(24, 6, 9), "<<Graph>>");
  // Column 8 is the G of the button, marked as its key; column 7 is still a bracket.
  EXPECT_EQ(table.cell(24, 8).fg, colour::light_red);
  EXPECT_EQ(table.cell(24, 8).bg, colour::black);
  EXPECT_EQ(table.cell(24, 7).fg, colour::white);
  EXPECT_EQ(table.text(24, 24, 33), "  <<  Hit any key to return  >>  ");
  EXPECT_EQ(table.text(24, 67, 9), "<<Print>>");

  const Screen& path = screen(1);
  EXPECT_EQ(screen(2), path);
  EXPECT_EQ(path.text(3, 28, 23), "COMPARE TWO LOADS: PATH");
  EXPECT_EQ(row_of(path, 6), cp437("██ Load 1: .308 Win. Spitzer Boat Tail  ██ Load 2: .308 Win. reduced load"));
  EXPECT_EQ(path.cell(6, 1).fg, colour::white);
  // The first legend entry takes 38 columns and two spaces follow, so the second starts in column
  // 41.
  EXPECT_EQ(path.cell(6, 41).fg, colour::yellow);
  // Figures of both loads, each worked separately.
  EXPECT_EQ(row_of(path, 22), "Load 1: Near zero 63 yd   Far zero 100 yd   Highest +0.09 in at 81 yd");
  EXPECT_EQ(row_of(path, 23), "Load 2: Near zero 45 yd   Far zero 100 yd   Highest +0.26 in at 73 yd");
  EXPECT_EQ(path.cell(22, 1).fg, colour::white);
  EXPECT_EQ(path.cell(23, 1).fg, colour::yellow);
  int first = 0, second = 0;
  for (int row = 7; row <= 19; ++row)
    for (int column = 9; column <= 79; ++column) {
      const Cell& c = path.cell(row, column);
      if (c.ch != 0xDB && c.ch != 0xDC && c.ch != 0xDF) continue;
      // Each comparison adds 0 or 1, counting curve cells by load colour to show that neither
      // curve is missing.
      first += c.fg == colour::white;
      second += c.fg == colour::yellow;
    }
  EXPECT_GT(first, 20);
  EXPECT_GT(second, 20);
  EXPECT_EQ(row_of(screen(3), 22), "Load 1: Drop at 250 yd  -15.77 in");
  EXPECT_EQ(row_of(screen(3), 23), "Load 2: Drop at 250 yd  -22.10 in");
  // Esc: the comparison table again, as it was.
  EXPECT_EQ(screen(4), table);
  EXPECT_EQ(screen(6), table);

  // A second load that cannot be drawn: the notice, then the table.
  comparison_load.bc_value = 0;
  terminal_.screens.clear();
  // 'g' opens the notice, the first 'x' dismisses it and the second leaves the table.
  terminal_.add_keys({'g', 'x', 'x'});
  show_comparison();
  ASSERT_EQ(terminal_.screens.size(), 3u);
  EXPECT_NE(row_of(screen(1), 12).find("No graph of load 2: the ballistic coefficient is not above 0."),
            std::string::npos);
  EXPECT_EQ(screen(1).text(3, 31, 17), "COMPARE TWO LOADS");
  EXPECT_EQ(screen(2).text(7, 7, 5), "RANGE");
}

// Loads the editors accept whose figures are far out: every figure whole on
// the line, none cut at the screen's edge. Worked separately: straight up
// the path keeps rising, 8.028 in at the chart's end; the load beside the
// example crosses at 99.990 and 1012625.2 yd, highest 2.5605e7 in at
// 509292.2 yd.
TEST_F(Graph, FarOutFiguresStayWholeOnTheLine) {
  LoadTexts up = example_load();
  up.elevation_angle = "90";
  make_current(up);
  terminal_.add_keys({key::escape});
  show_graph();
  ASSERT_EQ(terminal_.screens.size(), 1u);
  EXPECT_EQ(row_of(screen(0), 22), "Near zero 39 yd   Far zero none   Highest +8.03 in at 250 yd");

  make_current(example_load());
  LoadTexts far = example_load();
  far.muzzle_velocity = "3000";
  far.ballistic_coefficient = "9999";
  far.sight_height = "9999";
  far.elevation_angle = "60";
  make_comparison(far);
  terminal_.add_keys({key::escape});
  show_comparison_graph();
  ASSERT_EQ(terminal_.screens.size(), 2u);
  EXPECT_EQ(row_of(screen(1), 22), "Load 1: Near zero 63 yd   Far zero 100 yd   Highest +0.09 in at 81 yd");
  // The line is exactly 80 characters because one space, not three, separates the two zeros; with
  // the usual gap it would need 82.
  EXPECT_EQ(row_of(screen(1), 23), "Load 2: Near zero 100 yd Far zero 1012625 yd   Highest +2.56e+07 in at 509292 yd");

  // Only a file can hold a velocity of 1e-9 ft/s: a drop of 1.9814e90 in
  // at 9990 yd.
  LoadTexts crawl = example_load();
  crawl.muzzle_velocity = "1e-9";
  crawl.ballistic_coefficient = ".05";
  // The chart then ends at 9990 yd, ten times the step.
  crawl.step_distance = "999";
  make_current(crawl);
  terminal_.add_keys({'d', key::escape});
  show_graph();
  // One screen from the first load, one from the comparison and two from this one, so the drop
  // view is index 3.
  ASSERT_EQ(terminal_.screens.size(), 4u);
  EXPECT_EQ(row_of(screen(3), 22), "Drop at 9990 yd  -1.98e+90 in");
}

}  // namespace
