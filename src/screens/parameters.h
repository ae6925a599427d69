// The parameters screen: the current load's initial values beside the ones
// derived from them, and their printout.
#pragma once
#include <optional>
#include <string>

struct DerivedParameters {
  double corrected_velocity;  // feet per second, the table's muzzle velocity
  double sectional_density;
  double crosswind_mph;  // the wind's component across the line of fire
  double drop_at_zero;   // inches below the bore, positive
  double poi_correction;  // inches, for the elevation angle
  double muzzle_angle_moa;  // between bore and line of sight
  std::optional<std::string> no_answer;  // why the solver gives no figures
};

// From the current load. Values that cannot be
// computed (a zero range or bullet diameter of 0) are NaN.
DerivedParameters derived_parameters();
// The bytes sent to the printer, before the printer's own LF to CR LF.
std::string parameters_printout_text();

void show_parameters();
void print_parameters();
