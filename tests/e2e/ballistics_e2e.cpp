#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "e2e/e2e_helpers.h"

using namespace std::chrono_literals;

namespace {

void quit(TmuxSession& t, const std::string& dir) {
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace

TEST(Ballistics, MainScreenShowsTheTableInItsColours) {
  std::string dir = make_run_folder();
  TmuxSession t(dir);
  to_main_screen(t);
  t.capture();
  EXPECT_EQ(t.line(8), "       0      2820       2648       0.000        0.00    -1.50      0.00");
  EXPECT_EQ(t.line(12), "     100      2593       2239       0.111       -2.31     0.00      0.00");
  EXPECT_EQ(t.line(18), "     250      2287       1741       0.296      -15.77    -7.74      0.00");
  auto cells = t.capture_cells();
  EXPECT_EQ(cells[7][7].fg, 3);    // range 0, below the line of sight: cyan
  EXPECT_EQ(cells[11][7].fg, 15);  // the zero range: white
  EXPECT_EQ(cells[11][7].bg, 1);
  quit(t, dir);
}

TEST(Ballistics, FileKeyWritesDefaultLog) {
  std::string dir = make_run_folder();
  TmuxSession t(dir);
  to_main_screen(t);
  t.send("f");
  ASSERT_TRUE(t.wait_for("to accept DEFAULT.LOG."));
  t.send("Enter");
  ASSERT_TRUE(t.wait_for(menu_line));
  std::string log = read_bytes(dir + "/default.log");
  EXPECT_EQ(log.substr(0, 25), "<<<<BALLISTIC TABLE>>>>\r\n");
  EXPECT_NE(log.find("\r\n100      2593.21   2239.42    0.11097    -2.311    0.000    0.0\r\n"), std::string::npos);
  quit(t, dir);
}

TEST(Ballistics, PrintKeyWritesToThePrinterDestination) {
  std::string dir = make_run_folder();
  TmuxSession t(dir, "", "VELOCITRA_PRINTER=" + dir + "/prn.out");
  to_main_screen(t);
  t.send("r");
  ASSERT_TRUE(t.wait_for("Make sure your printer has paper, and is turned on."));
  t.send("x");
  ASSERT_TRUE(t.wait_for(menu_line));
  std::string printed = read_bytes(dir + "/prn.out");
  EXPECT_EQ(printed.substr(0, 30), "\r" + std::string(28, ' ') + "<");
  EXPECT_NE(printed.find("      Muzzle Velocity: 2820 feet/second\r\n"), std::string::npos);
  EXPECT_NE(printed.find("\r      250      2287       1741       0.296      -15.77     -7.74     0.00\r\n"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir + "/printer.txt"));
  quit(t, dir);
}

TEST(Ballistics, ParametersKeyShowsTheScreenAndReturns) {
  std::string dir = make_run_folder();
  TmuxSession t(dir);
  to_main_screen(t);
  t.send("p");
  ASSERT_TRUE(t.wait_for("Initial Muzzle Velocity"));
  t.capture();
  EXPECT_EQ(t.line(20), "  Drop at Zero Range:                2.31    inches below bore");
  EXPECT_EQ(t.line(17), "  Elevation Angle of Shot:           0°      from horizontal");
  t.send("x");
  ASSERT_TRUE(t.wait_for(menu_line));
  quit(t, dir);
}

TEST(Ballistics, StartOptionPShowsTheParametersFirst) {
  for (const char* option : {"-p", "-P"}) {
    std::string dir = make_run_folder();
    TmuxSession t(dir, option);
    // The title ends by itself; no key may reach the parameters screen early.
    ASSERT_TRUE(t.wait_for("Initial Muzzle Velocity", 15s)) << option;
    t.capture();
    EXPECT_EQ(t.line(8), "  Corrected Muzzle Velocity:         2820     feet/second");
    EXPECT_EQ(t.line(20), "  Drop at Zero Range:                2.31    inches below bore");
    EXPECT_EQ(t.line(22), "  Angle of Muzzle to LOS:            3.639    minutes of angle");
    t.send("x");
    ASSERT_TRUE(t.wait_for(menu_line));
    t.capture();
    EXPECT_EQ(t.line(12), "     100      2593       2239       0.111       -2.31     0.00      0.00");
    quit(t, dir);
  }
}
