// A point-mass trajectory on a drag curve (a standard table or any other
// Mach/Cd points): the bullet as a point under gravity and drag in moving air,
// integrated in time, from the shot in numbers. The ballistic coefficient is
// the curve's, in lb/in^2, referred to the ICAO sea-level atmosphere (59 F,
// 29.92 inHg, dry air).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <span>

#include "calculations/drag_tables.h"
#include "load/shot.h"
#include "load/trajectory.h"

// A BC published for velocities from one down to the next.
struct BcBand {
  double bc;
  double velocity;  // fps
  bool operator==(const BcBand&) const = default;
};
// A muzzle velocity measured at a powder temperature.
struct MvPoint {
  double temperature;  // F
  double velocity;     // fps
  bool operator==(const MvPoint&) const = default;
};

// What a shooter may add to a load; each is off unless given.
struct ShotExtras {
  std::optional<double> humidity;            // percent, 0 to 100; dry air when off
  std::optional<double> twist;               // inches per turn, negative for a left-hand twist
  std::optional<double> bullet_length;       // inches; spin drift needs it and the twist
  std::optional<double> latitude;            // degrees, -90 to 90; Coriolis needs it and the azimuth
  std::optional<double> azimuth;             // degrees of the shot, 0 north, 90 east
  std::optional<double> mv_temperature;      // F at which the muzzle velocity was measured
  std::optional<double> mv_per_degree;       // fps per F
  std::optional<double> powder_temperature;  // F; the air's when off
  std::optional<double> zero_temperature;    // the air of the zero, each the shot's when off
  std::optional<double> zero_pressure;       // inHg, station pressure
  std::optional<double> zero_humidity;       // percent
  // The BC by velocity, velocities rising, in place of the load's: taken
  // linearly between the bands, each end's beyond it.
  std::vector<BcBand> bc_bands = {};
  // The muzzle velocity by powder temperature, temperatures rising, in place
  // of the load's and mv_temperature and mv_per_degree: linear between the
  // points and along the end segments beyond them; the barrel's correction
  // applies after it.
  std::vector<MvPoint> mv_table = {};
  // The drag curve is the bullet's own: the retardation comes from its
  // weight and diameter, rho v^2 Cd (pi/4) d^2 / 2m, and no BC is used.
  bool own_drag = false;
};

// The BC of the bands at a velocity: linear between them, each end's beyond
// it. The bands are not empty.
double band_bc(std::span<const BcBand> bands, double velocity);

// The integration's longest time step, seconds: where the drag changes fast
// (a low BC, a fast bullet, the drag curve steep across the speed of sound)
// the steps are shorter, in proportion; half the step halves them all.
inline constexpr double point_mass_time_step = 0.1;

// Why the solver gives no figures: no bore angle puts the bullet on the line
// of sight at the zero range, the bullet does not reach a range, or an input
// lies outside what the solver takes.
struct NoAnswer {
  enum class Why { no_zero, not_reached, out_of_range };
  Why why = Why::no_zero;
  double range = 0;    // yards: the zero range, or the nearest range not reached
  std::string input;   // out_of_range: the input's name, as --set and velocitra.conf give it
  double value = 0;    // its value
  std::string valid;   // what it may be: "15 to 35"
};
// "no zero at 120 yd: no bore angle puts the bullet on the line of sight
// there", "the bullet does not reach 300 yd", "pressure is 1e+99, outside the
// solver's range (15 to 35)".
std::string no_answer_text(const NoAnswer& no_answer);

struct PointMassAnswer {
  std::vector<TableRow> rows;
  std::optional<NoAnswer> no_answer;  // why a row has no figures: the nearest one's reason
};

// The shot's rows on the drag curve's points, at the given ranges (yards
// along the line of sight, any order, each row in the order given); its
// muzzle velocity is corrected for the barrel only. A row the solver cannot
// give has NaN in every figure but the range.
PointMassAnswer point_mass_answer(const Shot& shot, std::span<const DragPoint> drag, const ShotExtras& extras,
                                  const std::vector<double>& ranges, double time_step = point_mass_time_step);
std::vector<TableRow> point_mass_rows(const Shot& shot, std::span<const DragPoint> drag, const ShotExtras& extras,
                                      const std::vector<double>& ranges, double time_step = point_mass_time_step);

// The shot that zeroes the rifle at zero_range (yards), as the solver makes
// every zero: level, in the zero's air, in still air and without the earth's
// turn. Its bore angle above the line of sight, radians, and its rows.
struct ZeroingShot {
  double bore_angle = 0;
  PointMassAnswer answer;
};
ZeroingShot point_mass_zeroing(const Shot& shot, std::span<const DragPoint> drag, const ShotExtras& extras,
                               double zero_range, const std::vector<double>& ranges,
                               double time_step = point_mass_time_step);
