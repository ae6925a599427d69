#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "e2e/e2e_helpers.h"

using namespace std::chrono_literals;

namespace {

const char* choice_line = "<N> to create a new load";
const char* comparison_title = "COMPARE TWO LOADS";
const char* hint_line = "<<  Hit any key to return  >>";

// A name typed over the default on a database name prompt.
void type_database_name(TmuxSession& t, const std::string& name) {
  ASSERT_TRUE(t.wait_for("Database Files Available"));
  t.send("-l '" + name + std::string(8 - name.size(), ' ') + "'");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("LOAD DATABASE"));
}

}  // namespace

TEST(CompareE2E, NewLoadWithEscTwiceComparesTheCurrentLoadWithItself) {
  std::string dir = make_run_folder();
  std::string before = read_bytes(dir + "/start.up");
  TmuxSession t(dir);
  to_main_screen(t);
  t.capture();
  std::string main_row = t.line(12);
  t.send("m");
  ASSERT_TRUE(t.wait_for(choice_line));
  t.send("x");
  t.send("F1");
  t.send("n");
  ASSERT_TRUE(t.wait_for("ENVIRONMENTAL VARIABLES - LOAD 2"));
  t.send("Escape");
  ASSERT_TRUE(t.wait_for("LOAD/RIFLE VARIABLES - LOAD 2"));
  t.send("Escape");
  ASSERT_TRUE(t.wait_for(hint_line));
  t.capture();
  EXPECT_NE(t.line(3).find(comparison_title), std::string::npos);
  EXPECT_EQ(t.line(7), "      RANGE   VEL1   VEL2 │  ENG1  ENG2 │  PATH1   PATH2 │ DRIFT1 DRIFT2");
  EXPECT_EQ(t.line(9), "       0      2820   2820 │ 2648   2648 │  -1.50   -1.50 │  0.00    0.00");
  EXPECT_EQ(t.line(19), "       250    2287   2287 │ 1741   1741 │  -7.74   -7.74 │  0.00    0.00");
  EXPECT_EQ(t.line(21), "   Load 1 - .308 Win. Spitzer Boat Tail   150 grain bullet, 0.409 B.C.");
  EXPECT_EQ(t.line(22), "   Load 2 - .308 Win. Spitzer Boat Tail   150 grain bullet, 0.409 B.C.");
  auto cells = t.capture_cells();
  EXPECT_EQ(cells[8][21].fg, 14);  // VEL2 in yellow
  EXPECT_EQ(cells[8][14].fg, 15);  // VEL1 in white
  EXPECT_EQ(cells[21][3].fg, 14);

  t.send("Space");
  ASSERT_TRUE(t.wait_for(menu_line));
  ASSERT_TRUE(t.wait_gone(comparison_title));
  t.capture();
  EXPECT_EQ(t.line(12), main_row);
  EXPECT_NE(t.line(3).find(".308 Win. Spitzer Boat Tail  150 Grain"), std::string::npos);
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_EQ(read_bytes(dir + "/start.up"), before);
  EXPECT_FALSE(std::filesystem::exists(dir + "/printer.txt"));
  std::filesystem::remove_all(dir);
}

TEST(CompareE2E, ARecordFromADatabaseAgainstAChangedCurrentLoadAndPrinted) {
  std::string dir = make_run_folder();
  TmuxSession t(dir, "", "VELOCITRA_PRINTER=" + dir + "/paper.txt");
  to_main_screen(t);
  // Save the current load in deer.dta with the browser's Add Current.
  t.send("d");
  type_database_name(t, "deer");
  t.send("c");
  ASSERT_TRUE(t.wait_for("1-   .308 Win. Spitzer Boat Tail     150 grain"));
  t.send("Escape");
  ASSERT_TRUE(t.wait_for(menu_line));
  ASSERT_EQ(read_bytes(dir + "/deer.dta").size(), 95u);
  // A faster current load.
  t.send("l");
  ASSERT_TRUE(t.wait_for("LOAD/RIFLE VARIABLES"));
  t.send("-l 3100");
  t.send("Enter");
  t.send("Escape");
  ASSERT_TRUE(t.wait_for(menu_line));
  ASSERT_TRUE(t.wait_for("       0      3100"));

  t.send("M");
  ASSERT_TRUE(t.wait_for(choice_line));
  t.send("D");
  type_database_name(t, "deer");
  ASSERT_TRUE(t.wait_for("Next, Previous, Select, View, Exit"));
  t.send("s");
  ASSERT_TRUE(t.wait_for("Enter the number of the load..."));
  t.send("1");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("ENVIRONMENTAL VARIABLES - LOAD 2"));
  t.send("Escape");
  ASSERT_TRUE(t.wait_for("LOAD/RIFLE VARIABLES - LOAD 2"));
  t.capture();
  EXPECT_EQ(t.line(7), "    Enter Muzzle Velocity:                     2820   <-");
  t.send("Escape");
  ASSERT_TRUE(t.wait_for(hint_line));
  t.capture();
  EXPECT_EQ(t.line(9).substr(0, 25), "       0      3100   2820");
  EXPECT_EQ(t.line(22), "   Load 2 - .308 Win. Spitzer Boat Tail   150 grain bullet, 0.409 B.C.");

  t.send("p");
  ASSERT_TRUE(t.wait_for("Hit ESC to quit, or any other key to start printing."));
  t.send("Enter");
  ASSERT_TRUE(t.wait_for(menu_line));
  ASSERT_TRUE(t.wait_for("       0      3100"));
  std::string paper = read_bytes(dir + "/paper.txt");
  EXPECT_EQ(paper.substr(0, 54), std::string(25, ' ') + "<<<COMPARE TWO LOADS>>>\r\n\r\r\n\r");
  EXPECT_NE(paper.find("\r   0      3100  2820   "), std::string::npos);
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::filesystem::remove_all(dir);
}
