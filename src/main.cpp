#include <csignal>
#include <cstdio>

#include "cli/command_line.h"
#include "platform/curses_terminal.h"
#include "console/console.h"
#include "program/main_menu.h"
#include "platform/program_exit.h"
#include "platform/terminal_check.h"

int main(int argc, char** argv) {
  // Write errors (a full disk, a closed printer pipe) are reported, not fatal.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  if (is_command_line(argc, argv)) return command_line_main(argc, argv);
  install_quit_signals();
  if (auto problem = terminal_problem()) {
    std::fprintf(stderr, "%s\n", problem->c_str());
    return 1;
  }
  CursesTerminal terminal;
  Console con(terminal);
  set_console(&con);
  ProgramExit end;
  try {
    run_program(argc, argv);
  } catch (const ProgramExit& e) {
    end = e;
  }
  terminal.restore();
  if (!end.note.empty()) std::fprintf(stderr, "%s\n", end.note.c_str());
  return end.status;
}
