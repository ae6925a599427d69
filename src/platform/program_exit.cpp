#include "platform/program_exit.h"

#include "console/colours.h"
#include "console/console.h"

[[noreturn]] void end_program() {
  Console& con = console();
  con.background(colour::black);
  con.text_colour(colour::light_grey);
  con.clear();
  throw ProgramExit{};
}
