#include "calculations/bc_estimate.h"

#include <cmath>
#include <limits>

#include "load/format_text.h"
#include "load/units.h"

double form_factor(int bullet_type, double diameter_in, double weight_gr) {
  const double d = diameter_in;
  const double w = weight_gr;
  if (bullet_type < 0) bullet_type = 1;
  switch (bullet_type) {
    case 1: return d < 0.25 ? 0.6 : 0.54;
    case 2: return d >= 0.25 && d <= 0.31 ? 0.575 : 0.625;
    case 3: return d < 0.24 ? 0.625 : d == 0.284 ? 0.51 : 0.55;
    case 4: return 0.6;
    case 5: return d < 0.275 ? 0.65 : 0.6;
    case 6: return 1.1;
    case 7: return 1.4;
    case 8: return 1.3;
    case 9: return w < 150 ? 1.1 : 0.8;
    case 10: return d < 0.4 ? 0.95 : 1.2;
    case 11: return w < 150 ? 1.15 : 0.9;
    default: return std::numeric_limits<double>::quiet_NaN();
  }
}

double estimated_bc(int bullet_type, double weight_gr, double diameter_in) {
  double i = form_factor(bullet_type, diameter_in, weight_gr);
  return (weight_gr / units::grains_per_pound) / ((i * diameter_in) * diameter_in);
}

std::string bc_text(double bc) {
  std::string text = general_text(bc, 3);
  if (text.starts_with("0.")) text.erase(0, 1);
  return text.substr(0, 4);
}

bool usable_bc(double bc) { return std::isfinite(bc) && bc >= 0.001 && bc < 999.5; }
