#include "calculations/hit_probability.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "load/units.h"

std::uint64_t NormalDraws::next() {
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

double NormalDraws::uniform() { return static_cast<double>((next() >> 11) + 1) * 0x1.0p-53; }

// The normal distribution's quantile by Acklam's rational approximation
// (relative error below 1.2e-9): a logarithm only in the tails.
double NormalDraws::normal() {
  static constexpr double a[] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
                                 1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
  static constexpr double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                                 6.680131188771972e+01,  -1.328068155288572e+01};
  static constexpr double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                                 -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
  static constexpr double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                                 3.754408661907416e+00};
  constexpr double low = 0.02425;
  const double p = uniform() * (1 - 0x1.0p-54);  // below 1, so that both tails are finite
  auto tail = [&](double q) {
    return (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
           ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
  };
  if (p < low) return tail(std::sqrt(-2 * std::log(p)));
  if (p > 1 - low) return -tail(std::sqrt(-2 * std::log(1 - p)));
  const double q = p - 0.5, r = q * q;
  return (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
         (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
}

namespace {

constexpr double no_figure = std::numeric_limits<double>::quiet_NaN();
constexpr double radians_per_degree = units::pi / 180;

// One draw's errors as standard normal deviates, the same for every row.
enum Deviate { velocity, coefficient, wind, angle, range, held_up, held_across, deviate_count };
// The draws are made a block at a time; each deviate's are a run.
constexpr size_t draws_per_block = 256;
using Deviates = std::array<std::vector<double>, deviate_count>;

// The errors in their units, from the spreads.
struct Spreads {
  double sd[range + 1];
  double precision_per_yard;  // inches of spread per yard of range
};

Spreads spreads_of(const ShotSpreads& s, const Shot& shot) {
  return {{s.muzzle_velocity, s.bc_percent ? s.ballistic_coefficient / 100 * shot.ballistic_coefficient : s.ballistic_coefficient,
           s.wind_speed, s.wind_angle, s.range},
          s.precision / units::moa_per_inch_per_yard};
}

// The wind's two components, mph: across the line of fire (from the left)
// and along it (from the target).
struct WindParts {
  double across, along;
};
WindParts parts_of(double speed, double angle_degrees) {
  return {speed * std::sin(angle_degrees * radians_per_degree), speed * std::cos(angle_degrees * radians_per_degree)};
}

// The direction the wind's errors blow in: the load's wind's, or across the
// line of fire (from the left) in still air, whose angle says nothing.
double error_angle(const Shot& shot) { return shot.wind_speed != 0 ? shot.wind_angle : 90; }

// The shot with the wind of those components, and the velocity and
// coefficient moved by the errors. A wind below nothing is the same wind
// blowing the other way.
Shot with_errors(Shot shot, double velocity_error, double coefficient_error, WindParts wind) {
  shot.muzzle_velocity += velocity_error;
  shot.ballistic_coefficient += coefficient_error;
  shot.wind_speed = std::hypot(wind.across, wind.along);
  shot.wind_angle = std::atan2(wind.across, wind.along) / radians_per_degree;
  return shot;
}

// Where the shots of a draw land on each row's target, inches from its
// centre: up and to the right. NaN where the model gives no figure.
struct Impacts {
  std::vector<double> up, across;
};

// The load's aim at each row: its path and drift at the row's range, and
// the bore's angle where the load as it stands zeroes it (MOA).
struct Aim {
  std::vector<double> ranges, path, drift;
  double bore_moa;
};

Aim aim_of(const Shot& shot, const TrajectoryModel& model, const std::vector<double>& ranges) {
  Aim aim{ranges, {}, {}, model_sight_angle(shot, model, shot.zero_range).moa};
  for (const TableRow& r : model_rows(shot, model, ranges)) {
    aim.path.push_back(r.path);
    aim.drift.push_back(r.drift);
  }
  return aim;
}

// A shot's impacts at the ranges `at` (one per row), from the rifle's bore
// as the load zeroes it: a shot that would zero it at another angle is
// turned back to the load's. The aim is each row's own come-up and hold,
// angles that reach a target nearer or farther in proportion.
Impacts impacts_of(const Shot& shot, const TrajectoryModel& model, const Aim& aim, const std::vector<double>& at,
                   bool moves_zero) {
  std::vector<TableRow> rows = model_rows(shot, model, at);
  double turn = 0;  // MOA
  if (moves_zero) {
    SightAngle own = model_sight_angle(shot, model, shot.zero_range);
    turn = own.no_answer ? no_figure : aim.bore_moa - own.moa;
  }
  Impacts out;
  for (size_t k = 0; k < rows.size(); ++k) {
    const double reach = at[k] / aim.ranges[k];
    out.up.push_back(rows[k].path + at[k] * turn / units::moa_per_inch_per_yard - aim.path[k] * reach);
    out.across.push_back(rows[k].drift - aim.drift[k] * reach);
  }
  return out;
}

// The closed form is cheap, and steps where a velocity crosses a band of its
// drag or barrel correction: each draw is its own shot.
class DrawnShots {
 public:
  DrawnShots(const Shot& shot, const TrajectoryModel& model, const Aim& aim, const Spreads& s)
      : shot_(shot), model_(model), aim_(aim), s_(s), at_(aim.ranges.size()) {}
  const Impacts& impacts(const double (&z)[deviate_count]) {
    for (size_t k = 0; k < at_.size(); ++k) at_[k] = aim_.ranges[k] + s_.sd[range] * z[range];
    const double velocity_error = s_.sd[velocity] * z[velocity], coefficient_error = s_.sd[coefficient] * z[coefficient];
    const WindParts blowing =
        parts_of(shot_.wind_speed + s_.sd[wind] * z[wind], error_angle(shot_) + s_.sd[angle] * z[angle]);
    out_ = impacts_of(with_errors(shot_, velocity_error, coefficient_error, blowing), model_, aim_, at_,
                      velocity_error != 0 || coefficient_error != 0);
    return out_;
  }

 private:
  const Shot& shot_;
  const TrajectoryModel& model_;
  const Aim& aim_;
  const Spreads& s_;
  std::vector<double> at_;
  Impacts out_;
};

// The solver's trajectories are dear: the impact is taken as a quadratic in
// the errors of the velocity, the coefficient, the wind across and along and
// the range, fitted through the model's impacts at sqrt(3) standard
// deviations each way (where a normal deviate's second and fourth moments
// come out right, as in the unscented transform) and at each pair of errors
// together. The wind's parts are exact in each draw, so a wide spread of its
// angle is no strain on the quadratic.
class FittedShots {
 public:
  FittedShots(const Shot& shot, const TrajectoryModel& model, const Aim& aim, const Spreads& s);
  // The impacts of a block of draws, row by row: up[row * draws_per_block + draw].
  void impacts(const Deviates& z, size_t count, std::vector<double>& up, std::vector<double>& across);
  // False for a row that some trajectory of the fit gives no figure.
  bool computed(size_t row) const { return computed_[row]; }

 private:
  // The quadratic's variables: z_i in units of their steps.
  enum Variable { v_velocity, v_coefficient, v_across, v_along, v_range, variable_count };
  static constexpr int flown = v_range;  // the range needs no trajectory of its own
  const Shot& shot_;
  const Spreads& s_;
  WindParts wind0_;
  WindParts unit_wind_;  // of a wind of 1 mph from the load's angle
  double step_[variable_count] = {};
  std::vector<int> given_;
  std::vector<double> up_terms_, across_terms_;  // per row: each linear term, then each pair i <= j
  std::vector<bool> computed_;
  // A block's variables and their products, in the order of the terms.
  std::vector<double> products_;
  size_t terms_ = 0;
};

// The spread of a wind part (speed * sin or cos of the angle) under normal
// errors of the speed and the angle: E[sin^2] = (1 - cos(2 a0) e^(-2 s^2)) / 2.
double part_spread(double speed, double speed_sd, double angle_degrees, double angle_sd, bool across) {
  const double a0 = angle_degrees * radians_per_degree, s = angle_sd * radians_per_degree;
  const double sign = across ? -1 : 1;
  const double mean_trig = (across ? std::sin(a0) : std::cos(a0)) * std::exp(-s * s / 2);
  const double mean_square_trig = (1 + sign * std::cos(2 * a0) * std::exp(-2 * s * s)) / 2;
  const double variance = (speed * speed + speed_sd * speed_sd) * mean_square_trig - speed * speed * mean_trig * mean_trig;
  return std::sqrt(std::max(variance, 0.0));
}

}  // namespace

FittedShots::FittedShots(const Shot& shot, const TrajectoryModel& model, const Aim& aim, const Spreads& s)
    : shot_(shot),
      s_(s),
      wind0_(parts_of(shot.wind_speed, error_angle(shot))),
      unit_wind_(parts_of(1, error_angle(shot))),
      computed_(aim.ranges.size(), false) {
  const double root3 = std::sqrt(3.0);
  step_[v_velocity] = root3 * s.sd[velocity];
  step_[v_coefficient] = root3 * s.sd[coefficient];
  step_[v_across] = root3 * part_spread(shot.wind_speed, s.sd[wind], error_angle(shot), s.sd[angle], true);
  step_[v_along] = root3 * part_spread(shot.wind_speed, s.sd[wind], error_angle(shot), s.sd[angle], false);
  step_[v_range] = root3 * s.sd[range];
  for (int v = 0; v < variable_count; ++v)
    if (step_[v] > 1e-9) given_.push_back(v);
  const size_t n = given_.size(), rows = aim.ranges.size();
  terms_ = n + n * (n + 1) / 2;

  // Each row's range and the ranges either side that the range's error reaches.
  std::vector<double> side(rows);
  Aim wide{{}, {}, {}, aim.bore_moa};
  std::vector<double> at;
  for (size_t k = 0; k < rows; ++k) {
    const double x = aim.ranges[k];
    side[k] = x > 0 ? std::min(step_[v_range], x / 2) : 0;
    for (int to = -1; to <= 1; ++to) {
      wide.ranges.push_back(x);
      wide.path.push_back(aim.path[k]);
      wide.drift.push_back(aim.drift[k]);
      at.push_back(x + to * side[k]);
    }
  }
  auto fly = [&](const std::array<double, flown>& by) {
    const bool moved = by[v_velocity] != 0 || by[v_coefficient] != 0 || by[v_across] != 0 || by[v_along] != 0;
    const Shot moved_shot = with_errors(shot, by[v_velocity], by[v_coefficient],
                                        {wind0_.across + by[v_across], wind0_.along + by[v_along]});
    return impacts_of(moved ? moved_shot : shot, model, wide, at, by[v_velocity] != 0 || by[v_coefficient] != 0);
  };
  const Impacts aimed = fly({});
  std::vector<Impacts> up(flown), down(flown);
  std::vector<std::vector<Impacts>> both(flown, std::vector<Impacts>(flown));
  for (int e : given_) {
    if (e == v_range) continue;
    const size_t i = static_cast<size_t>(e);
    std::array<double, flown> by{};
    by[i] = step_[e];
    up[i] = fly(by);
    by[i] = -step_[e];
    down[i] = fly(by);
    by[i] = step_[e];
    for (int f : given_) {
      if (f <= e || f == v_range) continue;
      by[static_cast<size_t>(f)] = step_[f];
      both[i][static_cast<size_t>(f)] = fly(by);
      by[static_cast<size_t>(f)] = 0;
    }
  }

  up_terms_.assign(rows * terms_, 0);
  across_terms_.assign(rows * terms_, 0);
  for (size_t k = 0; k < rows; ++k) {
    bool finite = aim.ranges[k] > 0 && std::isfinite(aim.ranges[k]);
    for (bool across : {false, true}) {
      if (!finite) break;
      auto offset = [&](const Impacts& r, int to) { return (across ? r.across : r.up)[3 * k + static_cast<size_t>(to + 1)]; };
      // The impact's change one step up each variable (t = 1), and in the
      // units the draws give: z / sqrt(3) for the velocity and coefficient
      // deviates, the wind's parts already in steps, the range's deviate
      // over the row's side.
      auto scale = [&](int v) {
        if (v == v_range) return s.sd[range] / side[k];
        return v == v_velocity || v == v_coefficient ? 1 / root3 : 1.0;
      };
      auto single = [&](int v, int sign) -> double {
        return v == v_range ? offset(aimed, sign) : offset(sign > 0 ? up[static_cast<size_t>(v)] : down[static_cast<size_t>(v)], 0);
      };
      double* t = (across ? across_terms_ : up_terms_).data() + k * terms_;
      size_t term = n;
      for (size_t i = 0; i < n; ++i) {
        const int e = given_[i];
        const double above = single(e, 1), below = single(e, -1), centre = offset(aimed, 0);
        t[i] = (above - below) / 2 * scale(e);
        for (size_t j = i; j < n; ++j, ++term) {
          const int f = given_[j];
          double c;
          if (i == j) {
            c = (above + below) / 2 - centre;
          } else {
            const double together = f == v_range ? offset(up[static_cast<size_t>(e)], 1)
                                                 : offset(both[static_cast<size_t>(e)][static_cast<size_t>(f)], 0);
            c = together - above - single(f, 1) + centre;
          }
          t[term] = c * scale(e) * scale(f);
        }
      }
      for (size_t m = 0; m < terms_; ++m) finite = finite && std::isfinite(t[m]);
      finite = finite && std::isfinite(offset(aimed, 0));
    }
    computed_[k] = finite;
  }
  products_.resize(terms_ * draws_per_block);
}

void FittedShots::impacts(const Deviates& z, size_t count, std::vector<double>& up, std::vector<double>& across) {
  const size_t n = given_.size();
  // The variables of each draw, then their products, term by term.
  for (size_t i = 0; i < n; ++i) {
    double* v = &products_[i * draws_per_block];
    for (size_t d = 0; d < count; ++d) {
      switch (given_[i]) {
        case v_velocity: v[d] = z[velocity][d]; break;
        case v_coefficient: v[d] = z[coefficient][d]; break;
        case v_across:
        case v_along: {
          const double speed = shot_.wind_speed + s_.sd[wind] * z[wind][d];
          const WindParts blowing = s_.sd[angle] > 0 ? parts_of(speed, error_angle(shot_) + s_.sd[angle] * z[angle][d])
                                                     : WindParts{speed * unit_wind_.across, speed * unit_wind_.along};
          v[d] = given_[i] == v_across ? (blowing.across - wind0_.across) / step_[v_across]
                                       : (blowing.along - wind0_.along) / step_[v_along];
          break;
        }
        default: v[d] = z[range][d];
      }
    }
  }
  size_t m = n;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i; j < n; ++j, ++m) {
      const double* vi = &products_[i * draws_per_block];
      const double* vj = &products_[j * draws_per_block];
      double* p = &products_[m * draws_per_block];
      for (size_t d = 0; d < count; ++d) p[d] = vi[d] * vj[d];
    }
  for (size_t k = 0; k < computed_.size(); ++k) {
    double* u = &up[k * draws_per_block];
    double* a = &across[k * draws_per_block];
    std::fill(u, u + count, 0.0);
    std::fill(a, a + count, 0.0);
    for (size_t t = 0; t < terms_; ++t) {
      const double cu = up_terms_[k * terms_ + t], ca = across_terms_[k * terms_ + t];
      const double* p = &products_[t * draws_per_block];
      for (size_t d = 0; d < count; ++d) {
        u[d] += cu * p[d];
        a[d] += ca * p[d];
      }
    }
  }
}

std::vector<HitRow> hit_rows(const Shot& shot, const TrajectoryModel& model, const std::vector<double>& ranges,
                             const HitTarget& target, const ShotSpreads& spreads, std::uint64_t seed, int draws) {
  const Spreads s = spreads_of(spreads, shot);
  const Aim aim = aim_of(shot, model, ranges);
  const size_t rows = ranges.size();
  std::vector<char> computed(rows);
  for (size_t k = 0; k < rows; ++k)
    computed[k] = ranges[k] > 0 && std::isfinite(ranges[k]) && std::isfinite(aim.path[k]);
  std::optional<FittedShots> fitted;
  std::optional<DrawnShots> drawn;
  if (model.drag) {
    fitted.emplace(shot, model, aim, s);
    for (size_t k = 0; k < rows; ++k) computed[k] = computed[k] && fitted->computed(k);
  } else {
    drawn.emplace(shot, model, aim, s);
  }

  std::vector<double> half_width(rows), half_height(rows);
  for (size_t k = 0; k < rows; ++k) {
    const double size = target.in_moa ? ranges[k] / units::moa_per_inch_per_yard : 1;
    half_width[k] = target.width * size / 2;
    half_height[k] = (target.circle ? target.width : target.height) * size / 2;
  }
  NormalDraws deviates(seed);
  std::vector<double> hits(rows), sum_up(rows), sum_up2(rows), sum_across(rows), sum_across2(rows);
  // Only the errors given are drawn; the others stay at 0.
  bool drawing[deviate_count];
  for (int e = 0; e <= range; ++e) drawing[e] = s.sd[e] > 0;
  drawing[held_up] = drawing[held_across] = s.precision_per_yard > 0;
  // The draws a block at a time, each row's impacts in a run of their own.
  Deviates z;
  for (auto& deviate : z) deviate.assign(draws_per_block, 0.0);
  std::vector<double> up(rows * draws_per_block), across(rows * draws_per_block);
  for (int first = 0; first < draws; first += static_cast<int>(draws_per_block)) {
    const size_t count = std::min(draws_per_block, static_cast<size_t>(draws - first));
    for (size_t d = 0; d < count; ++d)
      for (int e = 0; e < deviate_count; ++e)
        if (drawing[e]) z[static_cast<size_t>(e)][d] = deviates.normal();
    if (fitted) {
      fitted->impacts(z, count, up, across);
    } else {
      for (size_t d = 0; d < count; ++d) {
        double one[deviate_count];
        for (int e = 0; e < deviate_count; ++e) one[e] = z[static_cast<size_t>(e)][d];
        const Impacts& impacts = drawn->impacts(one);
        for (size_t k = 0; k < rows; ++k) {
          up[k * draws_per_block + d] = impacts.up[k];
          across[k * draws_per_block + d] = impacts.across[k];
        }
      }
    }
    for (size_t k = 0; k < rows; ++k) {
      if (!computed[k]) continue;
      const double* u_row = &up[k * draws_per_block];
      const double* a_row = &across[k * draws_per_block];
      const double w = half_width[k], h = half_height[k];
      double hit_count = 0, su = 0, su2 = 0, sa = 0, sa2 = 0;
      for (size_t d = 0; d < count; ++d) {
        const double spread = s.precision_per_yard * std::fabs(ranges[k] + s.sd[range] * z[range][d]);
        const double u = u_row[d] + spread * z[held_up][d];
        const double a = a_row[d] + spread * z[held_across][d];
        hit_count += target.circle ? u * u + a * a <= w * w : std::fabs(a) <= w && std::fabs(u) <= h;
        su += u;
        su2 += u * u;
        sa += a;
        sa2 += a * a;
      }
      hits[k] += hit_count;
      sum_up[k] += su;
      sum_up2[k] += su2;
      sum_across[k] += sa;
      sum_across2[k] += sa2;
    }
  }
  std::vector<HitRow> out;
  const double n = draws;
  auto sd = [n](double sum, double squares) { return std::sqrt(std::max(squares / n - (sum / n) * (sum / n), 0.0)); };
  for (size_t k = 0; k < rows; ++k) {
    // A draw without figures leaves its row's sums NaN.
    if (computed[k] && draws > 0 && std::isfinite(sum_up2[k] + sum_across2[k]))
      out.push_back({ranges[k], 100 * hits[k] / n, sd(sum_up[k], sum_up2[k]), sd(sum_across[k], sum_across2[k])});
    else
      out.push_back({ranges[k], no_figure, no_figure, no_figure});
  }
  return out;
}
