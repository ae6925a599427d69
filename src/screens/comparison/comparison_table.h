// The current load and the comparison load side by side over the current
// load's ranges, on screen and on the printer.
#pragma once
#include <string>
#include <vector>

struct ComparisonRow {
  double range;
  double velocity1, velocity2;
  double energy1, energy2;
  double path1, path2;
  double drift1, drift2;
};

// Both loads at the current load's table ranges, each by the model in force
// with its own values.
std::vector<ComparisonRow> comparison_rows();
// Why the model gives a load no figures at some of those ranges: "Load 1:
// ..." and "Load 2: ...", none under the closed form.
std::vector<std::string> comparison_reasons();
// What print_comparison sends, before line feeds become CR LF.
std::string comparison_printout_text();
// The table, the print and graph choices and one key (after the graph the
// table is shown again).
void show_comparison();
void print_comparison();
