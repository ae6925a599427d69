#include "platform/curses_terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "console/cp437.h"
#include "console/keys.h"
#include "platform/program_exit.h"
#include "platform/quit_signals.h"

namespace {

struct sigaction curses_resize_action {};

// Curses notes the new size in its own handler; this one runs it, then wakes
// the read.
void on_resize_signal(int sig, siginfo_t* info, void* context) {
  const int saved = errno;
  const struct sigaction& curses = curses_resize_action;
  if (curses.sa_flags & SA_SIGINFO) {
    if (curses.sa_sigaction) curses.sa_sigaction(sig, info, context);
  } else if (curses.sa_handler != SIG_DFL && curses.sa_handler != SIG_IGN && curses.sa_handler) {
    curses.sa_handler(sig);
  }
  errno = saved;
  wake();
}

timespec monotonic_now() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return now;
}

// Whole milliseconds, rounded up, from now to the deadline; 0 once it has passed.
int milliseconds_until(const timespec& deadline) {
  const timespec now = monotonic_now();
  const long long ns = (static_cast<long long>(deadline.tv_sec) - now.tv_sec) * 1'000'000'000LL +
                       (deadline.tv_nsec - now.tv_nsec);
  if (ns <= 0) return 0;
  return static_cast<int>(std::min<long long>((ns + 999'999) / 1'000'000, 24LL * 3600 * 1000));
}

// The terminal has gone away: a hang-up, an error, or the end of its input.
[[noreturn]] void hang_up() {
  request_quit(SIGHUP);
  throw ProgramExit{};
}

enum class Woken { input, timeout, event, other };

// Sleeps until the terminal has input, a signal arrives, the event
// descriptor (-1: none) is readable or the deadline (none: no limit) passes.
Woken wait_for_input(const timespec* deadline, int event_fd) {
  int ms = -1;
  if (deadline) {
    ms = milliseconds_until(*deadline);
    if (ms == 0) return Woken::timeout;
  }
  // poll skips the descriptors that are -1.
  pollfd fds[3] = {{STDIN_FILENO, POLLIN, 0}, {wake_fd(), POLLIN, 0}, {event_fd, POLLIN, 0}};
  const int n = ::poll(fds, 3, ms);
  if (n < 0) {
    if (errno == EINTR || errno == EAGAIN) return Woken::other;
    hang_up();  // a poll that keeps failing would spin
  }
  if (fds[1].revents & POLLIN) drain_wake_fd();
  if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) hang_up();
  if (fds[0].revents & POLLIN) return Woken::input;
  return fds[2].revents ? Woken::event : Woken::other;
}

// After the terminal was reported readable and curses found no key in it:
// true when what is readable is the end of input rather than bytes.
bool input_ended() {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  if (::poll(&fd, 1, 0) <= 0) return false;
  if (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
  int unread = 0;
  return ::ioctl(STDIN_FILENO, FIONREAD, &unread) == 0 && unread == 0;
}

// Whether the terminal's line-drawing set has the character (in its VT100 name).
bool line_drawing_has(char vt100) {
  const char* pairs = tigetstr(const_cast<char*>("acsc"));
  if (pairs == nullptr || pairs == reinterpret_cast<char*>(-1)) return false;
  for (size_t i = 0; pairs[i] && pairs[i + 1]; i += 2)
    if (pairs[i] == vt100) return true;
  return false;
}

bool blank_glyph(uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; }

// PC colour numbers to curses (ANSI) numbers.
constexpr short ansi_of[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                              COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

int map_curses_key(int kind, wint_t ch) {
  if (kind == KEY_CODE_YES) {
    switch (ch) {
      case KEY_ENTER: return key::enter;
      case KEY_BACKSPACE: return key::backspace;
      case KEY_UP: return key::up;
      case KEY_DOWN: return key::down;
      case KEY_LEFT: return key::left;
      case KEY_RIGHT: return key::right;
      case KEY_HOME: return key::home;
      case KEY_END: return key::end;
      case KEY_PPAGE: return key::page_up;
      case KEY_NPAGE: return key::page_down;
      case KEY_IC: return key::insert;
      case KEY_DC: return key::del;
      case KEY_BTAB: return 0x0F00;
      default: break;
    }
    for (int f = 1; f <= 10; ++f)
      if (ch == static_cast<wint_t>(KEY_F(f))) return key::f1 + (f - 1) * 0x100;
    if (ch == static_cast<wint_t>(KEY_F(11))) return key::f11;
    if (ch == static_cast<wint_t>(KEY_F(12))) return key::f12;
    return -1;
  }
  if (ch == '\n' || ch == '\r') return key::enter;
  if (ch == 127 || ch == 8) return key::backspace;
  if (ch == 0) return -1;
  return unicode_to_cp437(static_cast<char32_t>(ch));
}

// The PC's extended key for Alt and a letter or digit, or -1.
int alt_key(wint_t ch) {
  static constexpr const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr int first_scan[] = {0x10, 0x1E, 0x2C};
  if (ch >= 'A' && ch <= 'Z') ch = ch - 'A' + 'a';
  for (int r = 0; r < 3; ++r)
    for (int i = 0; rows[r][i]; ++i)
      if (ch == static_cast<wint_t>(rows[r][i])) return (first_scan[r] + i) * 0x100;
  if (ch >= '1' && ch <= '9') return static_cast<int>(0x78 + (ch - '1')) * 0x100;
  if (ch == '0') return 0x81 * 0x100;
  return -1;
}

// Reads the rest of an Esc [ sequence, up to its final byte.
void skip_sequence_parameters() {
  for (int i = 0; i < 16; ++i) {
    wint_t ch = 0;
    if (get_wch(&ch) != OK || ch < 0x20 || ch > 0x3F) return;
  }
}

// Alt and a key arrive as Esc followed at once by that key: it is taken as
// the PC's Alt key (never as Esc, which would quit or end a screen). A lone
// Esc, or Esc before another Esc or a function key, stays Esc.
int escape_or_alt() {
  timeout(0);
  wint_t next = 0;
  int kind = get_wch(&next);
  if (kind == ERR) return key::escape;
  if (kind == OK && (next == '[' || next == 'O')) {
    // A key sequence the terminal description does not know (Esc [ ... final
    // byte, or Esc O and one byte): ignored whole, so that none of it arrives
    // as typed characters.
    wint_t more = 0;
    int more_kind = get_wch(&more);
    if (more_kind == ERR) return alt_key(next);
    if (more_kind == KEY_CODE_YES || more == 27) {
      if (more_kind == KEY_CODE_YES) ungetch(static_cast<int>(more));
      else unget_wch(static_cast<wchar_t>(more));
      return alt_key(next);
    }
    if (next == '[' && more >= 0x20 && more <= 0x3F) skip_sequence_parameters();
    return -1;
  }
  if (kind == OK && next != 27) return alt_key(next);
  if (kind == KEY_CODE_YES) ungetch(static_cast<int>(next));
  else unget_wch(static_cast<wchar_t>(next));
  return key::escape;
}

// A cell's glyph where the locale's character set has no box drawing or
// blocks (the C locale): the terminal's line-drawing set, or the nearest
// plain character.
chtype narrow_glyph(uint8_t ch, chtype block) {
  if (ch >= 32 && ch < 127) return ch;
  switch (cp437_to_unicode(ch)) {
    case U'─': case U'═': return ACS_HLINE;
    case U'│': case U'║': return ACS_VLINE;
    case U'┌': case U'╔': return ACS_ULCORNER;
    case U'┐': case U'╗': return ACS_URCORNER;
    case U'└': case U'╚': return ACS_LLCORNER;
    case U'┘': case U'╝': return ACS_LRCORNER;
    case U'┼': case U'╬': return ACS_PLUS;
    case U'├': case U'╠': return ACS_LTEE;
    case U'┤': case U'╣': return ACS_RTEE;
    case U'┬': case U'╦': return ACS_TTEE;
    case U'┴': case U'╩': return ACS_BTEE;
    case U'█': case U'▀': case U'▄': case U'▌': case U'▐': return block;
    case U'░': case U'▒': case U'▓': return ACS_CKBOARD;
    case U'°': return ACS_DEGREE;
    case U'±': return ACS_PLMINUS;
    case U'↑': return ACS_UARROW;
    case U'↓': return ACS_DARROW;
    case U'←': return ACS_LARROW;
    case U'→': return ACS_RARROW;
    case U'·': case U'∙': case U'•': return ACS_BULLET;
    default: return ch == 0 ? ' ' : '?';
  }
}

// What endwin sends to leave the program's screen: plain attributes and
// colours, the cursor shown at the bottom left, the keypad and the
// alternate screen left.
std::string screen_reset_bytes() {
  std::string bytes;
  auto add = [&](const char* capability) {
    const char* s = tigetstr(const_cast<char*>(capability));
    if (s != nullptr && s != reinterpret_cast<char*>(-1)) bytes += s;
  };
  add("sgr0");
  add("op");
  add("cnorm");
  add("rmkx");
  const char* cup = tigetstr(const_cast<char*>("cup"));
  if (cup != nullptr && cup != reinterpret_cast<char*>(-1))
    if (const char* s = tiparm(cup, LINES - 1, 0)) bytes += s;
  add("rmcup");
  return bytes;
}

}  // namespace

int row_left_out(const Screen& screen) {
  auto blank = [&](int row) {
    const Cell& first = screen.cell(row, 1);
    for (int c = 1; c <= Screen::cols; ++c) {
      const Cell& cell = screen.cell(row, c);
      if (!blank_glyph(cell.ch) || cell.bg != first.bg) return false;
    }
    return true;
  };
  if (blank(1)) return 1;
  for (int r = Screen::rows; r > 1; --r)
    if (blank(r)) return r;
  return 1;
}

CursesTerminal::CursesTerminal() {
  // Only the character set comes from the environment: numbers are read and
  // printed with a decimal point whatever the user's locale.
  std::setlocale(LC_CTYPE, "");
  unicode_ = MB_CUR_MAX > 1;
  termios shell_modes{};
  const bool have_modes = ::tcgetattr(STDIN_FILENO, &shell_modes) == 0;
  initscr();
  active_ = true;
  cbreak();
  noecho();
  nonl();
  // Ctrl-S must not stop the output (the program would look hung until Ctrl-Q).
  termios modes{};
  if (::tcgetattr(STDIN_FILENO, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    def_prog_mode();
  }
  keypad(stdscr, TRUE);
  set_escdelay(25);
  // An update is never cut short by typed keys: each goes out whole.
  typeahead(-1);
  line_drawing_block_ = line_drawing_has('0');
  if (has_colors()) {
    start_color();
    if (COLORS >= 16 && COLOR_PAIRS > 128) {
      colour_mode_ = ColourMode::sixteen;
      for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 16; ++fg) {
          short f = fg < 8 ? ansi_of[fg] : static_cast<short>(ansi_of[fg - 8] + 8);
          init_pair(pair_of(fg, bg), f, ansi_of[bg]);
        }
    } else if (COLOR_PAIRS >= 64) {
      // 64 pairs: pair 0 (the terminal's default) is made light grey on black.
      colour_mode_ = ColourMode::eight;
      assume_default_colors(COLOR_WHITE, COLOR_BLACK);
      for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 8; ++fg)
          if (pair_of(fg, bg) != 0) init_pair(pair_of(fg, bg), ansi_of[fg], ansi_of[bg]);
    }
  }
  struct sigaction resize{}, current{};
  sigaction(SIGWINCH, nullptr, &current);
  if (!(current.sa_flags & SA_SIGINFO) || current.sa_sigaction != on_resize_signal) curses_resize_action = current;
  resize.sa_sigaction = on_resize_signal;
  sigemptyset(&resize.sa_mask);
  resize.sa_flags = SA_RESTART | SA_SIGINFO;
  sigaction(SIGWINCH, &resize, nullptr);
  // Until the screen has once been left and taken back, curses sends its
  // output after every cursor move, so that one update takes dozens of
  // writes. Left here, the screen comes back with the first update; the
  // program's terminal modes come back at once.
  endwin();
  reset_prog_mode();
  if (have_modes) set_terminal_reset(STDOUT_FILENO, shell_modes, screen_reset_bytes());
}

short CursesTerminal::pair_of(int fg, int bg) const {
  if (colour_mode_ == ColourMode::sixteen) return static_cast<short>(bg * 16 + fg + 1);
  if (colour_mode_ == ColourMode::eight) return static_cast<short>((bg * 8 + fg) ^ 7);
  return 0;
}

CursesTerminal::~CursesTerminal() { restore(); }

void CursesTerminal::restore() {
  if (!active_) return;
  active_ = false;
  endwin();
  forget_terminal_reset();
}

bool CursesTerminal::large_enough() const { return LINES >= Screen::rows - 1 && COLS >= Screen::cols; }

void CursesTerminal::show_size_notice() {
  erase();
  attrset(A_NORMAL);
  mvaddstr(0, 0, "VELOCITRA II needs a terminal of 80 x 24.");
  mvaddstr(1, 0, "Please enlarge this window.");
  refresh();
  full_repaint_ = true;
}

void CursesTerminal::show(const Screen& screen) {
  if (!large_enough()) {
    show_size_notice();
    return;
  }
  if (shown_ && !full_repaint_ && screen == last_shown_) return;
  if (full_repaint_) {
    clearok(curscr, TRUE);
    full_repaint_ = false;
  }
  last_shown_ = screen;
  shown_ = true;
  // Without a block of its own the line-drawing set shows blocks and shadows
  // as its half tone, not as the '#' curses would put in their place.
  const chtype block = line_drawing_block_ ? ACS_BLOCK : ACS_CKBOARD;
  // A terminal one row short shows the grid less one blank row.
  const int left_out = LINES < Screen::rows ? row_left_out(screen) : 0;
  auto line_of = [&](int row) { return row - 1 - (left_out != 0 && row > left_out ? 1 : 0); };
  for (int r = 1; r <= Screen::rows; ++r) {
    if (r == left_out) continue;
    const int y = line_of(r);
    for (int c = 1; c <= Screen::cols; ++c) {
      const Cell& cell = screen.cell(r, c);
      attr_t attrs = A_NORMAL;
      int fg = cell.fg;
      if (colour_mode_ != ColourMode::sixteen && fg >= 8) {
        fg -= 8;
        attrs |= A_BOLD;
      }
      if (cell.blink) attrs |= A_BLINK;
      if (!unicode_) {
        mvaddch(y, c - 1,
                narrow_glyph(cell.ch, block) | attrs | static_cast<chtype>(COLOR_PAIR(pair_of(fg, cell.bg))));
        continue;
      }
      wchar_t wc[2] = {static_cast<wchar_t>(cell.ch == 0 ? U' ' : cp437_to_unicode(cell.ch)), 0};
      cchar_t cc;
      setcchar(&cc, wc, attrs, pair_of(fg, cell.bg), nullptr);
      mvadd_wch(y, c - 1, &cc);
    }
  }
  // A cursor on the row left out shows where the next row begins.
  move(std::min(line_of(screen.cursor_row()), LINES - 1), screen.cursor_column() - 1);
  refresh();
}

int CursesTerminal::next_key(const Screen& screen, const timespec* deadline, int event_fd) {
  bool readable = false;
  for (;;) {
    if (quit_signal()) throw ProgramExit{};
    timeout(0);
    wint_t ch = 0;
    int kind = get_wch(&ch);
    if (kind == ERR) {
      // Readable with nothing in it: the end of input, which never changes.
      if (readable && input_ended()) hang_up();
      const Woken woken = wait_for_input(deadline, event_fd);
      if (woken == Woken::timeout || woken == Woken::event) return -1;
      readable = woken == Woken::input;
      continue;
    }
    readable = false;
    // Ctrl-C as a key, where the terminal makes no signal of it (raw mode,
    // another interrupt key): it ends the program as the signal does.
    if (kind == OK && ch == 3) {
      request_quit(SIGINT);
      continue;
    }
    if (kind == KEY_CODE_YES && ch == KEY_RESIZE) {
      full_repaint_ = true;
      show(screen);
      if (large_enough() && !pending_.empty()) return -1;  // held keys go first
      continue;
    }
    int code = map_curses_key(kind, ch);
    if (kind == OK && ch == 27) code = escape_or_alt();
    if (code < 0) continue;
    if (!large_enough()) {
      // Held back until the terminal is large enough again.
      pending_.push_back(code);
      continue;
    }
    return code;
  }
}

int CursesTerminal::read_key(const Screen& screen) {
  show(screen);
  while (pending_.empty() || !large_enough()) {
    int code = next_key(screen, nullptr);
    if (code >= 0) pending_.push_back(code);
  }
  int code = pending_.front();
  pending_.pop_front();
  return code;
}

bool CursesTerminal::key_waiting(const Screen& screen) {
  show(screen);
  if (!pending_.empty() && large_enough()) return true;
  const timespec now = monotonic_now();
  int code = next_key(screen, &now);
  if (code >= 0) pending_.push_back(code);
  return !pending_.empty() && large_enough();
}

bool CursesTerminal::wait_for_key(const Screen& screen, long second) {
  show(screen);
  const timespec deadline{static_cast<time_t>(second), 0};
  while (pending_.empty() || !large_enough()) {
    int code = next_key(screen, &deadline);
    if (code >= 0) pending_.push_back(code);
    else if (milliseconds_until(deadline) == 0) break;
  }
  return !pending_.empty() && large_enough();
}

bool CursesTerminal::wait_for_key_or(const Screen& screen, int event_fd) {
  show(screen);
  while (pending_.empty() || !large_enough()) {
    int code = next_key(screen, nullptr, event_fd);
    if (code >= 0) pending_.push_back(code);
    else if (pollfd fd{event_fd, POLLIN, 0}; ::poll(&fd, 1, 0) > 0) return false;
  }
  return true;
}

void CursesTerminal::wait_until(const Screen& screen, long second) {
  show(screen);
  const timespec deadline{static_cast<time_t>(second), 0};
  while (milliseconds_until(deadline) > 0) {
    int code = next_key(screen, &deadline);
    if (code >= 0) pending_.push_back(code);
  }
}

void CursesTerminal::discard_keys() {
  pending_.clear();
  flushinp();
}

long CursesTerminal::clock_seconds() {
  // The pauses count seconds that pass: a wall clock set back would stretch them.
  return static_cast<long>(monotonic_now().tv_sec);
}

namespace {

// Waits for the command processor to end. When the program is told to end
// meanwhile (a hang-up, termination), the processor is hung up on too and
// given a moment to go, so that the program still ends within a second.
void wait_for_child(pid_t child) {
  bool hung_up = false;
  for (int waited_ms = 0;;) {
    if (quit_signal() && !hung_up) {
      ::kill(child, SIGHUP);
      hung_up = true;
    }
    int status = 0;
    const pid_t done = ::waitpid(child, &status, hung_up ? WNOHANG : 0);
    if (done == child || (done < 0 && errno != EINTR)) return;
    if (hung_up) {
      if (waited_ms >= 300) return;
      const timespec slice{0, 20'000'000};
      ::nanosleep(&slice, nullptr);
      waited_ms += 20;
    }
  }
}

}  // namespace

std::optional<std::string> CursesTerminal::run_command_processor() {
  const char* env = std::getenv("SHELL");
  const std::string shell = env && *env ? env : "/bin/sh";
  // The child reports here why the shell could not be run; a successful
  // exec closes it unwritten.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return "Cannot start the shell:\n" + std::string(std::strerror(errno)) + ".";
  def_prog_mode();
  endwin();
  struct sigaction ignore{}, old_int{}, old_quit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);
  pid_t child = fork();
  if (child == 0) {
    for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGXFSZ}) signal(sig, SIG_DFL);
    ::close(report[0]);
    char* argv[] = {const_cast<char*>(shell.c_str()), nullptr};
    execvp(argv[0], argv);
    const int error = errno;
    if (::write(report[1], &error, sizeof error) < 0) {
      // The parent then sees a shell that ended at once.
    }
    _exit(127);
  }
  std::optional<std::string> failure;
  const int fork_error = errno;
  ::close(report[1]);
  if (child < 0) {
    failure = "Cannot start the shell:\n" + std::string(std::strerror(fork_error)) + ".";
  } else {
    int error = 0;
    ssize_t got;
    while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (got == static_cast<ssize_t>(sizeof error))
      failure = "Cannot run the shell " + shell + ":\n" + std::strerror(error) + ".";
    wait_for_child(child);
  }
  ::close(report[0]);
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  if (quit_signal()) throw ProgramExit{};
  reset_prog_mode();
  full_repaint_ = true;
  return failure;
}
