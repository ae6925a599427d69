// The printed record of one shot group.
#pragma once

#include "calculations/shot_group.h"

class Printer;

// Shows the printing notice and writes the report to the open printer.
void print_group_report(const ShotGroup& group, Printer& printer);
