// The real terminal, on ncursesw.
#pragma once
#include <ctime>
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
  bool wait_for_key(const Screen& screen, long second) override;
  bool wait_for_key_or(const Screen& screen, int event_fd) override;
  void wait_until(const Screen& screen, long second) override;
  void discard_keys() override;
  void show(const Screen& screen) override;
  long clock_seconds() override;
  std::optional<std::string> run_command_processor() override;

  // Puts the terminal back as it was; safe to call more than once.
  void restore();

 private:
  // One key, waiting for input until the deadline (none: for ever), or -1
  // when the deadline has passed, the event descriptor is readable or held
  // keys may go out after a resize.
  int next_key(const Screen& screen, const timespec* deadline, int event_fd = -1);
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
  bool line_drawing_block_ = false;  // the line-drawing set has a full block
};

// The row of the grid that a terminal one row short leaves out: row 1 when
// it is blank, else the lowest blank row, else row 1. A blank row holds only
// spaces on one background, so that leaving it out hides nothing.
int row_left_out(const Screen& screen);
