#include "platform/curses_terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <ctime>

#include "console/cp437.h"
#include "console/keys.h"
#include "platform/program_exit.h"

namespace {

volatile std::sig_atomic_t quit_requested = 0;

void on_quit_signal(int) { quit_requested = 1; }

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
chtype narrow_glyph(uint8_t ch) {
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
    case U'█': case U'▀': case U'▄': case U'▌': case U'▐': return ACS_BLOCK;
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

}  // namespace

void install_quit_signals() {
  struct sigaction sa{};
  sa.sa_handler = on_quit_signal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGQUIT, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

CursesTerminal::CursesTerminal() {
  // Only the character set comes from the environment: numbers are read and
  // printed with a decimal point whatever the user's locale.
  std::setlocale(LC_CTYPE, "");
  unicode_ = MB_CUR_MAX > 1;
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
}

bool CursesTerminal::large_enough() const { return LINES >= Screen::rows && COLS >= Screen::cols; }

void CursesTerminal::show_size_notice() {
  erase();
  attrset(A_NORMAL);
  mvaddstr(0, 0, "VELOCITRA II needs a terminal of 80 x 25.");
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
  for (int r = 1; r <= Screen::rows; ++r)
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
        mvaddch(r - 1, c - 1, narrow_glyph(cell.ch) | attrs | static_cast<chtype>(COLOR_PAIR(pair_of(fg, cell.bg))));
        continue;
      }
      wchar_t wc[2] = {static_cast<wchar_t>(cell.ch == 0 ? U' ' : cp437_to_unicode(cell.ch)), 0};
      cchar_t cc;
      setcchar(&cc, wc, attrs, pair_of(fg, cell.bg), nullptr);
      mvadd_wch(r - 1, c - 1, &cc);
    }
  move(screen.cursor_row() - 1, screen.cursor_column() - 1);
  refresh();
}

int CursesTerminal::next_key(const Screen& screen, int timeout_ms) {
  // Waits in slices so that a quit signal is seen promptly.
  int waited = 0;
  for (;;) {
    if (quit_requested) throw ProgramExit{};
    int slice = timeout_ms < 0 ? 200 : std::min(200, timeout_ms - waited);
    timeout(slice);
    wint_t ch = 0;
    int kind = get_wch(&ch);
    if (quit_requested) throw ProgramExit{};
    if (kind == ERR) {
      waited += slice;
      if (timeout_ms >= 0 && waited >= timeout_ms) return -1;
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
    int code = next_key(screen, -1);
    if (code >= 0) pending_.push_back(code);
  }
  int code = pending_.front();
  pending_.pop_front();
  return code;
}

bool CursesTerminal::key_waiting(const Screen& screen) {
  show(screen);
  if (!pending_.empty() && large_enough()) return true;
  int code = next_key(screen, 20);
  if (code >= 0) pending_.push_back(code);
  return !pending_.empty() && large_enough();
}

long CursesTerminal::clock_seconds() {
  // The pauses count seconds that pass: a wall clock set back would stretch them.
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long>(now.tv_sec);
}

void CursesTerminal::run_command_processor() {
  const char* env = std::getenv("SHELL");
  const char* shell = env && *env ? env : "/bin/sh";
  def_prog_mode();
  endwin();
  struct sigaction ignore{}, old_int{}, old_quit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);
  pid_t child = fork();
  if (child == 0) {
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
    execl(shell, shell, static_cast<char*>(nullptr));
    _exit(127);
  }
  if (child > 0) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  reset_prog_mode();
  full_repaint_ = true;
}
