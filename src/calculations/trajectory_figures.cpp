#include "calculations/trajectory_figures.h"

#include <algorithm>
#include <cmath>

#include "calculations/trajectory_model.h"
#include "load/trajectory.h"

namespace {

// Samples across the chart when judging whether a load can be drawn; as many
// as the chart has columns.
constexpr int chart_samples = 70;
// The far zero is looked for out to this range; no rifle reaches it.
constexpr double search_limit_yd = 1e6;
constexpr int peak_samples = 200;

TrajectoryValues values_of(const TableRow& row) { return {row.drop, row.path, row.drift}; }

double value_of(const TableRow& row, TrajectoryView view) {
  switch (view) {
    case TrajectoryView::path: return row.path;
    case TrajectoryView::drop: return row.drop;
    case TrajectoryView::drift: return row.drift;
  }
  return row.path;
}

}  // namespace

TrajectoryValues trajectory_at(const Shot& shot, const TrajectoryModel& model, double range) {
  return values_of(model_rows(shot, model, {range}).front());
}

double trajectory_value(const Shot& shot, const TrajectoryModel& model, TrajectoryView view, double range) {
  return value_of(model_rows(shot, model, {range}).front(), view);
}

std::vector<double> trajectory_values(const Shot& shot, const TrajectoryModel& model, TrajectoryView view,
                                      const std::vector<double>& ranges) {
  std::vector<double> values;
  for (const TableRow& row : model_rows(shot, model, ranges)) values.push_back(value_of(row, view));
  return values;
}

double chart_last_range(int step_yards) { return 10.0 * step_yards; }

std::optional<std::string> undrawable_reason(const Shot& shot, const TrajectoryModel& model, int step_yards) {
  if (step_yards < 1) return "the range step is below 1 yard";
  const double last = chart_last_range(step_yards);
  std::vector<double> ranges;
  for (int i = 0; i <= chart_samples; ++i) ranges.push_back(last * i / chart_samples);
  PointMassAnswer answer = model_answer(shot, model, ranges);
  if (answer.no_answer) return no_answer_text(*answer.no_answer);
  const double bc = model_bc(shot, model);
  if (!(bc > 0) || !std::isfinite(bc)) return "the ballistic coefficient is not above 0";
  const double velocity = model_muzzle_velocity(shot, model);
  if (!(velocity > 0) || !std::isfinite(velocity)) return "the muzzle velocity is not above 0";
  if (shot.zero_range == 0) return "the zero range is 0";
  return model_rows_fault(shot, model, answer.rows);
}

Peak highest_of(const RangeFunction& f, double from, double to, int samples) {
  if (samples < 2) samples = 2;
  const double step = (to - from) / samples;
  int best = 0;
  double best_value = f(from);
  for (int i = 1; i <= samples; ++i) {
    double value = f(from + step * i);
    if (value > best_value) {
      best = i;
      best_value = value;
    }
  }
  double a = from + step * (best > 0 ? best - 1 : 0);
  double b = from + step * (best < samples ? best + 1 : samples);
  Peak peak{from + step * best, best_value};
  // Golden section: keeps the peak inside [a, b] while it shrinks.
  const double r = (std::sqrt(5.0) - 1) / 2;
  double c = b - r * (b - a), d = a + r * (b - a);
  double fc = f(c), fd = f(d);
  for (int i = 0; i < 200 && b - a > 1e-9 * (1 + std::fabs(b)); ++i) {
    if (fc >= fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - r * (b - a);
      fc = f(c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + r * (b - a);
      fd = f(d);
    }
  }
  double mid = (a + b) / 2;
  double mid_value = f(mid);
  if (mid_value >= peak.value) peak = {mid, mid_value};
  return peak;
}

double zero_between(const RangeFunction& f, double from, double to) {
  double lo = from, hi = to;
  double f_lo = f(lo);
  if (f_lo == 0) return lo;
  if (f(hi) == 0) return hi;
  for (int i = 0; i < 200; ++i) {
    double mid = (lo + hi) / 2;
    if (mid <= lo || mid >= hi) break;
    double f_mid = f(mid);
    if (f_mid == 0) return mid;
    if ((f_mid < 0) == (f_lo < 0)) {
      lo = mid;
      f_lo = f_mid;
    } else {
      hi = mid;
    }
  }
  return (lo + hi) / 2;
}

PathFigures path_figures(const Shot& shot, const TrajectoryModel& model, double chart_end) {
  // Far enough that the path is below the line of sight again, when it comes down at all.
  double end = std::max(chart_end, shot.zero_range);
  if (!(end > 0)) end = 1;
  TrajectoryCurve curve(shot, model, end);
  const RangeFunction path = [&curve](double x) { return curve.at(x).path; };
  // Values that overflow downwards still bracket the zero; upwards they end the search.
  while (end < search_limit_yd && !(path(end) < 0)) {
    double further = path(end * 2);
    if (std::isnan(further) || further == HUGE_VAL) break;
    end *= 2;
  }

  PathFigures figures{};
  const double start = path(0);
  // A path that never comes back down has no highest point; the highest on
  // the chart is given instead of one at wherever the search gave up.
  if (!(path(end) < 0)) {
    Peak top = highest_of(path, 0, std::max(chart_end, 0.0), peak_samples);
    figures.highest = top.value;
    figures.highest_at = top.at;
    if (start == 0) figures.near_zero = 0.0;
    else if (start < 0) figures.near_zero = zero_between(path, 0, end);
    return figures;
  }
  Peak top = highest_of(path, 0, end, peak_samples);
  figures.highest = top.value;
  figures.highest_at = top.at;
  if (start == 0) {
    figures.near_zero = 0.0;
  } else if (start < 0 && top.value >= 0) {
    figures.near_zero = top.value == 0 ? top.at : zero_between(path, 0, top.at);
  }
  if (top.value == 0) {
    figures.far_zero = top.at;
  } else if (top.value > 0 && path(end) < 0) {
    figures.far_zero = zero_between(path, top.at, end);
  }
  return figures;
}
