#include "calculations/powder_charge.h"

#include <cmath>

#include "load/units.h"

// Two entries break the smooth run of their rows (6.8 column 5, 11.5
// column 6); they are kept as the chart has them.
const double PowderTable[powder_table_rows][10] = {
    {5.0, 1.27, 1.26, 1.25, 1.24, 1.22, 1.21, 1.19, 1.18, 1.17},
    {5.2, 1.31, 1.30, 1.29, 1.28, 1.26, 1.25, 1.23, 1.22, 1.20},
    {5.4, 1.35, 1.34, 1.33, 1.32, 1.30, 1.28, 1.26, 1.25, 1.24},
    {5.6, 1.39, 1.38, 1.36, 1.35, 1.33, 1.31, 1.30, 1.28, 1.27},
    {5.8, 1.43, 1.42, 1.40, 1.39, 1.37, 1.35, 1.34, 1.32, 1.31},
    {6.0, 1.47, 1.46, 1.44, 1.43, 1.41, 1.39, 1.38, 1.36, 1.35},
    {6.2, 1.50, 1.49, 1.48, 1.46, 1.45, 1.43, 1.41, 1.39, 1.38},
    {6.4, 1.54, 1.53, 1.52, 1.50, 1.48, 1.46, 1.45, 1.43, 1.41},
    {6.6, 1.58, 1.57, 1.55, 1.53, 1.52, 1.50, 1.48, 1.46, 1.45},
    {6.8, 1.62, 1.60, 1.59, 1.57, 1.46, 1.54, 1.52, 1.50, 1.48},
    {7.0, 1.66, 1.64, 1.63, 1.61, 1.59, 1.57, 1.56, 1.54, 1.52},
    {7.2, 1.70, 1.68, 1.66, 1.64, 1.63, 1.61, 1.59, 1.57, 1.55},
    {7.4, 1.73, 1.72, 1.70, 1.69, 1.67, 1.65, 1.62, 1.60, 1.59},
    {7.6, 1.77, 1.76, 1.74, 1.72, 1.70, 1.68, 1.66, 1.64, 1.62},
    {7.8, 1.81, 1.79, 1.77, 1.76, 1.74, 1.72, 1.70, 1.67, 1.65},
    {8.0, 1.85, 1.83, 1.81, 1.79, 1.77, 1.75, 1.73, 1.71, 1.69},
    {8.2, 1.88, 1.86, 1.85, 1.83, 1.81, 1.79, 1.76, 1.74, 1.72},
    {8.4, 1.92, 1.90, 1.88, 1.86, 1.84, 1.82, 1.80, 1.78, 1.75},
    {8.6, 1.96, 1.94, 1.92, 1.90, 1.88, 1.86, 1.83, 1.81, 1.79},
    {8.8, 1.99, 1.97, 1.95, 1.93, 1.91, 1.89, 1.87, 1.84, 1.82},
    {9.0, 2.03, 2.01, 1.99, 1.97, 1.94, 1.92, 1.90, 1.87, 1.85},
    {9.2, 2.07, 2.05, 2.02, 2.00, 1.98, 1.96, 1.94, 1.91, 1.88},
    {9.4, 2.10, 2.08, 2.06, 2.04, 2.02, 2.00, 1.97, 1.94, 1.92},
    {9.6, 2.14, 2.12, 2.09, 2.07, 2.05, 2.03, 2.00, 1.97, 1.95},
    {9.8, 2.17, 2.15, 2.13, 2.11, 2.08, 2.06, 2.04, 2.01, 1.98},
    {10.0, 2.21, 2.18, 2.16, 2.14, 2.12, 2.10, 2.07, 2.04, 2.02},
    {10.2, 2.25, 2.22, 2.20, 2.17, 2.15, 2.13, 2.10, 2.07, 2.05},
    {10.4, 2.28, 2.25, 2.23, 2.21, 2.18, 2.16, 2.14, 2.11, 2.08},
    {10.6, 2.32, 2.29, 2.27, 2.25, 2.22, 2.19, 2.17, 2.14, 2.11},
    {10.8, 2.35, 2.33, 2.30, 2.27, 2.25, 2.23, 2.20, 2.17, 2.14},
    {11.0, 2.39, 2.36, 2.33, 2.30, 2.28, 2.25, 2.23, 2.20, 2.17},
    {11.5, 2.47, 2.44, 2.42, 2.39, 2.36, 3.33, 2.31, 2.28, 2.25},
    {12.0, 2.56, 2.53, 2.50, 2.47, 2.44, 2.41, 2.39, 2.36, 2.33},
    {13.0, 2.73, 2.70, 2.66, 2.63, 2.60, 2.57, 2.54, 2.52, 2.48},
};

