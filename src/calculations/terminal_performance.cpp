#include "calculations/terminal_performance.h"

#include <cmath>

#include "load/units.h"

double momentum(double velocity, double weight_gr) { return velocity * weight_gr / units::grains_per_pound; }

double optimum_game_weight(double weight_gr, double velocity) {
  return 0.0000000000015012 * std::pow(weight_gr, 2.0) * std::pow(velocity, 3.0);
}
