// The chance of a first-round hit at each range, given how well the shooter
// knows the muzzle velocity, the ballistic coefficient, the wind and the
// range, and how well the rifle holds. Each range's shot aims at that range's
// own come-up and wind hold as the model gives them for the load as it
// stands; the errors then move the impact on the target.
#pragma once
#include <cstdint>
#include <vector>

#include "calculations/trajectory_model.h"
#include "load/shot.h"

// A circle of `width` across, or a rectangle `width` wide and `height` high;
// in inches, or in minutes of angle (the size it subtends at each range).
struct HitTarget {
  bool circle = true;
  double width = 0;
  double height = 0;
  bool in_moa = false;
};

// Standard deviations; 0 is known exactly. The rifle was zeroed with the
// load as it stands, so an error in the velocity or the coefficient moves
// the impact at the zero too.
struct ShotSpreads {
  double muzzle_velocity = 0;        // fps
  double ballistic_coefficient = 0;  // absolute, or percent of the load's
  bool bc_percent = false;
  double wind_speed = 0;  // mph, along the load's wind (across the line of fire in still air)
  double wind_angle = 0;  // degrees
  double range = 0;       // yd
  double precision = 0;   // MOA on each axis: the rifle and ammunition's own dispersion
};

// The names --sd takes, in this order, and the spread's number of each.
struct SpreadName {
  const char* name;
  double ShotSpreads::*value;
};
inline constexpr SpreadName spread_names[] = {
    {"muzzle_velocity", &ShotSpreads::muzzle_velocity}, {"ballistic_coefficient", &ShotSpreads::ballistic_coefficient},
    {"wind_speed", &ShotSpreads::wind_speed},           {"wind_angle", &ShotSpreads::wind_angle},
    {"range", &ShotSpreads::range},                     {"precision", &ShotSpreads::precision},
};

struct HitRow {
  double range;          // yd
  double hit_percent;    // 0 to 100; NaN where the model gives no figures
  double sd_vertical;    // in, of the impact about its mean
  double sd_horizontal;  // in
};

inline constexpr std::uint64_t default_hit_seed = 1;
inline constexpr int hit_draws = 10000;

// One row per range (yards), in the order given. The muzzle's row, and a row
// that the model cannot give at the range or near it, has NaN figures.
std::vector<HitRow> hit_rows(const Shot& shot, const TrajectoryModel& model, const std::vector<double>& ranges,
                             const HitTarget& target, const ShotSpreads& spreads,
                             std::uint64_t seed = default_hit_seed, int draws = hit_draws);

// The seeded generator of the draws: splitmix64 (Steele, Lea and Flood,
// 2014), the same numbers on every machine, and standard normal deviates as
// the normal distribution's quantile of each.
class NormalDraws {
 public:
  explicit NormalDraws(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  // Uniform in (0, 1].
  double uniform();
  double normal();

 private:
  std::uint64_t state_;
};
