#include "calculations/point_mass.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "calculations/air_column.h"
#include "calculations/drag_tables.h"
#include "load/conversions.h"
#include "load/corrections.h"
#include "load/field_rules.h"
#include "load/format_text.h"
#include "load/units.h"

namespace {

constexpr double not_computed = std::numeric_limits<double>::quiet_NaN();
constexpr double radians_per_degree = units::pi / 180;
// pi / (8 * 144) times the ICAO sea-level density, 0.076474 lb/ft^3: the drag
// deceleration in ft/s^2 is this * (rho / rho0) * Cd * v^2 / BC.
constexpr double drag_scale = units::pi / (8 * 144) * 0.076474;
// Exactly, where the closed form keeps its rounded units::fps_per_mph.
constexpr double exact_fps_per_mph = 5280.0 / 3600;
constexpr double earth_rotation = 7.292115e-5;  // radians per second
// No table's bullet flies this long; a range not reached by then is not reached.
constexpr double longest_flight_s = 30;
// A step lets the drag change by at most its length over this of itself (5 %
// at the standard step), but is never shorter than shortest_step_s.
constexpr double pace_scale_s = 2;
constexpr double shortest_step_s = 1e-4;

struct Vec {
  double x = 0;  // level, down range
  double y = 0;  // up
  double z = 0;  // level, to the right
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y, k * a.z}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
bool finite(Vec a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

// What drives the bullet: drag in the moving air, gravity, the earth's turn.
struct Flight {
  DragSegments drag;
  AirColumn air;
  Vec wind;   // fps
  Vec earth;  // the earth's rotation in the axes of Vec, radians per second
  double gravity = units::gravity;
  bool turning = false;  // the earth's rotation counts
  std::span<const BcBand> bands;  // the BC by velocity, when it varies; the air's density holds the BC otherwise
};



// Where the look-ups of a flight last fell, kept from one call to the next.
struct Cursors {
  DragCursor drag;
  AirColumn::Cursor air;
};

// How fast the drag changes, per second: the drag's deceleration over the
// speed through the air, times one and the logarithmic slope of the drag
// curve (d ln cd / d ln Mach), which is steep across the speed of sound.
struct Pace {
  double per_second = 0;
};

// At `height` feet above the muzzle; with `pace`, how fast the drag changes there.
inline Vec acceleration(const Flight& f, double height, Vec v, Cursors& cursors, Pace* pace = nullptr) {
  Vec air = v - f.wind;
  double speed = std::sqrt(dot(air, air));
  AirColumn::Point here = f.air.at(height, cursors.air);
  double mach = speed * here.per_sound;
  double cd = drag_coefficient(*f.drag, mach, cursors.drag);
  double density = f.bands.empty() ? here.density : here.density / band_bc(f.bands, speed);
  double drag_rate = cd * density * speed;
  if (pace) pace->per_second = drag_rate * (1 + std::abs(mach * drag_slope(*f.drag, mach, cursors.drag) / cd));
  Vec a = (-drag_rate) * air;
  if (f.turning) a = a - 2 * cross(f.earth, v);
  a.y -= f.gravity;
  return a;
}

struct State {
  double time;
  Vec position;  // feet from the sight
  Vec velocity;
};

// Where the bullet crosses each of the distances along the line of sight
// `ahead` (feet, ascending); nothing for those it does not reach before it
// stops, falls away or has flown longest_flight_s.
std::vector<std::optional<State>> fly(const Flight& f, State start, Vec ahead, std::span<const double> distances,
                                      double time_step) {
  std::vector<std::optional<State>> crossings(distances.size());
  size_t next = 0;
  State s = start;
  Cursors cursor;
  const double muzzle_y = start.position.y;
  Pace pace;
  Vec a = acceleration(f, 0, s.velocity, cursor, &pace);
  while (next < distances.size() && s.time < longest_flight_s) {
    Vec p = s.position, v = s.velocity;
    auto step_for = [&](const Pace& at) {
      double shortened = at.per_second * pace_scale_s;
      return std::max(shortened > 1 ? time_step / shortened : time_step, std::min(time_step, shortest_step_s));
    };
    double dt = step_for(pace);
    // Classical RK4 on position and velocity; only the height of each stage's
    // position matters to the air.
    const double y = p.y - muzzle_y;
    State e{};
    Vec a_end;
    for (int attempt = 0;; ++attempt) {
      Vec k2 = acceleration(f, y + dt / 2 * v.y, v + (dt / 2) * a, cursor);
      Vec k3 = acceleration(f, y + dt / 2 * v.y + dt * dt / 4 * a.y, v + (dt / 2) * k2, cursor);
      Vec k4 = acceleration(f, y + dt * v.y + dt * dt / 2 * k2.y, v + dt * k3, cursor);
      e = {s.time + dt, p + dt * v + (dt * dt / 6) * (a + k2 + k3), v + (dt / 6) * (a + 2 * k2 + 2 * k3 + k4)};
      Pace end;
      a_end = acceleration(f, e.position.y - muzzle_y, e.velocity, cursor, &end);
      // A step that ran into a steeper stretch of the drag curve than its
      // start showed is taken again at the pace of its end.
      double shorter = step_for(end);
      if (attempt == 0 && shorter < dt / 2) {
        dt = shorter;
        continue;
      }
      pace = end;
      break;
    }
    if (!finite(e.position) || !finite(e.velocity)) break;
    double from = dot(p, ahead), to = dot(e.position, ahead);
    for (; next < distances.size() && to >= distances[next]; ++next) {
      // The crossing inside the step, on the cubic through both ends' states:
      // Newton's steps on its distance along the line, then the state there.
      double u = to > from ? std::clamp((distances[next] - from) / (to - from), 0.0, 1.0) : 1.0;
      const double v0 = dt * dot(v, ahead), v1 = dt * dot(e.velocity, ahead);
      for (int i = 0; i < 3; ++i) {
        double u2 = u * u, u3 = u2 * u;
        double h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = 3 * u2 - 2 * u3, h11 = u3 - u2;
        double miss = h00 * from + h10 * v0 + h01 * to + h11 * v1 - distances[next];
        double rate = (6 * u2 - 6 * u) * (from - to) + (3 * u2 - 4 * u + 1) * v0 + (3 * u2 - 2 * u) * v1;
        if (!(rate > 0)) break;
        u = std::clamp(u - miss / rate, 0.0, 1.0);
      }
      double u2 = u * u, u3 = u2 * u;
      double h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = 3 * u2 - 2 * u3, h11 = u3 - u2;
      State c{s.time + u * dt, h00 * p + (h10 * dt) * v + h01 * e.position + (h11 * dt) * e.velocity,
              h00 * v + (h10 * dt) * a + h01 * e.velocity + (h11 * dt) * a_end};
      crossings[next] = c;
    }
    // It comes no further, or falls away: more across the line of sight than along it.
    double along = dot(e.velocity, ahead);
    if (!(along > 0 && 2 * along * along > dot(e.velocity, e.velocity))) break;
    s = e;
    a = a_end;
  }
  return crossings;
}

Vec direction(double angle) { return {std::cos(angle), std::sin(angle), 0}; }
Vec normal(double angle) { return {-std::sin(angle), std::cos(angle), 0}; }

// The bullet leaves the bore at `bore` radians above level, the sight being
// `sight_ft` above the bore at right angles to it, at the origin.
State muzzle(double bore, double sight_ft, double velocity) {
  return {0, -sight_ft * normal(bore), velocity * direction(bore)};
}

// How far above the line of sight the bullet crosses the zero range, feet,
// from a bore at `angle` radians; nothing when it does not get there.
std::optional<double> zero_miss(const Flight& zero_air, double angle, double velocity, double sight_ft,
                                double zero_ft, double dt) {
  const double distance[] = {zero_ft};
  auto hit = fly(zero_air, muzzle(angle, sight_ft, velocity), direction(0), distance, dt)[0];
  if (!hit) return std::nullopt;
  return hit->position.y;
}

constexpr double zero_tolerance_ft = 1e-7;

// The bore's angle above the line of sight that puts the bullet on it at the
// zero range, on level ground; nothing when there is none. Newton's steps on
// the flat-fire slope find an ordinary load's zero in a few flights. A slow
// load's, at a steep bore, is bracketed instead: the lowest angle, in steps
// of a degree up to the 45 at which a flight stops, where the miss turns from
// below (or not getting there) to above, then halved down.
std::optional<double> zero_angle(const Flight& zero_air, double velocity, double sight_ft, double zero_ft, double dt) {
  auto miss = [&](double angle) { return zero_miss(zero_air, angle, velocity, sight_ft, zero_ft, dt); };
  double angle = 0;
  for (int i = 0; i < 20; ++i) {
    auto m = miss(angle);
    if (!m) break;
    if (std::abs(*m) < zero_tolerance_ft) return angle;
    // The path rises by about the range for each radian of the bore.
    angle -= *m / zero_ft * std::cos(angle) * std::cos(angle);
    if (!(std::abs(angle) < units::pi / 4)) break;
  }
  double below = 0, above = 0;
  for (int degrees = 0;; ++degrees) {
    if (degrees == 45) return std::nullopt;
    angle = degrees * radians_per_degree;
    auto m = miss(angle);
    if (m && std::abs(*m) < zero_tolerance_ft) return angle;
    if (m && *m > 0) {
      above = angle;
      break;
    }
    below = angle;
  }
  for (int i = 0; i < 60 && above - below > 1e-13; ++i) {
    angle = (below + above) / 2;
    auto m = miss(angle);
    if (m && std::abs(*m) < zero_tolerance_ft) return angle;
    (m && *m > 0 ? above : below) = angle;
  }
  return (below + above) / 2;
}

double powder_change(const ShotExtras& extras, double powder_temperature) {
  if (!extras.mv_temperature || !extras.mv_per_degree) return 0;
  return (powder_temperature - *extras.mv_temperature) * *extras.mv_per_degree;
}

// The muzzle velocity of the table at a powder temperature: linear between
// its points, along the end segments beyond them; a single point holds.
double table_velocity(std::span<const MvPoint> table, double temperature) {
  if (table.size() == 1) return table.front().velocity;
  size_t i = 1;
  while (i + 1 < table.size() && temperature > table[i].temperature) ++i;
  const MvPoint& lo = table[i - 1];
  const MvPoint& hi = table[i];
  return lo.velocity + (hi.velocity - lo.velocity) * (temperature - lo.temperature) / (hi.temperature - lo.temperature);
}


// Miller's stability factor, corrected for velocity, temperature and
// pressure; for Litz's spin drift, 1.25 (Sg + 1.2) t^1.83 inches.
double stability(double weight, double diameter, double length, double twist, double velocity,
                 double temperature_f, double pressure_inhg) {
  double calibers = length / diameter;
  double sg = 30 * weight / (twist * twist * length * (1 + calibers * calibers));
  return sg * std::cbrt(velocity / 2800) * (temperature_f + 460) / (59 + 460) * 29.92 / pressure_inhg;
}

// What every row of a shot shares.
struct Launch {
  Flight flight;
  State start;
  double velocity;    // at the muzzle, fps
  double elevation;   // of the line of sight, radians
  double bore;        // of the bore, radians above level
  double spin_drift;  // inches per second^1.83, signed by the twist
};

NoAnswer outside(const std::string& input, double value, const std::string& valid) {
  return {NoAnswer::Why::out_of_range, 0, input, value, valid};
}

// The first of the load's numbers that the solver does not take: one that
// the command line would refuse for its field (a hill of 90 degrees has no
// line of sight to measure a path from).
std::optional<NoAnswer> shot_outside(const Shot& shot, bool spin_drift, bool load_bc, bool diameter) {
  const std::pair<std::string LoadTexts::*, double> inputs[] = {
      {&LoadTexts::temperature, shot.temperature},
      {&LoadTexts::pressure, shot.pressure},
      {&LoadTexts::wind_speed, shot.wind_speed},
      {&LoadTexts::wind_angle, shot.wind_angle},
      {&LoadTexts::elevation_angle, shot.elevation_angle},
      {&LoadTexts::muzzle_velocity, shot.muzzle_velocity},
      {&LoadTexts::bullet_diameter, spin_drift || diameter ? shot.bullet_diameter : 1.0},
      {&LoadTexts::ballistic_coefficient, load_bc ? shot.ballistic_coefficient : 1.0},
      {&LoadTexts::bullet_weight, shot.bullet_weight},
      {&LoadTexts::sight_height, shot.sight_height},
      {&LoadTexts::zero_range, shot.zero_range},
      {&LoadTexts::barrel_length, shot.barrel_length},
      {&LoadTexts::table_barrel_length, shot.table_barrel_length},
  };
  for (const auto& [field, value] : inputs) {
    const FieldRule& rule = field_rule(field);
    // The wind's angle names a direction in any turn.
    bool any = field == &LoadTexts::wind_angle;
    if (!std::isfinite(value) || (!any && !rule.command_line_range.holds(value)))
      return outside(rule.name, value, range_text(rule.command_line_range, rule.measure, rule.measure.unit));
  }
  return std::nullopt;
}

// An extra given that the solver cannot use; the settings' own ranges keep
// every extra within these.
std::optional<NoAnswer> extras_outside(const ShotExtras& e) {
  auto percent = [](const std::optional<double>& v) { return v && !(*v >= 0 && *v <= 100); };
  if (percent(e.humidity)) return outside("humidity", *e.humidity, "0 to 100");
  if (percent(e.zero_humidity)) return outside("zero_humidity", *e.zero_humidity, "0 to 100");
  if (e.zero_temperature && !(*e.zero_temperature > -459.67 && std::isfinite(*e.zero_temperature)))
    return outside("zero_temperature", *e.zero_temperature, "above absolute zero");
  if (e.zero_pressure && !(*e.zero_pressure > 0 && std::isfinite(*e.zero_pressure)))
    return outside("zero_pressure", *e.zero_pressure, "above 0");
  if (e.twist && e.bullet_length) {
    if (!(*e.twist != 0 && std::isfinite(*e.twist))) return outside("twist", *e.twist, "not 0");
    if (!(*e.bullet_length > 0 && std::isfinite(*e.bullet_length)))
      return outside("bullet_length", *e.bullet_length, "above 0");
  }
  if (e.latitude && e.azimuth) {
    if (!(std::abs(*e.latitude) <= 90)) return outside("latitude", *e.latitude, "-90 to 90");
    if (!std::isfinite(*e.azimuth)) return outside("azimuth", *e.azimuth, "0 to 360");
  }
  return std::nullopt;
}

// The shot fired, or the one that zeroes the rifle.
enum class ShotKind { fired, zeroing };

struct ShotOrWhy {
  std::optional<Launch> shot;
  NoAnswer why;
  double zero_angle = 0;  // radians above the line of sight
};

// The shot, or why there is none. A zeroing shot is zeroed at zero_yd.
ShotOrWhy launch_of(const Shot& load, std::span<const DragPoint> table, const ShotExtras& extras, double time_step,
                    ShotKind kind, double zero_yd) {
  const bool spin = extras.twist && extras.bullet_length;
  if (auto why = shot_outside(load, spin, !extras.own_drag && extras.bc_bands.empty(), extras.own_drag))
    return {std::nullopt, *why};
  if (table.size() < 2) return {std::nullopt, outside("drag table", static_cast<double>(table.size()), "2 points or more")};
  if (auto why = extras_outside(extras)) return {std::nullopt, *why};
  if (!(time_step >= 1e-5 && time_step <= 0.1)) return {std::nullopt, outside("time step", time_step, "1e-05 to 0.1")};
  const bool zeroing = kind == ShotKind::zeroing;

  double base_velocity = load.muzzle_velocity - barrel_correction(load);
  double powder = extras.powder_temperature.value_or(load.temperature);
  auto velocity_at = [&](double temperature) {
    if (extras.mv_table.empty()) return base_velocity + powder_change(extras, temperature);
    return table_velocity(extras.mv_table, temperature) - barrel_correction(load);
  };
  // The powder at the zero was as warm as the zero's air, when that is given.
  double zero_velocity = velocity_at(extras.zero_temperature.value_or(powder));
  double velocity = zeroing ? zero_velocity : velocity_at(powder);
  for (double v : {velocity, zero_velocity})
    if (!(v > 0) || !std::isfinite(v))
      return {std::nullopt, outside("muzzle_velocity", v, "above 0, corrected")};
  double elevation = zeroing ? 0 : load.elevation_angle * radians_per_degree;
  double sight_ft = load.sight_height / units::inches_per_foot;
  double zero_ft = zero_yd * units::feet_per_yard;
  double humidity = extras.humidity.value_or(0);
  const double zero_temperature = extras.zero_temperature.value_or(load.temperature);
  const double zero_pressure = extras.zero_pressure.value_or(load.pressure);
  const double zero_humidity = extras.zero_humidity.value_or(humidity);
  if (!air_of(zero_temperature, zero_pressure, zero_humidity) ||
      !air_of(load.temperature, load.pressure, humidity))
    return {std::nullopt, outside("temperature", load.temperature, "above absolute zero")};
  if (!(zero_ft > 0) || !std::isfinite(zero_ft)) return {std::nullopt, outside("zero_range", zero_yd, "above 0")};

  double spin_drift = 0;
  if (spin && !zeroing) {
    double twist = *extras.twist;
    double sg = stability(load.bullet_weight, load.bullet_diameter, *extras.bullet_length, twist, velocity,
                          load.temperature, load.pressure);
    if (!std::isfinite(sg)) return {std::nullopt, outside("twist", twist, "not 0")};
    spin_drift = std::copysign(1.25 * (sg + 1.2), twist);
  }
  Vec earth{};
  if (extras.latitude && extras.azimuth && !zeroing) {
    double latitude = *extras.latitude * radians_per_degree, azimuth = *extras.azimuth * radians_per_degree;
    earth = earth_rotation * Vec{std::cos(latitude) * std::cos(azimuth), std::sin(latitude),
                                 -std::cos(latitude) * std::sin(azimuth)};
  }

  // The zero: level, in still air, without the earth's turn (the zero range
  // may have faced any way).
  double gravity = extras.latitude ? normal_gravity(*extras.latitude) : units::gravity;
  // The BC the air's density is divided by: the bullet's sectional density
  // for its own curve (its form factor is in the curve), the one band's, or
  // none when it varies with the velocity.
  std::span<const BcBand> bands;
  double bc = load.ballistic_coefficient;
  if (extras.own_drag) bc = sectional_density(load);
  else if (extras.bc_bands.size() == 1) bc = extras.bc_bands.front().bc;
  else if (!extras.bc_bands.empty()) bands = extras.bc_bands, bc = 1;
  const AirColumn zero_air(zero_temperature, zero_pressure, zero_humidity, drag_scale / bc);
  const DragSegments drag = drag_segments(table);
  const Flight zero_flight{drag, zero_air, {}, {}, gravity, false, bands};
  auto angle = zero_angle(zero_flight, zero_velocity, sight_ft, zero_ft, time_step);
  if (!angle) return {std::nullopt, NoAnswer{NoAnswer::Why::no_zero, zero_yd, "", 0, ""}};

  double wind_angle = load.wind_angle * radians_per_degree;
  // 0 degrees blows from the target, 90 from the left.
  Vec wind = zeroing ? Vec{} : (load.wind_speed * exact_fps_per_mph) * Vec{-std::cos(wind_angle), 0, std::sin(wind_angle)};
  const Flight flight{drag, zeroing ? zero_air : AirColumn(load.temperature, load.pressure, humidity, drag_scale / bc),
                      wind, earth, gravity, earth.x != 0 || earth.y != 0 || earth.z != 0, bands};
  double bore = elevation + *angle;
  return {Launch{flight, muzzle(bore, sight_ft, velocity), velocity, elevation, bore, spin_drift}, {}, *angle};
}

// The rows of a shot at the ranges, and why a row has none.
PointMassAnswer rows_of(const ShotOrWhy& s, const Shot& load, const std::vector<double>& ranges, double time_step) {
  PointMassAnswer answer;
  std::vector<TableRow>& rows = answer.rows;
  rows.resize(ranges.size());
  for (size_t i = 0; i < ranges.size(); ++i)
    rows[i] = {ranges[i], not_computed, not_computed, not_computed, not_computed, not_computed, not_computed};
  if (!s.shot) {
    answer.no_answer = s.why;
    return answer;
  }
  const Launch* shot = &*s.shot;

  std::vector<size_t> order;  // of the ranges beyond the muzzle, nearest first
  for (size_t i = 0; i < ranges.size(); ++i) {
    if (ranges[i] == 0) {
      rows[i] = {0, shot->velocity, energy_at(shot->velocity, load.bullet_weight), 0, 0, -load.sight_height, 0};
    } else if (ranges[i] > 0 && std::isfinite(ranges[i])) {
      order.push_back(i);
    }
  }
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return ranges[a] < ranges[b]; });
  std::vector<double> distances;
  for (size_t i : order) distances.push_back(ranges[i] * units::feet_per_yard);

