// What the console needs from a terminal: show the grid, give keys, tell
// the time, hand the terminal to the command processor.
#pragma once
#include "console/screen.h"

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Shows the screen, then waits for one key.
  virtual int read_key(const Screen& screen) = 0;
  // Shows the screen; true when a key is pending. Waits a few milliseconds
  // for one before answering no, so polling loops do not spin.
  virtual bool key_waiting(const Screen& screen) = 0;
  // Shows the screen now, without waiting: for notices shown while the
  // program works (printing, a long search).
  virtual void show(const Screen& screen) = 0;
  // Whole seconds.
  virtual long clock_seconds() = 0;
  // Runs the interactive command processor with the terminal handed over,
  // and takes the terminal back afterwards.
  virtual void run_command_processor() = 0;
};
