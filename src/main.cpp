#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/model_choice.h"
#include "platform/curses_terminal.h"
#include "platform/files.h"
#include "console/console.h"
#include "program/main_menu.h"
#include "platform/program_exit.h"
#include "platform/quit_signals.h"
#include "platform/terminal_check.h"

namespace {

// A --model name, TERM or a file's text can hold control bytes.
void print_error(const std::string& message) { std::fprintf(stderr, "%s\n", escaped_message(message).c_str()); }

}  // namespace

int main(int argc, char** argv) {
  // Write errors (a full disk, a closed printer pipe) are reported, not fatal.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  remove_stray_temp_files(".");
  if (is_command_line(argc, argv)) return command_line_main(argc, argv);
  FullScreenStart start = start_full_screen_model(argc, argv);
  if (start.failure) {
    print_error(start.failure->message);
    return start.failure->status;
  }
  std::vector<char*> arguments;
  for (std::string& a : start.arguments) arguments.push_back(a.data());
  arguments.push_back(nullptr);
  install_quit_signals();
  if (auto problem = terminal_problem()) {
    print_error(*problem);
    return 1;
  }
  CursesTerminal terminal;
  Console con(terminal);
  set_console(&con);
  ProgramExit end;
  try {
    run_program(static_cast<int>(arguments.size()) - 1, arguments.data());
  } catch (const ProgramExit& e) {
    end = e;
  }
  terminal.restore();
  if (!end.note.empty()) print_error(end.note);
  // Ended by a signal (or a terminal that went away, as by SIGHUP): the
  // shell's usual status for it, 130 for Ctrl-C.
  return quit_signal() ? 128 + quit_signal() : end.status;
}
