#include <csignal>
#include <cstdio>
#include <ctime>

#include "cli/command_line.h"
#include "cli/options.h"
#include "platform/curses_terminal.h"
#include "console/console.h"
#include "program/main_menu.h"
#include "platform/program_exit.h"
#include "platform/terminal_check.h"

namespace {

std::string today() {
  std::time_t now = std::time(nullptr);
  char date[16] = "";
  if (const std::tm* local = std::localtime(&now)) std::strftime(date, sizeof date, "%Y-%m-%d", local);
  return date;
}

int command_line(int argc, char** argv) {
  CommandResult r = run_command_line(argc, argv, today());
  std::fwrite(r.err.data(), 1, r.err.size(), stderr);
  if (std::fwrite(r.out.data(), 1, r.out.size(), stdout) != r.out.size() || std::fflush(stdout) != 0) {
    std::perror("velocitra: cannot write the output");
    return 1;
  }
  return r.status;
}

}  // namespace

int main(int argc, char** argv) {
  // Write errors (a full disk, a closed printer pipe) are reported, not fatal.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  if (is_command_line(argc, argv)) return command_line(argc, argv);
  install_quit_signals();
  if (auto problem = terminal_problem()) {
    std::fprintf(stderr, "%s\n", problem->c_str());
    return 1;
  }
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
