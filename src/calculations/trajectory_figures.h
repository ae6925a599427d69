// Path, drop and wind drift of a shot by a trajectory model as continuous
// functions of the range, and the figures read from them exactly: where the
// path crosses the line of sight, its highest point, and the drop and drift
// at the end of the table.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct Shot;
struct TrajectoryModel;

enum class TrajectoryView { path, drop, drift };

struct TrajectoryValues {
  double drop;
  double path;
  double drift;
};

// The shot at one range (yards), as its table computes it.
TrajectoryValues trajectory_at(const Shot& shot, const TrajectoryModel& model, double range);
double trajectory_value(const Shot& shot, const TrajectoryModel& model, TrajectoryView view, double range);
// At many ranges in one run of the model.
std::vector<double> trajectory_values(const Shot& shot, const TrajectoryModel& model, TrajectoryView view,
                                      const std::vector<double>& ranges);
// The last range of a table of the step: ten steps.
double chart_last_range(int step_yards);

// Why the shot's trajectory cannot be drawn over a table of the step (a
// coefficient, velocity, zero range or step that the formulas cannot use, or
// a value that does not come out as a number up to the last range); nothing
// when it can.
std::optional<std::string> undrawable_reason(const Shot& shot, const TrajectoryModel& model, int step_yards);

struct PathFigures {
  std::optional<double> near_zero;  // yards; none when the path does not rise through the line of sight
  std::optional<double> far_zero;   // none when it does not come back down through it
  double highest;                   // inches, relative to the line of sight
  double highest_at;                // yards
};

// Exact to well below a yard; the far zero is looked for beyond the chart's
// last range too.
PathFigures path_figures(const Shot& shot, const TrajectoryModel& model, double chart_end);

using RangeFunction = std::function<double(double)>;
struct Peak {
  double at;
  double value;
};
// The highest value of f on [from, to]: the best of evenly spaced samples,
// refined by golden section between its neighbours (exact for a function
// with one peak).
Peak highest_of(const RangeFunction& f, double from, double to, int samples);
// A range in [from, to] where f is 0, by bisection; f(from) and f(to) must
// not have the same sign.
double zero_between(const RangeFunction& f, double from, double to);
