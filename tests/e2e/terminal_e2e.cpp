// Terminal events: resizing, an 8-colour terminal, Ctrl-C.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "e2e/e2e_helpers.h"

using namespace std::chrono_literals;

namespace {

const char* size_notice = "VELOCITRA II needs a terminal of 80 x 25.";

std::filesystem::file_time_type age_startup(const std::string& dir) {
  std::filesystem::last_write_time(dir + "/start.up", std::filesystem::file_time_type::clock::now() - 1h);
  return std::filesystem::last_write_time(dir + "/start.up");
}

}  // namespace

TEST(TerminalE2E, ResizeBelowTheScreenHoldsKeysBackAndRedraws) {
  std::string dir = make_run_folder();
  TmuxSession t(dir);
  to_main_screen(t);
  t.send("e");
  ASSERT_TRUE(t.wait_for("ENVIRONMENTAL VARIABLES"));
  t.resize(70, 20);
  ASSERT_TRUE(t.wait_for(size_notice));
  // Typed while too small: held back, not lost and not typed anywhere else.
  t.send("-l 1234");
  std::this_thread::sleep_for(200ms);
  EXPECT_NE(t.capture().find(size_notice), std::string::npos);
  t.resize(80, 25);
  ASSERT_TRUE(t.wait_gone(size_notice));
  ASSERT_TRUE(t.wait_for("ENVIRONMENTAL VARIABLES"));
  ASSERT_TRUE(t.wait_for("1234"));
  t.capture();
  EXPECT_EQ(t.line(7).substr(0, 51), "    Enter Altitude:                            1234");
  t.send("Enter");
  t.send("Escape");
  ASSERT_TRUE(t.wait_for(menu_line));
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_EQ(read_bytes(dir + "/start.up").substr(6, 6), std::string("1234\0\0", 6));
  std::filesystem::remove_all(dir);
}

TEST(TerminalE2E, EightColourTerminalShowsBrightColoursBold) {
  std::string dir = make_run_folder();
  TmuxSession t(dir, "", "", "screen");
  to_main_screen(t);
  auto cells = t.capture_cells();
  const TermCell& hot = cells[20][5];  // the E of Environ, light red
  EXPECT_EQ(hot.ch, "E");
  EXPECT_EQ(hot.fg, 4);
  EXPECT_TRUE(hot.bold);
  EXPECT_EQ(hot.bg, 7);
  const TermCell& word = cells[20][6];  // black on light grey
  EXPECT_EQ(word.fg, 0);
  EXPECT_FALSE(word.bold);
  EXPECT_EQ(cells[2][22].fg, 4);  // title red on light grey
  EXPECT_EQ(cells[2][22].bg, 7);
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::filesystem::remove_all(dir);
}

TEST(TerminalE2E, CtrlCInAnEditorRestoresTheTerminalAndWritesNothing) {
  std::string dir = make_run_folder();
  auto old_time = age_startup(dir);
  // The shell notes the exit status and the terminal's modes once the program is gone.
  TmuxSession t(dir, "", "", "tmux-256color", "echo $? > status.txt; stty -a > stty.txt");
  to_main_screen(t);
  t.send("L");
  ASSERT_TRUE(t.wait_for("LOAD/RIFLE VARIABLES"));
  t.send("-l 99");
  t.send("C-c");
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_EQ(read_bytes(dir + "/status.txt"), "0\n");
  std::string modes = " " + read_bytes(dir + "/stty.txt");
  for (char& c : modes)
    if (c == '\n') c = ' ';
  for (const char* mode : {" icanon", " echo ", " icrnl", " opost", " onlcr", " isig"})
    EXPECT_NE(modes.find(mode), std::string::npos) << mode;
  EXPECT_EQ(std::filesystem::last_write_time(dir + "/start.up"), old_time);
  std::filesystem::remove_all(dir);
}

