#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "e2e/e2e_helpers.h"

using namespace std::chrono_literals;

TEST(Spine, MissingStartupFileShowsTheMessageThenSaysHowToGetOne) {
  struct Case {
    bool folder_named_startup;
    const char* says;
  };
  const Case cases[] = {
      {false, "velocitra: no start.up in this folder; velocitra --init writes a first load\n"},
      {true, "velocitra: start.up cannot be read: Is a directory\n"},
  };
  for (const Case& c : cases) {
    std::string dir = make_run_folder(false);
    if (c.folder_named_startup) std::filesystem::create_directory(dir + "/start.up");
    // The shell after it notes the exit status, which tmux may not learn.
    TmuxSession t(dir, "2>err.txt", "", "tmux-256color", "echo $? > status.txt");
    ASSERT_TRUE(t.wait_for("UNABLE TO OPEN START.UP", 15s));
    t.capture();
    EXPECT_EQ(t.line(12).substr(9), "UNABLE TO OPEN START.UP ... Hit any key to quit, then");
    EXPECT_EQ(t.line(13).substr(16), "run VELOCITRA II from the dirictory containing START.UP.");
    EXPECT_EQ(read_bytes(dir + "/err.txt"), "") << "written over the screen";
    t.send("x");
    for (int i = 0; i < 1000 && read_bytes(dir + "/status.txt").empty(); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(read_bytes(dir + "/status.txt"), "1\n") << c.says;
    EXPECT_EQ(read_bytes(dir + "/err.txt"), c.says);
    EXPECT_EQ(std::filesystem::is_directory(dir + "/start.up"), c.folder_named_startup);
    EXPECT_EQ(std::filesystem::exists(dir + "/start.up"), c.folder_named_startup);
    std::filesystem::remove_all(dir);
  }
}

TEST(Spine, TitleThenMainScreenWithExactTextsAndColours) {
  std::string dir = make_run_folder();
  TmuxSession t(dir);
  ASSERT_TRUE(t.wait_for(title_line));
  auto title = t.capture_cells();
  EXPECT_EQ(title[6][9].ch, "3");
  EXPECT_EQ(title[6][9].fg, 14);
  EXPECT_EQ(title[6][9].bg, 4);
  EXPECT_EQ(title[2][9].fg, 3);  // block letters in cyan
  to_main_screen(t);
  t.capture();
  EXPECT_EQ(t.line(3), "                 │  .308 Win. Spitzer Boat Tail  150 Grain  │██");
  EXPECT_EQ(t.line(7), "     RANGE    VELOC     ENERGY       TOF        DROP      PATH     DRIFT");
  EXPECT_EQ(t.line(21), "  │  Environ, Load, Param, Print, File,  Recoil, Database, Groups, Charge  │██");
  EXPECT_EQ(t.line(22), "  │   Zero, PBR, Coefficient, Graphs, Lead, Compare, System, Rifle, Quit   │██");
  EXPECT_EQ(t.line(24), "    " + [] {
    std::string s;
    for (int i = 0; i < 74; ++i) s += "█";
    return s;
  }());
  EXPECT_EQ(t.line(25), "   Select a function by hitting the letter highlighted in the function name");

  auto cells = t.capture_cells();
  auto at = [&](int row, int col) { return cells[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)]; };
  // Title box yellow on light grey, title red on light grey, shadow black.
  EXPECT_EQ(at(2, 18).fg, 14);
  EXPECT_EQ(at(2, 18).bg, 7);
  EXPECT_EQ(at(3, 21).fg, 4);
  EXPECT_EQ(at(3, 21).bg, 7);
  EXPECT_EQ(at(3, 62).fg, 0);
  EXPECT_EQ(at(7, 6).fg, 14);
  EXPECT_EQ(at(7, 6).bg, 1);
  EXPECT_EQ(at(25, 4).fg, 14);
  // Hot letters light red, the rest of the words black, on light grey.
  for (auto [row, col] : {std::pair{21, 6}, {21, 29}, {21, 69}, {22, 7}, {22, 41}, {22, 69}}) {
    EXPECT_EQ(at(row, col).fg, 12) << row << "," << col;
    EXPECT_EQ(at(row, col).bg, 7) << row << "," << col;
  }
  EXPECT_EQ(at(21, 7).fg, 0);
  EXPECT_EQ(at(21, 7).bg, 7);
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::filesystem::remove_all(dir);
}

TEST(Spine, QuitWritesTheStartupFileBackUnchanged) {
  for (const char* quit_key : {"q", "Q", "Escape"}) {
    std::string dir = make_run_folder();
    std::string before = read_bytes(dir + "/start.up");
    std::filesystem::last_write_time(dir + "/start.up", std::filesystem::file_time_type::clock::now() - 1h);
    auto old_time = std::filesystem::last_write_time(dir + "/start.up");
    TmuxSession t(dir);
    to_main_screen(t);
    auto sent = std::chrono::steady_clock::now();
    t.send(quit_key);
    EXPECT_EQ(t.wait_exit(), 0) << quit_key;
    if (std::string(quit_key) == "Escape") {
      EXPECT_LT(std::chrono::steady_clock::now() - sent, 500ms);
    }
    EXPECT_EQ(read_bytes(dir + "/start.up"), before) << quit_key;
    EXPECT_NE(std::filesystem::last_write_time(dir + "/start.up"), old_time) << "start.up was not rewritten";
    std::filesystem::remove_all(dir);
  }
}

TEST(Spine, ShellEscapeReturnsToARedrawnMainScreen) {
  std::string dir = make_run_folder();
  TmuxSession t(dir);
  to_main_screen(t);
  for (int round = 0; round < 2; ++round) {
    t.send("s");
    ASSERT_TRUE(t.wait_gone(menu_line));
    t.send("-l 'echo shell-is-here'");
    t.send("Enter");
    ASSERT_TRUE(t.wait_for("shell-is-here"));
    t.send("-l exit");
    t.send("Enter");
    ASSERT_TRUE(t.wait_for(menu_line));
    t.capture();
    EXPECT_EQ(t.line(7), "     RANGE    VELOC     ENERGY       TOF        DROP      PATH     DRIFT");
    EXPECT_EQ(t.capture().find("shell-is-here"), std::string::npos);
  }
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::filesystem::remove_all(dir);
}

TEST(Spine, CtrlCRestoresTheTerminalAndWritesNothing) {
  std::string dir = make_run_folder();
  std::filesystem::remove(dir + "/start.up");
  std::filesystem::copy_file(std::string(VELOCITRA_EXAMPLES) + "/start.up", dir + "/start.up");
  std::filesystem::last_write_time(dir + "/start.up", std::filesystem::file_time_type::clock::now() - 1h);
  auto old_time = std::filesystem::last_write_time(dir + "/start.up");
  TmuxSession t(dir);
  to_main_screen(t);
  t.send("C-c");
  EXPECT_EQ(t.wait_exit(), 130);
  EXPECT_EQ(std::filesystem::last_write_time(dir + "/start.up"), old_time);
  std::filesystem::remove_all(dir);
}