  auto crossings = fly(shot->flight, shot->start, direction(shot->elevation), distances, time_step);
  const Vec across_bore = normal(shot->bore), across_sight = normal(shot->elevation);
  for (size_t k = 0; k < order.size(); ++k) {
    if (!crossings[k]) {
      if (!answer.no_answer) answer.no_answer = NoAnswer{NoAnswer::Why::not_reached, ranges[order[k]], "", 0, ""};
      continue;
    }
    const State& c = *crossings[k];
    double speed = std::sqrt(dot(c.velocity, c.velocity));
    TableRow& row = rows[order[k]];
    row.velocity = speed;
    row.energy = energy_at(speed, load.bullet_weight);
    row.time = c.time;
    row.drop = dot(c.position - shot->start.position, across_bore) * units::inches_per_foot;
    row.path = dot(c.position, across_sight) * units::inches_per_foot;
    row.drift = c.position.z * units::inches_per_foot;
    if (shot->spin_drift != 0) row.drift += shot->spin_drift * std::pow(c.time, 1.83);
  }
  return answer;
}

}  // namespace

double band_bc(std::span<const BcBand> bands, double speed) {
  if (!(speed > bands.front().velocity)) return bands.front().bc;
  size_t i = 1;
  while (i + 1 < bands.size() && speed >= bands[i].velocity) ++i;
  if (speed >= bands[i].velocity) return bands[i].bc;
  const BcBand& lo = bands[i - 1];
  const BcBand& hi = bands[i];
  return lo.bc + (hi.bc - lo.bc) * (speed - lo.velocity) / (hi.velocity - lo.velocity);
}

