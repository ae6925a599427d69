// The air a bullet flies through: a station's temperature, pressure and
// humidity, and the air above and below it along the standard atmosphere's
// lapse; the earth's normal gravity.
#pragma once
#include <optional>
#include <vector>

struct Air {
  double density_ratio;  // to the density of a BC's reference air, ICAO's 0.076474 lb/ft^3
  double sound_fps;
};

// The air at a station (degrees F, inches of mercury, per cent relative
// humidity): its density by CIPM-2007 relative to CIPM's own at 59 F,
// 29.92 inHg and dry air, so that a BC's reference air has exactly the ICAO
// density; its speed of sound. Nothing at or below absolute zero, for no
// pressure or a humidity outside 0 to 100.
std::optional<Air> air_of(double temperature_f, double pressure_inhg, double humidity_percent);

// The air at heights above a station: the temperature falls 6.5 K per km
// (0.0019812 K per foot), the pressure follows the barometric formula for
// that lapse, the density comes by CIPM with the station's humidity. It is
// computed every 100 ft as the flight first comes there and taken linearly
// between; beyond 36,000 ft up or down, where the lapse ends, it holds.
class AirColumn {
 public:
  struct Point {
    double density;    // the density ratio times the column's scale
    double per_sound;  // 1 / the speed of sound, s/ft
  };
  // The stretch of height the last look-up fell in, as a straight line.
  struct Cursor {
    double from = 1, to = 0;  // feet; none yet
    double origin = 0;        // the height of base
    Point base{}, per_foot{};
  };
  AirColumn(double temperature_f, double pressure_inhg, double humidity_percent, double density_scale = 1);

  // At a height in feet above the station.
  Point at(double height, Cursor& c) const {
    if (!(c.from <= height && height < c.to)) c = cursor_at(height);
    double h = height - c.origin;
    return {c.base.density + h * c.per_foot.density, c.base.per_sound + h * c.per_foot.per_sound};
  }

 private:
  Point point(int k) const;
  Cursor cursor_at(double height) const;

  double kelvin_, pascal_, humidity_, scale_;
  mutable int lowest_ = 0;  // the first point's number k, at k * 100 ft
  mutable std::vector<Point> points_;
};

// WGS-84 normal gravity on the ellipsoid at a latitude in degrees, ft/s^2.
double normal_gravity(double latitude_deg);
