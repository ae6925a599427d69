// The exponential drag model: velocity, energy, time of flight, drop, path
// and wind drift. Units: feet per second, yards, seconds, inches, grains,
// foot-pounds, miles per hour, degrees. A result that cannot be computed (a
// ballistic coefficient, velocity or zero range of 0) is NaN.
#pragma once

#include "load/load_record.h"

// While 1, drag_constant, path_at and zero_drop_for use the comparison load.
extern int second_load_active;
// The load those functions read: the comparison load while
// second_load_active is 1, else the current load.
const Load& active_load();

// Per foot, from a corrected velocity and ballistic coefficient.
double drag_constant_of(double corrected_velocity, double corrected_bc);
// The active load's.
double drag_constant();
double velocity_at(double muzzle_velocity, double range);
double time_of_flight(double muzzle_velocity, double range);
double energy_at(double velocity, double weight);
// Below the bore line, negative.
double drop_at(double time, double muzzle_velocity, double velocity);
// Relative to the line of sight, for the active load's elevation angle.
double path_at(double drop, double sight_height, double range, double zero_range, double zero_drop);
// Drop at the zero range, without the wind along the line of fire.
double zero_drop_for(double velocity, double zero_range);
double wind_drift(double muzzle_velocity, double range, double time, double wind_speed, double wind_angle);

struct TableRow {
  double range;
  double velocity;
  double energy;
  double time;
  double drop;
  double path;
  double drift;
};

// One load's rows. What every range shares (drag constant, the angles'
// cosine and sine, the wind factor) is worked out once, in the same
// arithmetic as the functions above, so a row is the same to the last bit
// as the sequence of those functions with this load active.
class Trajectory {
 public:
  explicit Trajectory(const Load& load);
  // Uses the load's zero_drop as it was when this was made.
  TableRow row(double range) const;

 private:
  double velocity_;
  double k_;
  double weight_;
  double sight_height_;
  double zero_range_;
  double zero_drop_;
  double cos_elevation_;
  double drift_factor_;
};

// One range of the current load's table; zero_drop must be set. A table of
// many rows is quicker with one Trajectory.
TableRow table_row(double range);
// The drop at the load's zero range, as zero_drop_for gives it with the
// load active.
double zero_drop_of(const Load& load);
// zero_drop of the current load.
void set_zero_drop();
