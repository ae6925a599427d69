#include "screens/calculators/group_report.h"


#include "calculations/group_report.h"
#include "platform/printer.h"
#include "screens/toolkit.h"

void print_group_report(const ShotGroup& group, Printer& printer) {
  show_printing_notice();
  printer.write(group_report_text(group));
}
