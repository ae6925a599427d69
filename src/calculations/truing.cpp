/*
 * Finds the muzzle velocity or ballistic coefficient that makes a model's figures meet observed
 * come-ups and velocities. trued_value checks its input, tries a grid of values through Fit,
 * narrows each low spot with least_between and returns either a number or a text saying why there
 * is none. Fit runs the model once per value and sums the squared misses, so the search itself
 * sees just one cost per value. carried_over_bc reuses that search, feeding it velocities computed
 * with the G1 table as if they had been observed.
 */
#include "calculations/truing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "load/field_rules.h"
#include "load/format_text.h"
#include "load/quantities.h"
#include "load/table_text.h"

namespace {

// Being infinite, it loses every comparison with a real cost, so values without figures drop out
// of the search unaided.
constexpr double no_fit = std::numeric_limits<double>::infinity();
// Values tried across the valid ones, evenly in ratio, before the best are
// looked at closely.
constexpr int grid_points = 97;
// A single observation is met when the model misses it by no more than
// this: a hundredth of a minute of angle, or of a percent.
constexpr double met = 0.01;
// What a come-up and a velocity may be: a quarter turn, and any velocity a
// bullet has.
constexpr double most_come_up_moa = 5400;
// The refusal texts further down spell out this limit and the next as digits; change them
// together.
constexpr double most_velocity_fps = 5000;
constexpr double most_range_yd = 10000;

// The result is dereferenced at once, so trued_name must match an entry of the field rules.
const FieldRule& rule_of(TruedInput input) {
  return *find_field_rule(trued_name(input));
}

// "muzzle velocity", as the messages say it.
std::string words_of(TruedInput input) {
  return input == TruedInput::muzzle_velocity ? "muzzle velocity" : "ballistic coefficient";
}

std::string value_text(TruedInput input, double value) {
  return input == TruedInput::muzzle_velocity ? fixed_text(value, 0) + " fps" : general_text(value, 4);
}

std::string figure_text(Observation::Kind kind, double value) {
  return kind == Observation::Kind::come_up ? fixed_text(value, 2) + " MOA" : fixed_text(value, 0) + " fps";
}

// "a come-up of 21.50 MOA at 800 yd".
std::string observation_text(const Observation& o) {
  return std::string(o.kind == Observation::Kind::come_up ? "a come-up of " : "a velocity of ") +
         figure_text(o.kind, o.value) + " at " + general_text(o.range, 6) + " yd";
}

// The miss of the model's figure, weighted by the observation's kind.
double miss(const Observation& o, double figure) {
  return o.kind == Observation::Kind::come_up ? figure - o.value : 100 * (figure - o.value) / o.value;
}

double figure_of(const TableRow& row, Observation::Kind kind) {
  return kind == Observation::Kind::come_up ? come_up_moa(row) : row.velocity;
}

// The sum of the squared misses at one value of the input, and why the
// model has no figures when it has none.
class Fit {
 public:
  Fit(const Shot& shot, const TrajectoryModel& model, TruedInput input, const std::vector<Observation>& observations)
      : shot_(shot), model_(model), input_(input), observations_(observations) {
    for (const Observation& o : observations) ranges_.push_back(o.range);
  }

  // Row i answers observation i, as the ranges go in that order. One figure that is not finite
  // voids the whole value; skipping it would favour values whose bullets reach fewer of the
  // ranges.
  double cost(double value) {
    PointMassAnswer answer = model_answer(with_input(shot_, input_, value), model_, ranges_);
    // Kept from the latest value that gave a reason; a later value with figures does not clear it.
    if (answer.no_answer) last_reason_ = no_answer_text(*answer.no_answer);
    double sum = 0;
    for (size_t i = 0; i < observations_.size(); ++i) {
      double m = miss(observations_[i], figure_of(answer.rows[i], observations_[i].kind));
      if (!std::isfinite(m)) return no_fit;
      sum += m * m;
    }
    return sum;
  }
  const std::string& last_reason() const { return last_reason_; }

