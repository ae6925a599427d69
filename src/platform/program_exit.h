// Thrown to end the program; the entry catches it, restores the terminal
// and exits with status 0.
#pragma once

struct ProgramExit {};
