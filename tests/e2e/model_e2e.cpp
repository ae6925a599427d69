// The trajectory model chosen with --model or the folder's velocitra.conf,
// on the real program: the full screen marks it on row 6 and shows the
// command line's rows, at 80 x 25 and 80 x 24.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/e2e_helpers.h"

namespace {

// The command's output and error lines, then "status N".
std::string shell(const std::string& dir, const std::string& args) {
  return run_command("cd '" + dir + "' && env -u TERM timeout 10 " + VELOCITRA_BINARY + " " + args +
                     " </dev/null 2>&1; echo status $?");
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

void write_settings(const std::string& dir, const std::string& text) {
  std::ofstream(dir + "/velocitra.conf") << text;
}

// The table's header and rows as the command line gives them, and the
// same on the screen from the given row.
void expect_screen_table(TmuxSession& t, const std::vector<std::string>& table, int header_row) {
  t.capture();
  for (size_t i = 0; i < table.size(); ++i)
    EXPECT_EQ(t.line(header_row + static_cast<int>(i)), table[i]) << "screen row " << header_row + i;
}

const char* const g7_line = "G7 drag table · humidity 50 %";

}  // namespace

TEST(ModelE2E, ModelG7StartsTheFullScreenWithItsRowsMarkedOnRowSix) {
  std::string dir = make_run_folder();
  auto table = lines_of(shell(dir, "--table --model g7"));
  ASSERT_EQ(table.size(), 13u);
  ASSERT_EQ(table.back(), "status 0");
  table.pop_back();

  TmuxSession t(dir, "--model g7");
  to_main_screen(t);
  expect_screen_table(t, table, 7);
  EXPECT_EQ(t.line(6), std::string(32, ' ') + "G7 drag table");
  auto cells = t.capture_cells();
  EXPECT_EQ(cells[5][32].fg, 11);  // light cyan on blue
  EXPECT_EQ(cells[5][32].bg, 1);
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::filesystem::remove_all(dir);
}

TEST(ModelE2E, AFolderOfModelG7ShowsTheSameAt80By24AndKeepsDAndP) {
  std::string dir = make_run_folder();
  write_settings(dir, "# this folder's BCs are G7\nmodel = g7\nhumidity = 50\n");
  auto table = lines_of(shell(dir, "--table"));
  ASSERT_EQ(table.back(), "status 0");
  table.pop_back();
  {
    // Row 1 of the main screen is blank and left out: row 6 is the terminal's 5th.
    TmuxSession t(dir, "", "", "tmux-256color", "", 24);
    to_main_screen(t);
    expect_screen_table(t, table, 6);
    EXPECT_EQ(t.line(5), std::string(24, ' ') + g7_line);
    t.send("q");
    EXPECT_EQ(t.wait_exit(), 0);
  }
  {
    TmuxSession t(dir, "--model g7 -p");
    ASSERT_TRUE(t.wait_for("Initial Muzzle Velocity"));
    t.capture();
    EXPECT_EQ(t.line(6), std::string(24, ' ') + g7_line);
    t.send("x");
    ASSERT_TRUE(t.wait_for(menu_line));
    t.send("q");
    EXPECT_EQ(t.wait_exit(), 0);
  }
  std::filesystem::remove_all(dir);
}

TEST(ModelE2E, ARefusedSettingOrModelKeepsTheFullScreenFromStarting) {
  std::string dir = make_run_folder();
  std::string startup = read_bytes(dir + "/start.up");
  write_settings(dir, "model = g7\n\nhumidity = wet\n");
  EXPECT_EQ(shell(dir, ""),
            "velocitra: velocitra.conf line 3: humidity wet: not a number; humidity takes a number from 0 to 100 "
            "(percent)\nstatus 1\n");
  EXPECT_EQ(shell(dir, "--csv --model g1"), shell(dir, ""));
  std::filesystem::remove(dir + "/velocitra.conf");
  EXPECT_EQ(shell(dir, "--model g4 -d"),
            "velocitra: --model g4 is not a model: give one of spec, g1, g2, g5, g6, g7, g8\nstatus 2\n");
  EXPECT_EQ(shell(dir, "--model"), "velocitra: --model needs a name: one of spec, g1, g2, g5, g6, g7, g8\nstatus 2\n");
  EXPECT_EQ(read_bytes(dir + "/start.up"), startup);
  std::filesystem::remove_all(dir);
}