 private:
  Shot shot_;
  // Held by reference, like the observations below, so both must outlive the Fit.
  const TrajectoryModel& model_;
  TruedInput input_;
  const std::vector<Observation>& observations_;
  std::vector<double> ranges_;
  std::string last_reason_;
};

struct Point {
  double value;
  double cost;
};

// The least cost between low and high around the middle point, whose cost
// is not above theirs: golden-section search, to a ten-millionth.
Point least_between(Fit& fit, Point low, Point middle, Point high) {
  const double ratio = (3 - std::sqrt(5.0)) / 2;
  Point best = middle;
  for (int i = 0; i < 100 && high.value - low.value > 1e-7 * best.value; ++i) {
    // The probe goes into the longer side, which also copes with a middle that coincides with one
    // end at the grid's edge.
    bool left = middle.value - low.value > high.value - middle.value;
    double x = left ? middle.value - ratio * (middle.value - low.value)
                    : middle.value + ratio * (high.value - middle.value);
    Point p{x, fit.cost(x)};
    // A better probe becomes the middle and the old middle an end; otherwise the probe itself
    // becomes the end on its side. Either way the middle stays the cheapest of the three, and a
    // probe without figures can become no more than an end.
    if (p.cost < middle.cost) {
      (left ? high : low) = middle;
      middle = p;
    } else {
      (left ? low : high) = p;
    }
    if (middle.cost < best.cost) best = middle;
  }
  for (Point end : {low, high})
    if (end.cost < best.cost) best = end;
  return best;
}

}  // namespace

double come_up_moa(const TableRow& row) { return -subtended_moa(shown_path(row.path), row.range); }

// The angle is tried first, so a text that both readings accept counts as a come-up.
std::variant<ObservedValue, std::string> parse_observed_value(std::string_view text) {
  auto angle = parse_quantity(text, measures::angle, false);
  if (auto* moa = std::get_if<double>(&angle)) {
    // Written as a negated comparison so that NaN is refused too. Negative come-ups pass, down to
    // the same limit.
    if (!(std::fabs(*moa) <= most_come_up_moa))
      return "a come-up of " + std::string(text) + " is more than a quarter turn";
    return ObservedValue{Observation::Kind::come_up, *moa};
  }
  auto velocity = parse_quantity(text, measures::velocity, false);
  if (auto* fps = std::get_if<double>(&velocity)) {
    if (!(*fps > 0 && *fps <= most_velocity_fps))
      return "a velocity of " + std::string(text) + " is outside 0 to 5000 fps";
    return ObservedValue{Observation::Kind::velocity, *fps};
  }
  return std::string(text) + " is neither a come-up (21.5, 21.5moa, 6.2mil) nor a velocity (1930fps, 588m/s)";
}

const char* trued_name(TruedInput input) {
  return input == TruedInput::muzzle_velocity ? "muzzle_velocity" : "ballistic_coefficient";
}

double lowest_value(TruedInput input) { return rule_of(input).command_line_range.low; }

double highest_value(TruedInput input) { return rule_of(input).command_line_range.high; }

std::string field_text(TruedInput input, double value) {
  const FieldRule& rule = rule_of(input);
  if (rule.kind == FieldKind::whole) return fixed_text(value, 0);
  return nearest_fitting_text(value, static_cast<size_t>(rule.at_most)).value_or(fixed_text(value, 0));
}

Shot with_input(const Shot& shot, TruedInput input, double value) {
  Shot s = shot;
  if (input == TruedInput::muzzle_velocity) {
    s.muzzle_velocity = value;
    // Emptied so that the copy does not carry a value belonging to the velocity just replaced.
    s.whole_velocity.reset();
  } else {
    s.ballistic_coefficient = value;
  }
  return s;
}

double modelled(const Shot& shot, const TrajectoryModel& model, const Observation& observation) {
  return figure_of(model_answer(shot, model, {observation.range}).rows.front(), observation.kind);
}