std::string no_answer_text(const NoAnswer& n) {
  switch (n.why) {
    case NoAnswer::Why::no_zero:
      return "no zero at " + general_text(n.range, 6) + " yd: no bore angle puts the bullet on the line of sight there";
    case NoAnswer::Why::not_reached: return "the bullet does not reach " + general_text(n.range, 6) + " yd";
    case NoAnswer::Why::out_of_range: break;
  }
  std::string valid = n.valid.empty() ? "" : " (" + n.valid + ")";
  std::string value = std::isfinite(n.value) ? general_text(n.value, 6) : "not a finite number";
  return n.input + " is " + value + ", outside the solver's range" + valid;
}

PointMassAnswer point_mass_answer(const Shot& shot, std::span<const DragPoint> drag, const ShotExtras& extras,
                                  const std::vector<double>& ranges, double time_step) {
  return rows_of(launch_of(shot, drag, extras, time_step, ShotKind::fired, shot.zero_range), shot, ranges, time_step);
}

std::vector<TableRow> point_mass_rows(const Shot& shot, std::span<const DragPoint> drag, const ShotExtras& extras,
                                      const std::vector<double>& ranges, double time_step) {
  return point_mass_answer(shot, drag, extras, ranges, time_step).rows;
}

ZeroingShot point_mass_zeroing(const Shot& shot, std::span<const DragPoint> drag, const ShotExtras& extras,
                               double zero_range, const std::vector<double>& ranges, double time_step) {
  ShotOrWhy s = launch_of(shot, drag, extras, time_step, ShotKind::zeroing, zero_range);
  return {s.shot ? s.zero_angle : NAN, rows_of(s, shot, ranges, time_step)};
}
