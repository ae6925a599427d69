// The graph of path, drop and wind drift over the table's ranges, of the
// current load (key G) or of both loads of the comparison.
#pragma once
#include <string>

#include "calculations/trajectory_chart.h"
#include "calculations/trajectory_figures.h"
#include "load/load_record.h"

// The chart of the view for the current load or both, sampled at every plot
// column over the current load's ranges.
Chart graph_chart(TrajectoryView view, bool both_loads);
// The figures line of one load under the chart, over the current load's ranges.
std::string figures_line(const Load& load, TrajectoryView view);

// P, D and W choose the view, F1 shows its help, Esc returns; a load that
// cannot be drawn shows why and returns on a key.
void show_graph();
// The same with the comparison load beside the current one; both must be
// derived.
void show_comparison_graph();
// "<<Graph>>" on row 24 of the comparison table, its G in light red.
void draw_graph_choice();
