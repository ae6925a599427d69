// The weights and measures sheet: a blank worksheet for the measurements the
// powder charge calculator asks for, sent to the printer.
#pragma once

// Prints one sheet after the "Setup Printer" prompt; false when the user
// abandoned it with Esc.
bool print_one_sheet();
// Asks how many sheets and prints them; a count below 1 prints nothing.
void print_sheets();
// One sheet, form k of n; the printer is opened and closed for it. False
// when the printer could not be opened or the sheet was abandoned (the user
// has been told either way).
bool print_weights_sheet(int form_number, int total_forms);
