#include "program/startup.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "console/console.h"
#include "load/load_record.h"
#include "platform/files.h"
#include "platform/program_exit.h"

namespace {

// The line for stderr: how to get a first load, or why the one here is not read.
std::string missing_startup_note(int error) {
  if (!file_exists(resolve_name(startup_file_name)))
    return "velocitra: no start.up in this folder; velocitra --init writes a first load";
  return std::string("velocitra: start.up cannot be read: ") + std::strerror(error);
}

}  // namespace

void load_startup() {
  auto texts = read_startup();
  if (!texts) {
    const int error = errno;
    Console& con = console();
    con.clear();
    // "dirictory" is the program's own wording, kept on purpose.
    con.write_at(10, 12, "UNABLE TO OPEN START.UP ... Hit any key to quit, then");
    con.write_at(17, 13, "run VELOCITRA II from the dirictory containing START.UP.");
    con.read_key();
    end_program(1, missing_startup_note(error));
  }
  static_cast<LoadTexts&>(current_load) = *texts;
}
