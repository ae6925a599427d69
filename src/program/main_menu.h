// The main screen, the main menu and the ways out of the program.
#pragma once

// Title, start-up file (and the screen an option asks for), then the menu;
// returns only by ProgramExit.
void run_program(int argc, char** argv);
void draw_main_screen();
// The menu loop; ends only through quit_program.
void main_menu();
// Clears the screen light grey on black and ends the program (status 0).
[[noreturn]] void quit_program();
void graphs_message();
void shell_escape();
