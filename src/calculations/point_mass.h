// A point-mass trajectory on the standard drag tables: the bullet as a point
// under gravity and drag in moving air, integrated in time. The ballistic
// coefficient is the chosen drag function's, in lb/in^2, referred to the ICAO
// sea-level atmosphere (59 F, 29.92 inHg, dry air).
#pragma once
#include <optional>
#include <vector>

#include "load/load_record.h"
#include "load/trajectory.h"

enum class DragFunction { g1, g2, g5, g6, g7, g8 };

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
};

// The integration's time step, seconds.
inline constexpr double point_mass_time_step = 0.01;

// The load's rows at the given ranges (yards along the line of sight, any
// order, each row in the order given). The load's numbers must be parsed
// (parse_load); its muzzle velocity is corrected for the barrel only. A range
// the bullet does not reach has NaN in every figure but the range.
std::vector<TableRow> point_mass_rows(const Load& load, DragFunction drag, const ShotExtras& extras,
                                      const std::vector<double>& ranges,
                                      double time_step = point_mass_time_step);
