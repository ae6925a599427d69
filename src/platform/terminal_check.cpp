#include "platform/terminal_check.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

std::optional<std::string> terminal_type_package(const std::string& type) {
  struct TypePackage {
    std::string_view type;
    std::string_view package;
  };
  static constexpr TypePackage packages[] = {
      {"xterm-kitty", "kitty-terminfo"},      {"foot", "foot-terminfo"},
      {"foot-direct", "foot-terminfo"},       {"alacritty", "ncurses-term"},
      {"alacritty-direct", "ncurses-term"},   {"kitty", "ncurses-term"},
      {"kitty-direct", "ncurses-term"},       {"gnome", "ncurses-term"},
      {"gnome-256color", "ncurses-term"},     {"vte", "ncurses-term"},
      {"vte-256color", "ncurses-term"},       {"konsole", "ncurses-term"},
      {"konsole-256color", "ncurses-term"},   {"konsole-direct", "ncurses-term"},
      {"st", "ncurses-term"},                 {"st-256color", "ncurses-term"},
      {"stterm-256color", "ncurses-term"},    {"putty", "ncurses-term"},
      {"putty-256color", "ncurses-term"},     {"mintty", "ncurses-term"},
      {"mlterm", "ncurses-term"},             {"iterm2", "ncurses-term"},
      {"terminology", "ncurses-term"},        {"termite", "ncurses-term"},
      {"xterm-direct", "ncurses-term"},       {"tmux-direct", "ncurses-term"},
  };
  for (const TypePackage& p : packages)
    if (p.type == type) return std::string(p.package);
  return std::nullopt;
}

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
    if (auto package = terminal_type_package(term))
      return "velocitra: TERM=" + term + " is not installed; its package is " + *package;
    return "velocitra: TERM=" + term + " is not a terminal type known here";
  }
  const char* cursor = tigetstr(const_cast<char*>("cup"));
  const bool addressable = cursor != nullptr && cursor != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  if (!addressable) return "velocitra: TERM=" + term + " is a terminal type that cannot move the cursor";
  return std::nullopt;
}
