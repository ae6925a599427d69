#include "screens/calculators/group_report.h"


#include "calculations/group_report.h"
#include "platform/printer.h"
#include "console/colours.h"
#include "console/console.h"
#include "screens/toolkit.h"

void print_group_report(const ShotGroup& group, Printer& printer) {
  Console& con = console();
  con.clear();
  draw_box(12, 14, 11, 68, colour::yellow, colour::light_grey);
  put_text("STAND BY....  PRINTING!", 13, align::centre, colour::red, colour::light_grey);
  con.refresh();
  con.background(colour::blue);
  printer.write(group_report_text(group));
}
