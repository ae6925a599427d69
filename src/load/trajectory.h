// The exponential drag model: velocity, energy, time of flight, drop, path
// and wind drift. Units: feet per second, yards, seconds, inches, grains,
// foot-pounds, miles per hour, degrees. A result that cannot be computed (a
// ballistic coefficient, velocity or zero range of 0) is NaN.
#pragma once

// While 1, drag_constant, path_at and zero_drop_for use the comparison load.
extern int second_load_active;

// Per foot, from the active load's corrected velocity and ballistic coefficient.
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

// One range of the current load's table; zero_drop must be set.
TableRow table_row(double range);
// zero_drop of the current load.
void set_zero_drop();