std::variant<double, std::string> trued_value(const Shot& shot, const TrajectoryModel& model, TruedInput input,
                                              const std::vector<Observation>& observations) {
  if (input == TruedInput::ballistic_coefficient)
    if (auto why = unused_bc_reason(model)) return *why + "; true the muzzle velocity instead";
  if (observations.empty()) return "nothing observed to true the " + words_of(input) + " to";
  for (const Observation& o : observations)
    if (!(o.range > 0 && o.range <= most_range_yd))
      return "an observation's range is " + general_text(o.range, 6) + " yd: give one from above 0 to 10000 yd";
  const double low = lowest_value(input);
  const double high = highest_value(input);
  const std::string valid = "from " + value_text(input, low) + " to " + value_text(input, high);
  Fit fit(shot, model, input, observations);

  std::vector<Point> grid;
  for (int i = 0; i < grid_points; ++i) {
    // Equal ratios need a low above zero. From 100 to 5000, i = 48 gives 100 * 50^0.5, about 707.
    // The last point is set to high itself, so rounding cannot carry it past the limit.
    double x = i + 1 == grid_points ? high : low * std::pow(high / low, static_cast<double>(i) / (grid_points - 1));
    grid.push_back({x, fit.cost(x)});
  }
  double least = no_fit, most = 0;
  for (const Point& p : grid) {
    least = std::min(least, p.cost);
    // Infinite costs are left out, or the flatness test below could not work.
    if (p.cost < no_fit) most = std::max(most, p.cost);
  }
  if (least == no_fit) {
    std::string why = fit.last_reason().empty() ? "the model has no figures there" : fit.last_reason();
    return "no " + words_of(input) + " " + valid + " gives figures at the ranges observed: " + why;
  }
  // A come-up at the zero range, for instance, hardly changes with the input, so no value would
  // stand out.
  if (most - least < 1e-12)
    return "what was observed is the same whatever the " + words_of(input) + ": observe farther from the zero";

  // Each valley of the grid looked at closely; of equal fits, the nearest
  // to the load's own value.
  const double own = input == TruedInput::muzzle_velocity ? shot.muzzle_velocity : shot.ballistic_coefficient;
  std::optional<Point> best;
  for (size_t i = 0; i < grid.size(); ++i) {
    const Point& p = grid[i];
    // Ends of the grid count as valleys when their one neighbour is no lower, and a neighbour
    // without figures counts as higher.
    bool valley = p.cost < no_fit && (i == 0 || p.cost <= grid[i - 1].cost) &&
                  (i + 1 == grid.size() || p.cost <= grid[i + 1].cost);
    if (!valley) continue;
    Point found = least_between(fit, grid[i == 0 ? 0 : i - 1], p, grid[std::min(i + 1, grid.size() - 1)]);
    // Costs within 1e-12 are ties. If 1400 and 2900 fps fit equally and the load has 2800, 2900
    // wins.
    bool better = !best || found.cost < best->cost - 1e-12 ||
                  (found.cost <= best->cost + 1e-12 && std::fabs(found.value - own) < std::fabs(best->value - own));
    if (better) best = found;
  }

  if (observations.size() == 1) {
    const Observation& o = observations.front();
    // With one observation the root of the cost is the plain miss: a cost of 0.0004 is a miss of
    // 0.02, above met, and is refused.
    if (std::sqrt(best->cost) > met) {
      double nearest = modelled(with_input(shot, input, best->value), model, o);
      return "no " + words_of(input) + " " + valid + " gives " + observation_text(o) + "; the nearest, " +
             value_text(input, best->value) + ", gives " + figure_text(o.kind, nearest);
    }
    return best->value;
  }
  // Several observations need not be met exactly, so a best value at a limit is the sign that the
  // true minimum lies outside. A single observation met at a limit has already been returned.
  if (best->value <= low * (1 + 1e-6) || best->value >= high * (1 - 1e-6))
    return "the " + words_of(input) + " that fits the observations best lies beyond the valid values, " + valid;
  return best->value;
}

bool needs_carrying_over(const TrajectoryModel& model) {
  // Compares the tables' points rather than their names, so a curve with G1's points needs no
  // carrying over.
  return model.drag && model.drag->points != DragCurve(DragFunction::g1).points;
}

std::variant<double, std::string> carried_over_bc(const Shot& shot, const TrajectoryModel& model, double g1_bc) {
  if (!needs_carrying_over(model)) return g1_bc;
  if (auto why = unused_bc_reason(model)) return *why;
  TrajectoryModel as_g1 = model;
  // Only the table is swapped; the extras stay, so both runs share the same conditions.
  as_g1.drag = DragFunction::g1;
  const Shot estimated = with_input(shot, TruedInput::ballistic_coefficient, g1_bc);
  std::vector<double> ranges;
  for (double x = 50; x <= 1000; x += 50) ranges.push_back(x);
  PointMassAnswer g1_rows = model_answer(estimated, as_g1, ranges);
  std::vector<Observation> velocities;
  // Ranges without a velocity under G1 are dropped, and the fit rests on the others.
  for (const TableRow& row : g1_rows.rows)
    if (std::isfinite(row.velocity)) velocities.push_back({row.range, Observation::Kind::velocity, row.velocity});
  if (velocities.empty())
    return g1_rows.no_answer ? no_answer_text(*g1_rows.no_answer) : "the G1 table gives this bullet no velocities";
  // Passing the estimated shot makes ties go to the value nearest the G1 coefficient.
  auto carried = trued_value(estimated, model, TruedInput::ballistic_coefficient, velocities);
  if (auto* why = std::get_if<std::string>(&carried))
    return "no " + model.drag->name + " coefficient flies like G1 " + fixed_text(g1_bc, 3) + ": " + *why;
  return carried;
}
