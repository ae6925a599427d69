#include "screens/calculators/group_report.h"


#include "calculations/group_report.h"
#include "platform/printer.h"
#include "console/style.h"
#include "console/console.h"
#include "screens/toolkit.h"

void print_group_report(const ShotGroup& group, Printer& printer) {
  Console& con = console();
  con.clear();
  draw_box(12, 14, 11, 68, style::box.text, style::box.background);
  put_text("STAND BY....  PRINTING!", 13, align::centre, style::title.text, style::title.background);
  con.refresh();
  printer.write(group_report_text(group));
}