TEST(TerminalE2E, AltKeysAreNotTakenAsEsc) {
  std::string dir = make_run_folder();
  TmuxSession t(dir);
  to_main_screen(t);
  // Esc would quit here; Alt keys are ignored like other extended keys.
  t.send("M-e");
  t.send("M-q");
  t.send("g");
  ASSERT_TRUE(t.wait_for("Graphics are not supported under this build"));
  t.send("x");
  ASSERT_TRUE(t.wait_for(menu_line));
  // In an editor Esc would end it before the value is typed.
  t.send("e");
  ASSERT_TRUE(t.wait_for("ENVIRONMENTAL VARIABLES"));
  t.send("M-x");
  t.send("-l 7");
  t.send("Enter");
  t.send("Escape");
  ASSERT_TRUE(t.wait_for(menu_line));
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_EQ(read_bytes(dir + "/start.up").substr(6, 6), std::string("7\0\0\0\0\0", 6));
  std::filesystem::remove_all(dir);
}

TEST(TerminalE2E, NumbersKeepTheDecimalPointInADecimalCommaLocale) {
  std::string locales = make_run_folder(false);
  run_command("localedef -i de_DE -f UTF-8 " + locales + "/de_DE.UTF-8 >/dev/null 2>&1");
  if (!std::filesystem::exists(locales + "/de_DE.UTF-8")) {
    std::filesystem::remove_all(locales);
    GTEST_SKIP() << "no German locale can be made here";
  }
  std::string dir = make_run_folder();
  TmuxSession t(dir, "", "LOCPATH=" + locales + " LC_ALL=de_DE.UTF-8");
  to_main_screen(t);
  t.capture();
  // .409 read as 0 would leave no table; a comma would show 0,000.
  EXPECT_NE(t.line(8).find("2820       2648       0.000       -0.00    -1.50"), std::string::npos) << t.line(8);
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::filesystem::remove_all(dir);
  std::filesystem::remove_all(locales);
}

TEST(TerminalE2E, CtrlBackslashEndsLikeCtrlC) {
  std::string dir = make_run_folder();
  auto old_time = age_startup(dir);
  TmuxSession t(dir, "", "", "tmux-256color", "echo $? > status.txt; stty -a > stty.txt");
  to_main_screen(t);
  t.send("'C-\\'");
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_EQ(read_bytes(dir + "/status.txt"), "0\n");
  EXPECT_NE((" " + read_bytes(dir + "/stty.txt")).find(" echo "), std::string::npos);
  EXPECT_EQ(std::filesystem::last_write_time(dir + "/start.up"), old_time);
  std::filesystem::remove_all(dir);
}

TEST(TerminalE2E, KeySequencesTheTerminalDescriptionDoesNotKnowAreIgnoredWhole) {
  std::string dir = make_run_folder();
  // vt100 knows no Alt-arrow or Shift-F5: their sequences end in letters such as A.
  TmuxSession t(dir, "", "", "vt100");
  to_main_screen(t);
  t.send("M-Up");  // Esc [ 1 ; 3 A: the A must not open the target lead screen
  t.send("S-F5");
  t.send("e");
  ASSERT_TRUE(t.wait_for("ENVIRONMENTAL VARIABLES"));
  t.send("C-Left");  // Esc [ 1 ; 5 D
  t.send("-l 7");
  t.send("Enter");
  t.send("Escape");
  ASSERT_TRUE(t.wait_for(menu_line));
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_EQ(read_bytes(dir + "/start.up").substr(6, 6), std::string("7\0\0\0\0\0", 6));
  std::filesystem::remove_all(dir);
}

TEST(TerminalE2E, CtrlSDoesNotFreezeTheScreen) {
  std::string dir = make_run_folder();
  TmuxSession t(dir);
  to_main_screen(t);
  t.send("C-s");
  t.send("g");
  ASSERT_TRUE(t.wait_for("Graphics are not supported under this build", 3s));
  t.send("x");
  ASSERT_TRUE(t.wait_for(menu_line));
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::filesystem::remove_all(dir);
}

TEST(TerminalE2E, ACLocaleDrawsBoxesWithTheTerminalsLineDrawingSet) {
  std::string dir = make_run_folder();
  // The C locale has no box-drawing characters: the boxes would be blank.
  TmuxSession t(dir, "", "LANG=C LC_ALL=C");
  to_main_screen(t);
  // Shift-out, then the title box's corner and lines in the line-drawing set.
  std::string with_charset = run_command("tmux -L " + t.socket() + " capture-pane -p -e -t 0");
  EXPECT_NE(with_charset.find("\x0elqqqqqqqqqq"), std::string::npos) << with_charset;
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::filesystem::remove_all(dir);
}
