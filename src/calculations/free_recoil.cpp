#include "calculations/free_recoil.h"

#include "load/units.h"

double free_recoil(double bullet_gr, double charge_gr, double velocity, double rifle_lb) {
  double mass = bullet_gr / units::grains_per_pound + (charge_gr / units::grains_per_pound) * 1.75;
  double p = mass * velocity;
  static_assert(2 * units::gravity == 64.348);
  return (p * p) / (2 * units::gravity * rifle_lb);
}
