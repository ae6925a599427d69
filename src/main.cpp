#include <csignal>

#include "platform/curses_terminal.h"
#include "console/console.h"
#include "program/main_menu.h"
#include "platform/program_exit.h"

int main(int argc, char** argv) {
  // Write errors (a full disk, a closed printer pipe) are reported, not fatal.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  install_quit_signals();
  CursesTerminal terminal;
  Console con(terminal);
  set_console(&con);
  try {
    run_program(argc, argv);
  } catch (const ProgramExit&) {
  }
  terminal.restore();
  return 0;
}
