// Termination, hang-up and Ctrl-C end the full screen within a second
// whatever it is doing: at a key read, with a printer command running, with
// its output blocked on a terminal that reads no more. A printer command
// that takes long can be abandoned with Esc; one that fails says why.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "e2e/e2e_helpers.h"
#include "e2e/pty_program.h"

using namespace std::chrono_literals;

namespace {

struct QuitSignal {
  int number;
  const char* name;
};
const QuitSignal quit_signals[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};

// A command that neither reads nor listens to the usual signals.
const char* slow_printer = "VELOCITRA_PRINTER=\"|trap '' HUP TERM INT; sleep 20\"";
const char* printing_notice = "STAND BY....  PRINTING!";
const char* abandon_hint = "Still printing. Hit ESC to abandon the printout.";

// The shell notes the exit status and the terminal's modes once the program is gone.
const char* note_status = "echo $? > status.txt; stty -a > stty.txt";

void expect_shell_modes(const std::string& dir) {
  std::string modes = " " + read_bytes(dir + "/stty.txt");
  for (char& c : modes)
    if (c == '\n') c = ' ';
  for (const char* mode : {" icanon", " echo ", " icrnl", " isig", " ixon"})
    EXPECT_NE(modes.find(mode), std::string::npos) << mode;
}

// The printer command's process group, once the program has started it.
int printer_group(int program) {
  for (int i = 0; i < 200; ++i) {
    if (int child = first_child_of(program); child > 0) return child;
    std::this_thread::sleep_for(10ms);
  }
  return -1;
}

// R, and a key at the printer prompt.
void start_printout(TmuxSession& t) {
  t.send("r");
  ASSERT_TRUE(t.wait_for("Make sure your printer has paper, and is turned on."));
  t.send("x");
}

void start_slow_printout(TmuxSession& t) {
  start_printout(t);
  ASSERT_TRUE(t.wait_for(printing_notice));
}

// As to_main_screen does in tmux: a key the title's flush discards is sent again.
void to_main_screen(PtyProgram& program) {
  ASSERT_TRUE(program.wait_for(title_line));
  bool at_menu = false;
  // The main screen's last line, drawn in one colour.
  const char* main_screen = "Select a function by hitting the letter highlighted";
  for (int i = 0; i < 40 && !(at_menu = program.wait_for(main_screen, 250ms)); ++i) program.type(' ');
  ASSERT_TRUE(at_menu);
}

bool in_write(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  in >> number;
  return number == SYS_write;
}

bool blocked_in_write(int pid) {
  if (!in_write(pid)) return false;
  std::this_thread::sleep_for(50ms);
  return in_write(pid);
}

// User and system time the process has used, in clock ticks.
long cpu_ticks(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string skipped;
  for (int i = 0; i < 11; ++i) fields >> skipped;  // state .. cmajflt
  long user = 0, system = 0;
  fields >> user >> system;
  return user + system;
}

}  // namespace

TEST(SignalsE2E, EachEndsTheProgramWithinASecondAtAKeyAndWhileACommandPrints) {
  for (bool printing : {false, true}) {
    for (const QuitSignal& s : quit_signals) {
      SCOPED_TRACE(std::string(s.name) + (printing ? " while printing" : " in an editor"));
      std::string dir = make_run_folder();
      auto old_time = age_startup(dir);
      TmuxSession t(dir, "", printing ? slow_printer : "", "tmux-256color", note_status);
      to_main_screen(t);
      const int program = first_child_of(t.pid());
      ASSERT_GT(program, 0);
      int group = -1;
      if (printing) {
        start_slow_printout(t);
        group = printer_group(program);
        ASSERT_GT(group, 0);
      } else {
        t.send("L");
        ASSERT_TRUE(t.wait_for("LOAD/RIFLE VARIABLES"));
        t.send("-l 99");
      }
      if (s.number == SIGINT) t.send("C-c");  // typed, as a user does
      else ::kill(program, s.number);
      EXPECT_TRUE(gone_within(program, 1s));
      EXPECT_EQ(t.wait_exit(), 0);
      EXPECT_EQ(read_bytes(dir + "/status.txt"), std::to_string(128 + s.number) + "\n");
      expect_shell_modes(dir);
      if (printing) {
        EXPECT_FALSE(group_alive(group));
      }
      EXPECT_EQ(std::filesystem::last_write_time(dir + "/start.up"), old_time);
      std::filesystem::remove_all(dir);
    }
  }
}

