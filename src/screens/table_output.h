// The ballistics table of the current load in a text file (key F) and on
// the printer (key R).
#pragma once
#include <string>
#include <vector>

// The name the file prompt offers: "default.log" at start, then the last
// name accepted during the run.
extern std::string table_file_name;

// Range step of the printout for a table of the given length in yards.
int printout_step(double table_length);
// The printout's ranges: 0 up to ten table steps by the printout step; the
// muzzle alone for a table step below 1 yard.
std::vector<double> printout_ranges(int step_yards);

// The bytes of the table file (CR LF line ends, code page 437).
std::string table_file_text();
// The bytes sent to the printer, before the printer's own LF to CR LF.
std::string table_printout_text();

void write_table_file();
void print_table();
