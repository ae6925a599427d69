#include "platform/terminal_check.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

std::optional<std::string> terminal_problem() {
  if (!::isatty(STDIN_FILENO)) return "velocitra: standard input is not a terminal; the full screen needs one";
  if (!::isatty(STDOUT_FILENO)) return "velocitra: standard output is not a terminal; the full screen needs one";
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0')
    return "velocitra: TERM is not set; give the terminal's type, e.g. TERM=xterm-256color";
  const std::string term = type;
  int error = 0;
  if (setupterm(term.c_str(), STDOUT_FILENO, &error) != OK) {
    if (error < 0) return "velocitra: no terminal descriptions (terminfo) were found for TERM=" + term;
    return "velocitra: TERM=" + term + " is not a terminal type known here";
  }
  const char* cursor = tigetstr(const_cast<char*>("cup"));
  const bool addressable = cursor != nullptr && cursor != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  if (!addressable) return "velocitra: TERM=" + term + " is a terminal type that cannot move the cursor";
  return std::nullopt;
}