TEST(SignalsE2E, EachEndsTheProgramWithinASecondWhileItsOutputIsBlocked) {
  struct Case {
    QuitSignal signal;
    bool printing;  // with the offer to abandon a printout up
  };
  const Case cases[] = {{quit_signals[0], false}, {quit_signals[1], false}, {quit_signals[2], false},
                        {quit_signals[0], true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.signal.name) + (c.printing ? " while printing" : ""));
    std::string dir = make_run_folder();
    auto old_time = age_startup(dir);
    std::vector<std::string> env;
    if (c.printing) env.push_back("VELOCITRA_PRINTER=|trap '' HUP TERM INT; sleep 20");
    PtyProgram program(dir, env);
    to_main_screen(program);
    int group = -1;
    if (c.printing) {
      program.type('r');
      ASSERT_TRUE(program.wait_for("Make sure your printer has paper, and is turned on."));
      program.type('x');
      ASSERT_TRUE(program.wait_for(abandon_hint));
      group = printer_group(program.pid());
      ASSERT_GT(group, 0);
    }
    // From here the terminal reads nothing; each resize draws the whole
    // screen again, until the terminal's buffer is full.
    winsize sizes[2] = {{25, 81, 0, 0}, {25, 80, 0, 0}};
    for (int i = 0; i < 400 && !blocked_in_write(program.pid()); ++i) {
      ::ioctl(program.master(), TIOCSWINSZ, &sizes[i % 2]);
      std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(blocked_in_write(program.pid()));
    ::kill(program.pid(), c.signal.number);
    const auto sent = std::chrono::steady_clock::now();
    EXPECT_EQ(program.wait_exit(3s, false), 128 + c.signal.number);
    EXPECT_LT(std::chrono::steady_clock::now() - sent, 1s);
    if (c.printing) {
      EXPECT_FALSE(group_alive(group));
    }
    // The terminal's modes are back although nothing more could be written.
    termios modes{};
    ASSERT_EQ(::tcgetattr(program.master(), &modes), 0);
    EXPECT_TRUE(modes.c_lflag & ICANON);
    EXPECT_TRUE(modes.c_lflag & ECHO);
    EXPECT_TRUE(modes.c_iflag & IXON);
    EXPECT_EQ(std::filesystem::last_write_time(dir + "/start.up"), old_time);
    std::filesystem::remove_all(dir);
  }
}

TEST(SignalsE2E, CtrlCReadAsAKeyEndsTheProgramAsTheSignalDoes) {
  std::string dir = make_run_folder();
  auto old_time = age_startup(dir);
  PtyProgram program(dir);
  to_main_screen(program);
  // With no interrupt character the terminal passes Ctrl-C on as a byte.
  termios modes{};
  ASSERT_EQ(::tcgetattr(program.master(), &modes), 0);
  modes.c_cc[VINTR] = _POSIX_VDISABLE;
  ASSERT_EQ(::tcsetattr(program.master(), TCSANOW, &modes), 0);
  program.type('L');
  ASSERT_TRUE(program.wait_for("LOAD/RIFLE VARIABLES"));
  program.type('9');
  program.type('\x03');
  EXPECT_EQ(program.wait_exit(), 130);
  ASSERT_EQ(::tcgetattr(program.master(), &modes), 0);
  EXPECT_TRUE(modes.c_lflag & ICANON);
  EXPECT_TRUE(modes.c_lflag & ECHO);
  EXPECT_EQ(std::filesystem::last_write_time(dir + "/start.up"), old_time);
  std::filesystem::remove_all(dir);
}

