// Zero change calculator (menu key Z): how many scope clicks move the zero
// of the current load to another range.
#pragma once

// Asks for the new zero range and the clicks per inch and shows the change.
// Changes nothing in the current load.
void zero_change_calculator();
