#include "platform/program_exit.h"

#include <utility>

#include "console/colours.h"
#include "console/console.h"

[[noreturn]] void end_program(int status, std::string note) {
  Console& con = console();
  con.background(colour::black);
  con.text_colour(colour::light_grey);
  con.clear();
  throw ProgramExit{status, std::move(note)};
}
