#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "e2e/e2e_helpers.h"

using namespace std::chrono_literals;

namespace {

// Types each entry into the field being edited and confirms it.
void enter_fields(TmuxSession& t, std::initializer_list<const char*> entries) {
  for (const char* e : entries) {
    std::string typed = e;
    if (!typed.empty()) t.send("-l '" + typed + "'");
    t.send("Enter");
  }
}

}  // namespace

TEST(ChargeE2E, ResultAndDetailsOfACartridge) {
  std::string dir = make_run_folder();
  TmuxSession t(dir);
  to_main_screen(t);
  t.send("h");
  ASSERT_TRUE(t.wait_for("POWLEY charge"));
  t.send("i");
  ASSERT_TRUE(t.wait_for("Enter Barrel Length:"));
  // A .223 Remington: 55-grain boat-tail bullet in a 20-inch barrel.
  enter_fields(t, {"95.2", "124.3", "55.0", ".750", ".224", "1.750", "2.250", ".080", ".180", "20.0"});
  ASSERT_TRUE(t.wait_for("<<Return to Program>>"));
  t.capture();
  EXPECT_EQ(t.line(7), "    Enter Weight of Empty Cartridge:              95.20");
  EXPECT_EQ(t.line(16), "    Enter Barrel Length:                          20.0");
  EXPECT_EQ(t.line(18), " CALCULATED LOAD OF IMR CANISTER POWDER");
  EXPECT_EQ(t.line(20), "    Use 23.0 grains of IMR 3031.");
  EXPECT_EQ(t.line(24), "              <<Detailed Information>>  or  <<Return to Program>>");
  auto cells = t.capture_cells();
  EXPECT_EQ(cells[23][16].fg, 12);  // the D
  EXPECT_EQ(cells[23][16].bg, 0);
  t.send("d");
  ASSERT_TRUE(t.wait_for("CALCULATED LOAD DETAILS"));
  t.capture();
  EXPECT_EQ(t.line(7), "     Seating depth:                  0.250 inches");
  EXPECT_EQ(t.line(8), "     Expansion ratio:                7.8");
  EXPECT_EQ(t.line(9), "     Mass ratio:                     0.42");
  EXPECT_EQ(t.line(11), "     Starting load:                  23.02 grains");
  EXPECT_EQ(t.line(12), "     Powder to use:                  IMR 3031.");
  EXPECT_EQ(t.line(13), "     Expected muzzle velocity:       3070 feet/second");
  EXPECT_EQ(t.line(14), "     Estimated chamber pressure:     46083 c.u.p");
  EXPECT_EQ(t.line(24), "                      Hit any key to return to program");
  t.send("x");
  ASSERT_TRUE(t.wait_for(menu_line));
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::filesystem::remove_all(dir);
}

TEST(ChargeE2E, OneFormIsPrintedBeforeTheInput) {
  std::string dir = make_run_folder();
  TmuxSession t(dir);
  to_main_screen(t);
  t.send("h");
  ASSERT_TRUE(t.wait_for("POWLEY charge"));
  t.send("o");
  ASSERT_TRUE(t.wait_for("Setup Printer then hit any key to print....."));
  t.send("Space");
  ASSERT_TRUE(t.wait_for("Enter Barrel Length:"));
  std::string sheet = read_bytes(dir + "/printer.txt");
  EXPECT_EQ(sheet.size(), 1610u);
  EXPECT_NE(sheet.find("<<< WEIGHTS AND MEASURES SHEET >>>"), std::string::npos);
  // The entries cannot be left half done: q is only typed into the field.
  enter_fields(t, {"q", "10.0", "66.0", "150.0", "1.100", ".308", "2.015", "2.800", "", "", "24.0"});
  ASSERT_TRUE(t.wait_for("Use 43.1 grains of IMR 4064/4320/4895."));
  t.send("Enter");
  ASSERT_TRUE(t.wait_for(menu_line));
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::filesystem::remove_all(dir);
}

TEST(ChargeE2E, MainHelpStaysForItsPauseThenAKeyReturns) {
  std::string dir = make_run_folder();
  TmuxSession t(dir);
  to_main_screen(t);
  t.send("F1");
  ASSERT_TRUE(t.wait_for("BALLISTICS TABLE HELP SCREEN"));
  auto shown = std::chrono::steady_clock::now();
  t.capture();
  EXPECT_EQ(t.line(7), "   E  -------  Change or view the 'Environment' variables.");
  EXPECT_EQ(t.line(23), "   Q/ESC ----  Quit VELOCITRA II.");
  EXPECT_EQ(t.line(25), "                    Hit any key to return to VELOCITRA II");
  auto cells = t.capture_cells();
  EXPECT_EQ(cells[6][3].fg, 14);
  EXPECT_EQ(cells[6][3].bg, 4);
  EXPECT_EQ(cells[6][15].fg, 15);
  // A key pressed during the pause ends the screen once the pause is over.
  t.send("z");
  ASSERT_TRUE(t.wait_for(menu_line));
  EXPECT_GE(std::chrono::steady_clock::now() - shown, 500ms);
  t.capture();
  EXPECT_EQ(t.line(7), "     RANGE    VELOC     ENERGY       TOF        DROP      PATH     DRIFT");
  EXPECT_EQ(t.capture().find("HELP SCREEN"), std::string::npos);
  // The key was used up by the help screen: the menu is still waiting.
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::filesystem::remove_all(dir);
}
