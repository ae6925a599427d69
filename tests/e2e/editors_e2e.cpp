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
  // A temperature with no number in it is refused, not read as 0 °F.
  t.send("-l x5");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("Enter Ambient Air Temp:                    x5     ERROR"));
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

// An older start.up's "n/a": Enter keeps it where it faces no range, and Esc
// leaves the screen even where it does, the file keeping it.
TEST(EditorsE2E, StoredTextsWithNoNumberNeverHoldTheUserOnTheScreen) {
  std::string dir = make_run_folder();
  std::string record = read_bytes(dir + "/start.up");
  record.replace(12, 4, std::string("n/a\0", 4));
  record.replace(16, 6, std::string("n/a\0\0\0", 6));
  write_bytes(dir + "/start.up", record);
  TmuxSession t(dir);
  to_main_screen(t);
  t.send("e");
  ASSERT_TRUE(t.wait_for("ENVIRONMENTAL VARIABLES"));
  t.send("Enter");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("If unknown, use 29.92"));
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("Enter Air Pressure:                        n/a    ERROR"));
  t.send("Escape");
  ASSERT_TRUE(t.wait_gone("ENVIRONMENTAL VARIABLES"));
  ASSERT_TRUE(t.wait_for(menu_line));
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::string after = read_bytes(dir + "/start.up");
  EXPECT_EQ(record_text(after, 12, 4), "n/a");
  EXPECT_EQ(record_text(after, 16, 6), "n/a");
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

// The keys as a real terminal sends them, on the usual 24-row window (grid
// row r shows on line r - 1 there): Delete, Ctrl-K and Ctrl-U blank, Ctrl-J
// is Enter, other control keys are not stored, and junk after a number or a
// text with no number is refused.
TEST(EditorsE2E, ClearingKeysAndRefusedJunkOnA24RowTerminal) {
  std::string dir = make_run_folder();
  TmuxSession t(dir, "", "", "tmux-256color", "", 24);
  to_main_screen(t);
  t.send("e");
  ASSERT_TRUE(t.wait_for("ENVIRONMENTAL VARIABLES"));
  t.send("-l 6,000");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("Enter Altitude:                            6,000  ERROR"));
  t.send("C-u");
  t.send("-l 60");
  t.send("C-a");
  t.send("C-b");
  t.send("-l 00");
  t.send("C-j");
  ASSERT_TRUE(t.wait_for("Enter Ambient Air Temp:                    59     <-"));
  t.capture();
  EXPECT_EQ(t.line(6), "    Enter Altitude:                            6000");
  t.send("-l -");
  t.send("DC");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("Enter Ambient Air Temp:                    -      ERROR"));
  t.send("-l 4");
  t.send("DC");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("If unknown, use 24.76, ICAO standard pressure for input altitude."));
  t.send("Escape");
  ASSERT_TRUE(t.wait_for(menu_line));
  t.send("l");
  ASSERT_TRUE(t.wait_for("LOAD/RIFLE VARIABLES"));
  for (int i = 0; i < 8; ++i) t.send("Enter");
  ASSERT_TRUE(t.wait_for("Enter Cartridge Name:                   -> "));
  t.send("-l deer");
  t.send("C-k");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for(menu_line));
  ASSERT_TRUE(t.wait_for("deer  "));
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::string after = read_bytes(dir + "/start.up");
  ASSERT_EQ(after.size(), 94u);
  EXPECT_EQ(record_text(after, 6, 6), "6000 ");  // the fifth cell was blanked
  EXPECT_EQ(record_text(after, 12, 4), "4 ");
  std::string name = record_text(after, 36, 30);
  EXPECT_EQ(name.substr(0, 4), "deer");
  EXPECT_EQ(name.find_first_not_of(' ', 4), std::string::npos) << name;
  for (char c : after) EXPECT_TRUE(c == '\0' || static_cast<unsigned char>(c) >= ' ') << int(c);
  std::filesystem::remove_all(dir);
}
