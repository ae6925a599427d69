#include "program/startup.h"

#include "console/console.h"
#include "load/load_record.h"
#include "platform/program_exit.h"

void load_startup() {
  auto texts = read_startup();
  if (!texts) {
    Console& con = console();
    con.clear();
    // "dirictory" is the program's own wording, kept on purpose.
    con.write_at(10, 12, "UNABLE TO OPEN START.UP ... Hit any key to quit, then");
    con.write_at(17, 13, "run VELOCITRA II from the dirictory containing START.UP.");
    con.read_key();
    end_program();
  }
  static_cast<LoadTexts&>(current_load) = *texts;
}
