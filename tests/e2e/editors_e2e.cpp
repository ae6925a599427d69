#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "e2e/e2e_helpers.h"

using namespace std::chrono_literals;

TEST(EditorsE2E, EnvironmentEditorChangesTheTemperatureKeptAfterQuitting) {
  std::string dir = make_run_folder();
  std::string before = read_bytes(dir + "/start.up");
  TmuxSession t(dir);
  to_main_screen(t);
  t.send("e");
  ASSERT_TRUE(t.wait_for("ENVIRONMENTAL VARIABLES"));
  t.send("Enter");
  t.send("-l 72");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("If unknown, use 29.92, ICAO standard pressure for input altitude."));
  t.capture();
  EXPECT_EQ(t.line(8), "    Enter Ambient Air Temp:                    72");
  auto cells = t.capture_cells();
  EXPECT_EQ(cells[8][54].ch, "<");
  EXPECT_TRUE(cells[8][54].blink);
  t.send("Escape");
  ASSERT_TRUE(t.wait_gone("ENVIRONMENTAL VARIABLES"));
  ASSERT_TRUE(t.wait_for(menu_line));
  t.capture();
  EXPECT_EQ(t.line(7), "     RANGE    VELOC     ENERGY       TOF        DROP      PATH     DRIFT");
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::string after = read_bytes(dir + "/start.up");
  ASSERT_EQ(after.size(), 94u);
  EXPECT_EQ(record_text(after, 12, 4), "72");
  EXPECT_EQ(after.substr(0, 12), before.substr(0, 12));
  EXPECT_EQ(after.substr(16), before.substr(16));
  std::filesystem::remove_all(dir);
}

TEST(EditorsE2E, LoadEditorChangesTheCartridgeNameShownInTheTitleBox) {
  std::string dir = make_run_folder();
  TmuxSession t(dir);
  to_main_screen(t);
  t.send("L");
  ASSERT_TRUE(t.wait_for("LOAD/RIFLE VARIABLES"));
  for (int i = 0; i < 8; ++i) t.send("Enter");
  ASSERT_TRUE(t.wait_for("Enter Cartridge Name:                   -> "));
  // Overtyping: blanks clear the old name's tail.
  t.send("-l '7mm-08 Rem 139 gr" + std::string(10, ' ') + "'");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for(menu_line));
  ASSERT_TRUE(t.wait_for("7mm-08 Rem 139 gr"));
  t.capture();
  EXPECT_EQ(t.line(3).find("LOAD/RIFLE"), std::string::npos);
  EXPECT_NE(t.line(3).find("7mm-08 Rem 139 gr" + std::string(12, ' ') + "150 Grain"), std::string::npos);
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_EQ(record_text(read_bytes(dir + "/start.up"), 36, 30), "7mm-08 Rem 139 gr" + std::string(10, ' '));
  std::filesystem::remove_all(dir);
}
