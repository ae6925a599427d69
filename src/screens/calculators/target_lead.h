// Target lead calculator (menu key A): how far ahead of a crossing target to
// aim, every 50 yards from 50 to 500.
#pragma once

void target_lead_screen();
// Prints the lead values of the current load for the speed.
void print_target_lead(int speed_mph);
