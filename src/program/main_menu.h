// The main menu over the main screen, and the ways out of the program.
#pragma once
#include "program/main_screen.h"

// Title, start-up file (and the screen an option asks for), then the menu;
// returns only by ProgramExit.
void run_program(int argc, char** argv);
// The menu loop; ends only through end_program.
void main_menu();
void shell_escape();
