// What the console needs from a terminal: show the grid, give keys, tell
// the time, hand the terminal to the command processor.
#pragma once
#include <optional>
#include <string>

#include "console/screen.h"

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Shows the screen, then waits for one key.
  virtual int read_key(const Screen& screen) = 0;
  // Shows the screen; true when a key is pending. Never waits.
  virtual bool key_waiting(const Screen& screen) = 0;
  // Shows the screen and waits until a key is pending or the clock reads
  // `second`; true when a key is pending. The key is left unread.
  virtual bool wait_for_key(const Screen& screen, long second) = 0;
  // Shows the screen and waits until a key is pending or the descriptor
  // (of an event the caller awaits) is readable; true when a key is pending.
  // The key is left unread.
  virtual bool wait_for_key_or(const Screen& screen, int event_fd) = 0;
  // Shows the screen and waits until the clock reads `second`; keys typed
  // meanwhile stay pending.
  virtual void wait_until(const Screen& screen, long second) = 0;
  // Drops every pending key at once, without waiting for more.
  virtual void discard_keys() = 0;
  // Shows the screen now, without waiting: for notices shown while the
  // program works (printing, a long search).
  virtual void show(const Screen& screen) = 0;
  // Whole seconds.
  virtual long clock_seconds() = 0;
  // Runs the interactive command processor with the terminal handed over,
  // and takes the terminal back afterwards. When it could not be started,
  // what failed and why, on two lines.
  virtual std::optional<std::string> run_command_processor() = 0;
};