TEST(SignalsE2E, APrinterCommandThatTakesLongIsAbandonedWithEsc) {
  std::string dir = make_run_folder();
  TmuxSession t(dir, "", slow_printer);
  to_main_screen(t);
  start_slow_printout(t);
  const auto shown = std::chrono::steady_clock::now();
  const int group = printer_group(t.pid());
  ASSERT_GT(group, 0);
  const long ticks = cpu_ticks(t.pid());
  t.send("Escape");  // before the offer: not taken as the answer to it
  ASSERT_TRUE(t.wait_for(abandon_hint));
  const auto waited = std::chrono::steady_clock::now() - shown;
  EXPECT_GT(waited, 4s);
  EXPECT_LT(waited, 7s);
  EXPECT_NE(t.capture().find(printing_notice), std::string::npos);
  // The wait sleeps: a fifth of a second of processor time in five seconds at most.
  EXPECT_LT(cpu_ticks(t.pid()) - ticks, ::sysconf(_SC_CLK_TCK) / 5);
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(group_alive(group));
  t.send("x");  // any key but Esc leaves the printout alone
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(group_alive(group));
  t.send("Escape");
  ASSERT_TRUE(t.wait_for("Printing to |trap '' HUP TERM INT; sleep 20 abandoned."));
  EXPECT_NE(t.capture().find("The printout was not made. Hit any key to continue..."), std::string::npos);
  EXPECT_FALSE(group_alive(group));
  t.send("x");
  ASSERT_TRUE(t.wait_for(menu_line));
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::filesystem::remove_all(dir);
}

TEST(SignalsE2E, APrinterCommandThatTakesLongButEndsPrintsInFull) {
  std::string dir = make_run_folder();
  TmuxSession t(dir, "", "VELOCITRA_PRINTER='|sleep 6; cat > printed'");
  to_main_screen(t);
  start_slow_printout(t);
  ASSERT_TRUE(t.wait_for(abandon_hint, 10s));
  t.send("x");
  ASSERT_TRUE(t.wait_for(menu_line, 5s));
  EXPECT_NE(read_bytes(dir + "/printed").find("      Muzzle Velocity: 2820 feet/second\r\n"), std::string::npos);
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::filesystem::remove_all(dir);
}

TEST(SignalsE2E, AFailingPrinterCommandSaysWhyWithoutDrivingTheTerminal) {
  std::string dir = make_run_folder();
  // The command's first error line clears the screen if it reaches the terminal raw.
  TmuxSession t(dir, "", R"(VELOCITRA_PRINTER='|cat >/dev/null; printf "lp: \033[2Jon fire\nmore\n" >&2; exit 1')");
  to_main_screen(t);
  start_printout(t);
  ASSERT_TRUE(t.wait_for("Printout may be incomplete. Hit any key to continue..."));
  std::string screen = t.capture();
  EXPECT_NE(screen.find("Printing to |cat >/dev/null; printf"), std::string::npos) << screen;
  EXPECT_NE(screen.find(R"(lp: \x1b[2Jon fire)"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("more"), std::string::npos) << screen;
  t.send("x");
  ASSERT_TRUE(t.wait_for(menu_line));
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::filesystem::remove_all(dir);
}

TEST(SignalsE2E, AbandoningOneOfSeveralSheetsAbandonsThoseToCome) {
  std::string dir = make_run_folder();
  TmuxSession t(dir, "", slow_printer);
  to_main_screen(t);
  t.send("h");
  ASSERT_TRUE(t.wait_for("POWLEY charge"));
  t.send("p");
  ASSERT_TRUE(t.wait_for("How many forms do you need?"));
  t.send("3 Enter");
  ASSERT_TRUE(t.wait_for("Setup Printer then hit any key to print....."));
  t.send("Space");
  ASSERT_TRUE(t.wait_for(abandon_hint, 10s));
  EXPECT_NE(t.capture().find("Printing form number:       1"), std::string::npos);
  t.send("Escape");
  ASSERT_TRUE(t.wait_for("The printout was not made. Hit any key to continue..."));
  t.send("x");
  ASSERT_TRUE(t.wait_for(menu_line, 2s));
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::filesystem::remove_all(dir);
}
