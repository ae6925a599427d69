// Terminal events: resizing, an 8-colour terminal, Ctrl-C, a terminal that
// goes away, terminals the program cannot use, plain character sets.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "e2e/e2e_helpers.h"
#include "e2e/pty_program.h"

using namespace std::chrono_literals;

namespace {

const char* size_notice = "VELOCITRA II needs a terminal of 80 x 24.";

// Polls the screen without a pause, so that the moment it appears is known closely.
std::chrono::steady_clock::time_point when_shown(TmuxSession& t, const std::string& text) {
  auto end = std::chrono::steady_clock::now() + 10s;
  while (t.capture().find(text) == std::string::npos && std::chrono::steady_clock::now() < end) {
  }
  return std::chrono::steady_clock::now();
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

TEST(TerminalE2E, OneColumnShortOfEightyByTwentyFourAsksForIt) {
  std::string dir = make_run_folder();
  TmuxSession t(dir, "", "", "tmux-256color", "", 24);
  to_main_screen(t);
  t.resize(79, 24);
  ASSERT_TRUE(t.wait_for(size_notice));
  t.capture();
  EXPECT_EQ(t.line(1), size_notice);
  EXPECT_EQ(t.line(2), "Please enlarge this window.");
  t.resize(80, 24);
  ASSERT_TRUE(t.wait_gone(size_notice));
  ASSERT_TRUE(t.wait_for(menu_line));
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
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
  EXPECT_EQ(read_bytes(dir + "/status.txt"), "130\n");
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
  ASSERT_TRUE(t.wait_for("<<Esc Return>>"));
  t.send("Escape");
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
  EXPECT_NE(t.line(8).find("2820       2648       0.000        0.00    -1.50"), std::string::npos) << t.line(8);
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
  EXPECT_EQ(read_bytes(dir + "/status.txt"), "131\n");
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
  ASSERT_TRUE(t.wait_for("<<Esc Return>>", 3s));
  t.send("Escape");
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

TEST(TerminalE2E, HangUpDuringTheShellEscapeEndsTheProgram) {
  // Run directly, the program is told of the hang-up by SIGHUP. Run from a
  // shell, the signal goes to that shell and to the command processor only,
  // and the program learns of it from the terminal itself.
  for (bool run_from_a_shell : {false, true}) {
    std::string dir = make_run_folder();
    auto old_time = age_startup(dir);
    TmuxSession t(dir, "", "", "tmux-256color", run_from_a_shell ? "true" : "");
    to_main_screen(t);
    const int pid = run_from_a_shell ? first_child_of(t.pid()) : t.pid();
    ASSERT_GT(pid, 0);
    t.send("s");
    t.send("-l 'echo shell-is''-here'");
    t.send("Enter");
    ASSERT_TRUE(t.wait_for("shell-is-here")) << run_from_a_shell;
    run_command("tmux -L " + t.socket() + " kill-server");
    EXPECT_TRUE(gone_within(pid, 2s)) << run_from_a_shell;
    if (!process_gone(pid)) ::kill(pid, SIGKILL);
    EXPECT_EQ(std::filesystem::last_write_time(dir + "/start.up"), old_time);
    std::filesystem::remove_all(dir);
  }
}

TEST(TerminalE2E, HangUpWithoutAControllingTerminalEndsTheProgram) {
  std::string dir = make_run_folder();
  // In a session of its own the program has no controlling terminal, so no
  // SIGHUP comes: the terminal's end of input must end it.
  TmuxSession t(dir, "", "setsid -w");
  to_main_screen(t);
  const int pid = first_child_of(t.pid());
  ASSERT_GT(pid, 0);
  run_command("tmux -L " + t.socket() + " kill-server");
  EXPECT_TRUE(gone_within(pid, 2s));
  if (!process_gone(pid)) ::kill(pid, SIGKILL);
  std::filesystem::remove_all(dir);
}

TEST(TerminalE2E, RefusesToStartOnATerminalItCannotDrive) {
  struct Case {
    const char* env;
    const char* term;
    const char* args;
    std::string says;
  };
  std::vector<Case> cases = {
      {"", "dumb", "2>err.txt", "velocitra: TERM=dumb is a terminal type that cannot move the cursor\n"},
      {"", "no-such-terminal", "2>err.txt", "velocitra: TERM=no-such-terminal is not a terminal type known here\n"},
      {"env -u TERM", "tmux-256color", "2>err.txt",
       "velocitra: TERM is not set; give the terminal's type, e.g. TERM=xterm-256color\n"},
      {"", "tmux-256color", ">out.txt 2>err.txt",
       "velocitra: standard output is not a terminal; the full screen needs one\n"},
  };
  // Types of today's terminals that a minimal Debian lacks: the message names
  // the package that has each (tried only where it is not installed).
  for (auto [type, package] : {std::pair{"xterm-kitty", "kitty-terminfo"}, std::pair{"foot", "foot-terminfo"},
                               std::pair{"alacritty", "ncurses-term"}})
    if (run_command(std::string("infocmp ") + type + " >/dev/null 2>&1; echo $?") != "0\n")
      cases.push_back({"", type, "2>err.txt",
                       std::string("velocitra: TERM=") + type + " is not installed; its package is " + package + "\n"});
  for (const Case& c : cases) {
    std::string dir = make_run_folder();
    auto old_time = age_startup(dir);
    {
      TmuxSession t(dir, c.args, c.env, c.term, "echo $? > status.txt");
      for (int i = 0; i < 500 && read_bytes(dir + "/status.txt").empty(); ++i) std::this_thread::sleep_for(10ms);
      EXPECT_EQ(t.capture().find(title_line), std::string::npos) << c.says;
    }
    EXPECT_EQ(read_bytes(dir + "/status.txt"), "1\n") << c.says;
    EXPECT_EQ(read_bytes(dir + "/err.txt"), c.says);
    EXPECT_LE(c.says.size(), 80u + 1) << "wider than the screen: " << c.says;
    EXPECT_EQ(read_bytes(dir + "/out.txt"), "") << c.says;
    EXPECT_EQ(std::filesystem::last_write_time(dir + "/start.up"), old_time) << c.says;
    std::filesystem::remove_all(dir);
  }
}

TEST(TerminalE2E, RefusesToStartWithoutATerminal) {
  const char* ways[] = {
      "TERM=xterm-256color timeout 5 " VELOCITRA_BINARY " </dev/null >out.txt 2>err.txt",
      "TERM=xterm-256color timeout 5 setsid -w " VELOCITRA_BINARY " </dev/null >out.txt 2>err.txt",
  };
  for (const char* way : ways) {
    std::string dir = make_run_folder();
    auto old_time = age_startup(dir);
    EXPECT_EQ(run_command("cd " + dir + " && " + way + "; echo $?"), "1\n") << way;
    EXPECT_EQ(read_bytes(dir + "/err.txt"), "velocitra: standard input is not a terminal; the full screen needs one\n");
    EXPECT_EQ(read_bytes(dir + "/out.txt"), "");
    EXPECT_EQ(std::filesystem::last_write_time(dir + "/start.up"), old_time);
    std::filesystem::remove_all(dir);
  }
}

TEST(TerminalE2E, ShellNamedWithoutAPathIsFoundAndOneThatCannotRunIsReported) {
  std::string dir = make_run_folder();
  {
    TmuxSession t(dir, "", "SHELL=sh");
    to_main_screen(t);
    t.send("s");
    t.send("-l 'echo found''-in-path'");
    t.send("Enter");
    ASSERT_TRUE(t.wait_for("found-in-path"));
    t.send("-l exit");
    t.send("Enter");
    ASSERT_TRUE(t.wait_for(menu_line));
    t.send("q");
    EXPECT_EQ(t.wait_exit(), 0);
  }
  {
    TmuxSession t(dir, "", "SHELL=/no/such/shell");
    to_main_screen(t);
    t.send("s");
    ASSERT_TRUE(t.wait_for("Cannot run the shell /no/such/shell:"));
    EXPECT_NE(t.capture().find("No such file or directory. Hit any key to continue..."), std::string::npos);
    t.send("x");
    ASSERT_TRUE(t.wait_for(menu_line));
    t.send("q");
    EXPECT_EQ(t.wait_exit(), 0);
  }
  std::filesystem::remove_all(dir);
}

TEST(TerminalE2E, AKeyJustAfterTheTitleAppearsEndsItAndTheMenuDiscardsIt) {
  std::string dir = make_run_folder();
  TmuxSession t(dir);
  auto shown = when_shown(t, title_line);
  std::this_thread::sleep_for(5ms);
  t.send("g");  // would open the graphs message if it reached the menu
  ASSERT_TRUE(t.wait_for(menu_line));
  // Well before the title would have ended by itself.
  EXPECT_LT(std::chrono::steady_clock::now() - shown, 2500ms);
  t.send("e");
  ASSERT_TRUE(t.wait_for("ENVIRONMENTAL VARIABLES"));
  t.send("Escape");
  ASSERT_TRUE(t.wait_for(menu_line));
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::filesystem::remove_all(dir);
}

TEST(TerminalE2E, AKeyRepeatingEvery10MsDoesNotHoldTheTitle) {
  std::string dir = make_run_folder();
  PtyProgram program(dir);
  std::atomic<bool> typing{true};
  // x does nothing at the menu.
  std::thread typist([&] {
    while (typing) {
      program.type('x');
      std::this_thread::sleep_for(10ms);
    }
  });
  const bool title_shown = program.wait_for(title_line);
  auto shown = std::chrono::steady_clock::now();
  // The main screen's last line, drawn once the title has ended.
  const bool main_screen = program.wait_for("Select a function by hitting the letter highlighted", 6s);
  auto ended = std::chrono::steady_clock::now();
  typing = false;
  typist.join();
  ASSERT_TRUE(title_shown);
  ASSERT_TRUE(main_screen);
  EXPECT_LT(ended - shown, 3s);
  program.type('q');
  EXPECT_EQ(program.wait_exit(), 0);
  std::filesystem::remove_all(dir);
}

TEST(TerminalE2E, ACLocaleDrawsShadowsInTheLineDrawingSetsHalfTone) {
  std::string dir = make_run_folder();
  // xterm's line-drawing set has no full block: curses alone would put '#'.
  TmuxSession t(dir, "", "LANG=C LC_ALL=C", "xterm-256color");
  to_main_screen(t);
  t.capture();
  EXPECT_EQ(t.line(3).substr(17), "x  .308 Win. Spitzer Boat Tail  150 Grain  xaa");
  EXPECT_EQ(t.line(5), "                   " + std::string(44, 'a'));
  std::string with_charset = run_command("tmux -L " + t.socket() + " capture-pane -p -e -t 0");
  EXPECT_NE(with_charset.find("\x0e" + std::string(44, 'a')), std::string::npos) << with_charset;
  EXPECT_EQ(t.capture().find('#'), std::string::npos);
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::filesystem::remove_all(dir);
}

TEST(TerminalE2E, MonochromeTerminalSetsRowsBelowTheLineOfSightApart) {
  std::string dir = make_run_folder();
  TmuxSession t(dir, "", "", "vt100");
  to_main_screen(t);
  auto cells = t.capture_cells();
  // Rows 8 to 10 lie below the line of sight (cyan), row 11 above it (white).
  for (int row : {8, 9, 10, 13}) EXPECT_FALSE(cells[static_cast<size_t>(row - 1)][7].bold) << row;
  for (int row : {11, 12}) EXPECT_TRUE(cells[static_cast<size_t>(row - 1)][7].bold) << row;
  EXPECT_EQ(cells[10][7].ch, "5");
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::filesystem::remove_all(dir);
}