namespace {

constexpr Powder powders[] = {
    {"IMR 4227.", 0.930232558139535},
    {"IMR 4198.", 0.930232558139535},
    {"IMR 3031.", 1},
    {"IMR 4064/4320/4895.", 1},
    {"IMR 4831/4350.", 1},
    {"IMR 7828.", 1},
};

// Lower limits of the powders above, each exclusive; above 180 none.
constexpr double index_limits[] = {165, 145, 125, 110, 91, 80};

}  // namespace

const Powder* powder_for_index(double powder_index) {
  if (!(powder_index <= 180)) return nullptr;  // also NaN
  for (int i = 0; i < 6; ++i)
    if (powder_index > index_limits[i]) return &powders[i];
  return nullptr;
}

std::optional<int> mass_ratio_column(double mass_ratio) {
  double c = std::nearbyint(10 * mass_ratio - 2);
  if (!(c >= 1 && c <= 9)) return std::nullopt;
  return static_cast<int>(c);
}

std::optional<double> pressure_factor(double expansion_ratio, double mass_ratio) {
  std::optional<int> c = mass_ratio_column(mass_ratio);
  if (!c) return std::nullopt;
  for (int row = 0; row < powder_table_rows; ++row) {
    if (PowderTable[row][0] > expansion_ratio) {
      if (row == 0) return std::nullopt;  // below the first key
      return (PowderTable[row][*c] + PowderTable[row - 1][*c]) / 2;
    }
  }
  return std::nullopt;  // at or above the last key
}

ChargeResult calculate_charge(const ChargeInputs& in) {
  ChargeResult r;
  const double B = in.bullet_weight;
  const double D = in.bullet_diameter;
  const double Db = in.boat_tail_diameter;
  const double S = in.case_length + in.bullet_length - in.overall_length;
  const double V = (in.water_filled_case - in.empty_case) - 198 * S * D * D +
                   66 * in.boat_tail_height * (2 * D * D - D * Db - Db * Db);
  r.seating_depth = S;
  r.powder_space = V;
  if (!(std::isfinite(V) && V > 0 && B > 0 && D > 0)) return r;

  const double travel = S + in.barrel_length - in.case_length;
  const double ER = (V / 252.4 + 0.773 * travel * D * D) / (V / 252.4);
  // A bullet that does not travel gives no expansion.
  if (std::isfinite(ER) && ER > 1) r.expansion_ratio = ER;

  const double C0 = 0.86 * V;
  r.base_charge = C0;
  const double SD = B / (units::grains_per_pound * D * D);
  const double Q = 12 / (SD * std::sqrt(C0 / B)) + 20;
  if (std::isfinite(Q)) r.powder_index = Q;
  r.powder = powder_for_index(Q);
  if (!r.powder) return r;

  const double C = C0 * r.powder->charge_factor;
  r.charge = C;
  if (!r.expansion_ratio) return r;

  const double root4 = std::pow(10.0, std::log10(ER) / 4);
  const double MV = 8000 * std::sqrt(C * (1 - 1 / root4) / (B + C / 3));
  if (!std::isfinite(MV)) return r;
  r.velocity = MV;

  r.pressure_factor = pressure_factor(ER, C0 / B);
  if (!r.pressure_factor) return r;
  const double P = 0.0142 * C * *r.pressure_factor * MV * MV * (0.53 * B / C + 0.26) / ((ER - 1) * V);
  if (std::isfinite(P)) r.pressure = P;
  return r;
}
