// The one way the program ends, from any layer: end_program throws
// ProgramExit; the entry catches it, restores the terminal, writes the note
// (if any) on stderr and exits with the status, or with 128 + the number of
// the signal that ended the program.
#pragma once
#include <string>

struct ProgramExit {
  int status = 0;
  std::string note;  // one line for stderr once the terminal is restored
};

// Clears the screen light grey on black and ends the program.
[[noreturn]] void end_program(int status = 0, std::string note = {});
