#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "e2e/e2e_helpers.h"

using namespace std::chrono_literals;

namespace {

const char* path_figures = "Near zero 63 yd   Far zero 100 yd   Highest +0.09 in at 81 yd";

}  // namespace

TEST(GraphE2E, TheExampleLoadInEveryViewThenBackToTheMenu) {
  std::string dir = make_run_folder();
  std::string before = read_bytes(dir + "/start.up");
  TmuxSession t(dir);
  to_main_screen(t);
  t.send("g");
  ASSERT_TRUE(t.wait_for(path_figures));
  t.capture();
  EXPECT_EQ(t.line(3), "          │         .308 Win. Spitzer Boat Tail  150 Grain         │██");
  EXPECT_EQ(t.line(6), "PATH, inches above (+) or below (-) the line of sight");
  EXPECT_TRUE(t.line(9).starts_with("      0┼──────────▄▄▄▄▄▄▄▄▀▀▀")) << t.line(9);
  EXPECT_TRUE(t.line(20).starts_with("       └───────┼──────┼─")) << t.line(20);
  EXPECT_EQ(t.line(21), " yards  0      25     50     75    100    125    150    175    200    225    250");
  EXPECT_EQ(t.line(24), " <<Path>>  <<Drop>>  <<Wind drift>>          <<F1 Help>>     <<Esc Return>>");
  auto cells = t.capture_cells();
  EXPECT_EQ(cells[8][9].fg, 12);   // the line of sight
  EXPECT_EQ(cells[8][19].fg, 15);  // the curve
  EXPECT_EQ(cells[8][19].bg, 1);
  EXPECT_EQ(cells[19][30].fg, 3);  // the range axis
  EXPECT_EQ(cells[23][3].fg, 12);  // P

  t.send("x");  // not one of the graph's keys
  t.send("d");
  ASSERT_TRUE(t.wait_for("Drop at 250 yd  -15.77 in"));
  t.send("W");
  ASSERT_TRUE(t.wait_for("Wind drift at 250 yd  0.00 in"));
  t.send("F1");
  ASSERT_TRUE(t.wait_for("GRAPH HELP SCREEN"));
  t.send("Space");
  ASSERT_TRUE(t.wait_for("Wind drift at 250 yd  0.00 in"));
  t.send("p");
  ASSERT_TRUE(t.wait_for(path_figures));
  t.send("Escape");
  ASSERT_TRUE(t.wait_for(menu_line));
  ASSERT_TRUE(t.wait_gone("Near zero"));
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_EQ(read_bytes(dir + "/start.up"), before);
  std::filesystem::remove_all(dir);
}

TEST(GraphE2E, BothLoadsOfTheComparisonInTheCLocale) {
  std::string dir = make_run_folder();
  TmuxSession t(dir, "", "LANG=C LC_ALL=C");
  to_main_screen(t);
  t.send("m");
  ASSERT_TRUE(t.wait_for("<N> to create a new load"));
  t.send("n");
  ASSERT_TRUE(t.wait_for("ENVIRONMENTAL VARIABLES - LOAD 2"));
  t.send("Escape");
  ASSERT_TRUE(t.wait_for("LOAD/RIFLE VARIABLES - LOAD 2"));
  t.send("Escape");
  ASSERT_TRUE(t.wait_for("<<Graph>>"));
  t.send("g");
  ASSERT_TRUE(t.wait_for("COMPARE TWO LOADS: PATH"));
  t.capture();
  EXPECT_EQ(t.line(22), std::string("Load 1: ") + path_figures);
  EXPECT_EQ(t.line(23), std::string("Load 2: ") + path_figures);
  // The axes in the terminal's line-drawing set: corner, lines and crosses.
  std::string with_charset = run_command("tmux -L " + t.socket() + " capture-pane -p -e -t 0");
  EXPECT_NE(with_charset.find("mqqqqqqqnqqqqqqn"), std::string::npos) << with_charset;
  t.send("Escape");
  ASSERT_TRUE(t.wait_for("RANGE   VEL1   VEL2"));
  t.send("Space");
  ASSERT_TRUE(t.wait_for(menu_line));
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::filesystem::remove_all(dir);
}
