// The one way the program ends, from any layer: end_program throws
// ProgramExit; the entry catches it, restores the terminal and exits with
// status 0.
#pragma once

struct ProgramExit {};

// Clears the screen light grey on black and ends the program.
[[noreturn]] void end_program();
