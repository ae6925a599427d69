// The real terminal, on ncursesw.
#pragma once
#include <deque>

#include "console/terminal.h"

class CursesTerminal : public Terminal {
 public:
  CursesTerminal();
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  int read_key(const Screen& screen) override;
  bool key_waiting(const Screen& screen) override;
  void show(const Screen& screen) override;
  long clock_seconds() override;
  void run_command_processor() override;

  // Puts the terminal back as it was; safe to call more than once.
  void restore();

 private:
  // One key from curses within timeout_ms (-1: wait), or -1.
  int next_key(const Screen& screen, int timeout_ms);
  bool large_enough() const;
  void show_size_notice();

  std::deque<int> pending_;
  Screen last_shown_;
  bool shown_ = false;
  bool active_ = false;
  enum class ColourMode { none, eight, sixteen };
  short pair_of(int fg, int bg) const;
  ColourMode colour_mode_ = ColourMode::none;
  bool full_repaint_ = false;
  bool unicode_ = true;  // the locale can show every glyph of the grid
};

// Installed once: Ctrl-C, Ctrl-\, hang-up and termination end the program through
// the next key read, with the terminal restored and nothing written.
void install_quit_signals();
