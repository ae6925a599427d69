// The console of the program: one grid shown on one terminal. Every screen
// draws and reads keys through console().
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "console/style.h"
#include "console/terminal.h"

class Console {
 public:
  explicit Console(Terminal& terminal) : terminal_(terminal) {}

  void text_colour(int colour) { screen_.set_text_colour(colour); }
  void background(int colour) { screen_.set_background(colour); }
  void clear() { screen_.clear(); }
  void go_to(int column, int row) { screen_.go_to(column, row); }
  // Code page 437 bytes.
  void write(std::string_view bytes) { screen_.write(bytes); }
  void write_char(uint8_t ch) { screen_.write_char(ch); }
  // go_to, then write.
  void write_at(int column, int row, std::string_view bytes) {
    go_to(column, row);
    write(bytes);
  }
  void set_style(Style s) {
    text_colour(s.text);
    background(s.background);
  }
  // set_style, then write_at.
  void write_at(int column, int row, Style s, std::string_view bytes) {
    set_style(s);
    write_at(column, row, bytes);
  }

  bool key_waiting() { return terminal_.key_waiting(screen_); }
  // Waits until a key is pending or the clock reads `second`; true when a
  // key is pending (it stays unread).
  bool wait_for_key(long second) { return terminal_.wait_for_key(screen_, second); }
  // Waits until a key is pending or the descriptor is readable; true when a
  // key is pending (it stays unread).
  bool wait_for_key_or(int event_fd) { return terminal_.wait_for_key_or(screen_, event_fd); }
  // Waits until the clock reads `second`; keys typed meanwhile stay pending.
  void wait_until(long second) { terminal_.wait_until(screen_, second); }
  void discard_keys() { terminal_.discard_keys(); }
  int read_key() { return terminal_.read_key(screen_); }
  // Echoed line input at the cursor, ended by Enter; Backspace erases.
  // At most max_length characters are taken.
  std::string read_line(int max_length = 79);
  // A line read like read_line; the whole number at its start, or 0.
  long read_number(int max_length = 79);
  long clock() { return terminal_.clock_seconds(); }
  // Puts what is drawn on the terminal now (reads do it themselves).
  void refresh() { terminal_.show(screen_); }
  // When the command processor could not be started, what failed and why,
  // on two lines.
  std::optional<std::string> run_command_processor() { return terminal_.run_command_processor(); }

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

 private:
  Terminal& terminal_;
  Screen screen_;
};

// The program's console; set once at start (tests set their own).
Console& console();
void set_console(Console* c);
