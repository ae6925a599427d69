// The exponential drag model: velocity, energy, time of flight, drop, path
// and wind drift. Units: feet per second, yards, seconds, inches, grains,
// foot-pounds, miles per hour, degrees. A result that cannot be computed (a
// ballistic coefficient, velocity or zero range of 0) is NaN.
#pragma once

#include "load/shot.h"

// Per foot, from a corrected velocity and ballistic coefficient.
double drag_constant_of(double corrected_velocity, double corrected_bc);
double energy_at(double velocity, double weight);
// Below the bore line, negative.
double drop_at(double time, double muzzle_velocity, double velocity);

// Seconds of flight to range_yd yards, as the target lead reckons them: the
// drag coefficient by the muzzle velocity as entered (above 2600 ft/s:
// 0.0001143, else 0.0001254), the flight by the corrected values.
double lead_time(double range_yd, double entered_velocity, double corrected_velocity, double corrected_bc);

struct TableRow {
  double range;
  double velocity;
  double energy;
  double time;
  double drop;
  double path;
  double drift;
};

// A shot by the closed form: its working values (the corrected velocity and
// ballistic coefficient, the drag constant, the drop at the zero range), made
// once, and its rows at any range.
class Trajectory {
 public:
  explicit Trajectory(const Shot& shot);
  TableRow row(double range) const;

  // The muzzle velocity after the barrel and the wind along the line of fire.
  double corrected_velocity() const { return velocity_; }
  double corrected_bc() const { return bc_; }
  // Feet per second, along the line of fire.
  double wind_component() const { return wind_component_; }
  double drag_constant() const { return k_; }
  // At the zero range, without the wind along the line of fire.
  double zero_drop() const { return zero_drop_; }
  // The same at another range, as if the rifle were zeroed there.
  double zero_drop_at(double range) const;
  double velocity_at(double range) const;
  // Relative to the line of sight, for a drop at a range.
  double path_at(double drop, double range) const;

 private:
  double velocity_;
  double bc_;
  double wind_component_;
  double k_;
  double weight_;
  double sight_height_;
  double zero_range_;
  double zero_drop_;
  double cos_elevation_;
  double drift_factor_;
};
