#include "calculations/air_column.h"

#include <algorithm>
#include <cmath>

#include "load/units.h"

namespace {

constexpr double pascal_per_inhg = 3386.389;
constexpr double spacing_ft = 100;
constexpr double most_height_ft = 36000;
constexpr double lapse_k_per_ft = 0.0019812;
// g M / (R L) of the standard atmosphere (ICAO Doc 7488).
constexpr double pressure_exponent = 5.25588;

// Moist air by CIPM-2007 (Picard et al., Metrologia 45, 2008), 400 ppm of
// CO2: its density, kg/m^3, and the mole fraction of its water vapour.
struct MoistAir {
  double density;
  double vapour;
};
MoistAir cipm_air(double kelvin, double pascal, double humidity_percent) {
  double celsius = kelvin - 273.15;
  double vapour = 0;
  if (humidity_percent > 0) {
    double saturation = std::exp(1.2378847e-5 * kelvin * kelvin - 1.9121316e-2 * kelvin + 33.93711047 -
                                 6.3431645e3 / kelvin);
    double enhancement = 1.00062 + 3.14e-8 * pascal + 5.6e-7 * celsius * celsius;
    vapour = humidity_percent / 100 * enhancement * saturation / pascal;
  }
  double compressibility =
      1 -
      pascal / kelvin *
          (1.58123e-6 - 2.9331e-8 * celsius + 1.1043e-10 * celsius * celsius + (5.707e-6 - 2.051e-8 * celsius) * vapour +
           (1.9898e-4 - 2.376e-6 * celsius) * vapour * vapour) +
      pascal * pascal / (kelvin * kelvin) * (1.83e-11 - 0.765e-8 * vapour * vapour);
  constexpr double dry_molar_mass = 28.96546e-3;
  constexpr double vapour_molar_mass = 18.01528e-3;
  double density = pascal * dry_molar_mass / (compressibility * 8.314472 * kelvin) *
                   (1 - vapour * (1 - vapour_molar_mass / dry_molar_mass));
  return {density, vapour};
}

// The speed of sound in moist air over that in dry air at the same
// temperature and pressure, by Cramer's formula (J. Acoust. Soc. Am. 93,
// 1993, p. 2514), 400 ppm of CO2: 1.0018 at 20 C and 50 %.
double humid_sound_factor(double celsius, double pascal, double vapour) {
  if (!(vapour > 0)) return 1;
  constexpr double co2 = 0.0004;
  auto cramer = [&](double x) {
    double t = celsius, t2 = t * t;
    return 331.5024 + 0.603055 * t - 0.000528 * t2 + (51.471935 + 0.1495874 * t - 0.000782 * t2) * x +
           (-1.82e-7 + 3.73e-8 * t - 2.93e-10 * t2) * pascal + (-85.20931 - 0.228525 * t + 5.91e-5 * t2) * co2 -
           2.835149 * x * x - 2.15e-13 * pascal * pascal + 29.179762 * co2 * co2 + 0.000486 * x * pascal * co2;
  };
  return cramer(vapour) / cramer(0);
}

// The speed of sound of dry air, 49.0223 * sqrt(Rankine) ft/s (1116.45 at
// 59 F), moist air's Cramer's factor faster.
Air air_at(double kelvin, double pascal, double humidity_percent) {
  // Reckoned as air_of reckons a station's, so that it gives exactly 1 there.
  static const double reference = cipm_air((59 + 459.67) / 1.8, 29.92 * pascal_per_inhg, 0).density;
  MoistAir moist = cipm_air(kelvin, pascal, humidity_percent);
  return {moist.density / reference,
          49.0223 * std::sqrt(kelvin * 1.8) * humid_sound_factor(kelvin - 273.15, pascal, moist.vapour)};
}

}  // namespace

std::optional<Air> air_of(double temperature_f, double pressure_inhg, double humidity_percent) {
  double kelvin = (temperature_f + 459.67) / 1.8;
  double pascal = pressure_inhg * pascal_per_inhg;
  if (!(kelvin > 0 && pascal > 0 && humidity_percent >= 0 && humidity_percent <= 100) || !std::isfinite(kelvin) ||
      !std::isfinite(pascal))
    return std::nullopt;
  return air_at(kelvin, pascal, humidity_percent);
}

AirColumn::AirColumn(double temperature_f, double pressure_inhg, double humidity_percent, double density_scale)
    : kelvin_((temperature_f + 459.67) / 1.8),
      pascal_(pressure_inhg * pascal_per_inhg),
      humidity_(humidity_percent),
      scale_(density_scale) {}

AirColumn::Point AirColumn::point(int k) const {
  double kelvin = kelvin_ - lapse_k_per_ft * spacing_ft * k;
  double pascal = k == 0 ? pascal_ : pascal_ * std::pow(kelvin / kelvin_, pressure_exponent);
  Air air = air_at(kelvin, pascal, humidity_);
  return {scale_ * air.density_ratio, 1 / air.sound_fps};
}

AirColumn::Cursor AirColumn::cursor_at(double height) const {
  double u = std::clamp(height, -most_height_ft, most_height_ft) / spacing_ft;
  if (!(u == u)) u = 0;
  int k = static_cast<int>(std::floor(u));
  if (points_.empty()) {
    lowest_ = k;
    points_.reserve(8);
    points_ = {point(k), point(k + 1)};
  }
  while (k < lowest_) points_.insert(points_.begin(), point(--lowest_));
  while (k + 1 >= lowest_ + static_cast<int>(points_.size()))
    points_.push_back(point(lowest_ + static_cast<int>(points_.size())));
  const Point& a = points_[static_cast<size_t>(k - lowest_)];
  const Point& b = points_[static_cast<size_t>(k - lowest_ + 1)];
  Cursor c{k * spacing_ft, (k + 1) * spacing_ft, k * spacing_ft, a,
           {(b.density - a.density) / spacing_ft, (b.per_sound - a.per_sound) / spacing_ft}};
  // Held beyond the column's ends.
  if (height < -most_height_ft) c = {-INFINITY, -most_height_ft, -most_height_ft, a, {}};
  if (height >= most_height_ft) c = {most_height_ft, INFINITY, most_height_ft, a, {}};
  return c;
}

// Somigliana's formula with the WGS-84 constants (NIMA TR8350.2, 2000).
double normal_gravity(double latitude_deg) {
  double s = std::sin(latitude_deg * units::pi / 180);
  double s2 = s * s;
  return 9.7803253359 * (1 + 0.00193185265241 * s2) / std::sqrt(1 - 0.00669437999013 * s2) / units::metres_per_foot;
}
