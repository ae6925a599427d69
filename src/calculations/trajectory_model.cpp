#include "calculations/trajectory_model.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "calculations/zero_change.h"
#include "load/corrections.h"
#include "load/format_text.h"
#include "load/units.h"

TrajectoryModel model_in_force;

const ModelChoice* find_model(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const ModelChoice& m : model_choices)
    if (lower == m.name) return &m;
  return nullptr;
}

std::string model_names() {
  std::string names;
  for (const ModelChoice& m : model_choices) names += (names.empty() ? "" : ", ") + std::string(m.name);
  return names;
}

std::string model_name(const TrajectoryModel& model) {
  for (const ModelChoice& m : model_choices)
    if (m.drag ? model.drag && DragCurve(*m.drag) == *model.drag : !model.drag) return m.name;
  return "";
}

std::string drag_name(const TrajectoryModel& model) { return model.drag ? model.drag->name : ""; }

std::optional<std::string> own_curve_name(const TrajectoryModel& model) {
  if (model.drag && model.drag->own) return model.drag->name;
  return std::nullopt;
}

std::optional<std::string> unused_bc_reason(const TrajectoryModel& model) {
  if (auto own = own_curve_name(model)) return "the own drag curve " + *own + " uses no ballistic coefficient";
  if (model.drag && !model.extras.bc_bands.empty()) return std::string("bc_bands replace the load's ballistic coefficient");
  return std::nullopt;
}

namespace {

const std::string degrees_f = " \xF8" "F";  // the code page's degree sign
const std::string dot = " \xFA ";           // its middle dot

std::string number(double v) { return general_text(v, 4); }

// The pieces of the model line, in long or short words.
std::vector<std::string> line_pieces(const TrajectoryModel& model, bool short_words) {
  const ShotExtras& e = model.extras;
  std::vector<std::string> pieces{model.drag && model.drag->own ? "own drag curve " + drag_name(model)
                                                                  : drag_name(model) + (short_words ? "" : " drag table")};
  if (!e.bc_bands.empty()) pieces.push_back(short_words ? "BC bands" : "BC by velocity band");
  if (!e.mv_table.empty()) pieces.push_back(short_words ? "MV table" : "MV by powder temperature");
  if (e.humidity) pieces.push_back((short_words ? "RH " : "humidity ") + number(*e.humidity) + " %");
  if (e.twist && e.bullet_length) pieces.push_back("spin drift");
  if (e.latitude && e.azimuth) pieces.push_back("Coriolis");
  if ((e.mv_temperature && e.mv_per_degree) || !e.mv_table.empty())
    pieces.push_back(e.powder_temperature ? "powder " + number(*e.powder_temperature) + degrees_f
                                          : std::string(short_words ? "powder at air" : "powder at air temperature"));
  std::string zero_air;
  auto add = [&zero_air](const std::string& piece) { zero_air += (zero_air.empty() ? "" : ", ") + piece; };
  if (e.zero_temperature) add(number(*e.zero_temperature) + degrees_f);
  if (e.zero_pressure) add(number(*e.zero_pressure) + " inHg");
  if (e.zero_humidity) add(number(*e.zero_humidity) + " %");
  if (!zero_air.empty()) pieces.push_back((short_words ? "zero " : "zeroed at ") + zero_air);
  return pieces;
}

std::string joined(const std::vector<std::string>& pieces, const std::string& separator) {
  std::string line;
  for (const std::string& p : pieces) line += (line.empty() ? "" : separator) + p;
  return line;
}

constexpr size_t line_width = 80;

// Grid points of a solved curve at most; past that the spacing grows.
constexpr double most_grid_points = 4000;

}  // namespace

std::string model_line(const TrajectoryModel& model) {
  if (!model.drag) return "";
  std::string line = joined(line_pieces(model, false), dot);
  if (line.size() > line_width) line = joined(line_pieces(model, true), dot);
  if (line.size() > line_width) line = joined(line_pieces(model, true), "\xFA");
  return line.substr(0, line_width);
}

std::string extras_line(const TrajectoryModel& model) {
  std::vector<std::string> pieces = line_pieces(model, false);
  pieces.erase(pieces.begin());
  return joined(pieces, dot).substr(0, line_width);
}

namespace {

// The extras as the solver takes them, with whether the curve is the bullet's own.
ShotExtras solver_extras(const TrajectoryModel& model) {
  ShotExtras e = model.extras;
  e.own_drag = model.drag && model.drag->own;
  return e;
}

}  // namespace

std::vector<TableRow> model_rows(const Shot& shot, const TrajectoryModel& model, const std::vector<double>& ranges) {
  if (model.drag) return point_mass_rows(shot, model.drag->points, solver_extras(model), ranges);
  Trajectory trajectory(shot);
  std::vector<TableRow> rows;
  rows.reserve(ranges.size());
  for (double x : ranges) rows.push_back(trajectory.row(x));
  return rows;
}

PointMassAnswer model_answer(const Shot& shot, const TrajectoryModel& model, const std::vector<double>& ranges) {
  if (model.drag) return point_mass_answer(shot, model.drag->points, solver_extras(model), ranges);
  return {model_rows(shot, model, ranges), std::nullopt};
}

SightAngle model_sight_angle(const Shot& shot, const TrajectoryModel& model, double zero_range) {
  if (!model.drag)
    return {sight_angle_moa(shot.sight_height, model_drop_at(shot, model, zero_range), zero_range), {}};
  ZeroingShot zeroing = point_mass_zeroing(shot, model.drag->points, solver_extras(model), zero_range, {});
  return {zeroing.bore_angle * 180 / units::pi * 60, zeroing.answer.no_answer};
}

PointMassAnswer model_zeroing_rows(const Shot& shot, const TrajectoryModel& model, const std::vector<double>& ranges) {
  if (!model.drag) return model_answer(shot, model, ranges);
  return point_mass_zeroing(shot, model.drag->points, solver_extras(model), shot.zero_range, ranges).answer;
}

double model_muzzle_velocity(const Shot& shot, const TrajectoryModel& model) {
  return model.drag ? model_rows(shot, model, {0}).front().velocity : Trajectory(shot).corrected_velocity();
}

double model_bc(const Shot& shot, const TrajectoryModel& model) {
  if (!model.drag) return Trajectory(shot).corrected_bc();
  // On its own curve the bullet's BC is its sectional density; by bands, the
  // band's at the muzzle.
  if (model.drag->own) return sectional_density(shot);
  if (model.extras.bc_bands.empty()) return shot.ballistic_coefficient;
  return band_bc(model.extras.bc_bands, model_muzzle_velocity(shot, model));
}

double model_drop_at(const Shot& shot, const TrajectoryModel& model, double range) {
  if (model.drag) return model_rows(shot, model, {range}).front().drop;
  return Trajectory(shot).zero_drop_at(range);
}

double model_standard_pressure(const TrajectoryModel& model, double altitude_ft) {
  return model.drag ? icao_standard_pressure(altitude_ft) : standard_pressure(altitude_ft);
}

std::optional<std::string> model_rows_fault(const Shot& shot, const TrajectoryModel& model,
                                            const std::vector<TableRow>& rows) {
  if (!model.drag && !std::isfinite(model_drop_at(shot, model, shot.zero_range)))
    return "its drop at the zero range cannot be computed";
  for (const TableRow& row : rows) {
    if (!std::isfinite(row.drop) || !std::isfinite(row.path) || !std::isfinite(row.drift))
      return model.drag ? "the bullet does not reach the last range"
                        : "its trajectory cannot be computed out to the last range";
  }
  return std::nullopt;
}

ZeroFigures model_zero_figures(const Shot& shot, const TrajectoryModel& model) {
  const double z = shot.zero_range;
  ZeroFigures f;
  if (model.drag) {
    // The solver's rows at the muzzle and the zero range: the path there is
    // what the elevation angle moves the point of impact by. Its zero is
    // level in the zero's air, whatever the shot's hill and air.
    PointMassAnswer answer = model_answer(shot, model, {0, z});
    f.muzzle_velocity = answer.rows[0].velocity;
    f.zero_drop = answer.rows[1].drop;
    f.poi_correction = answer.rows[1].path;
    f.no_answer = answer.no_answer;
    f.muzzle_angle_moa = model_sight_angle(shot, model, z).moa;
    return f;
  }
  const Trajectory closed_form(shot);
  f.zero_drop = closed_form.zero_drop();
  f.muzzle_velocity = closed_form.corrected_velocity();
  f.poi_correction = closed_form.path_at(f.zero_drop, z);
  f.muzzle_angle_moa = z == 0 ? NAN : (shot.sight_height - f.zero_drop) / z * units::moa_per_inch_per_yard;
  return f;
}

FlightTimes model_lead_times(const Shot& shot, const TrajectoryModel& model, const std::vector<double>& ranges) {
  FlightTimes times;
  if (model.drag) {
    PointMassAnswer answer = model_answer(shot, model, ranges);
    for (const TableRow& row : answer.rows) times.seconds.push_back(row.time);
    times.no_answer = answer.no_answer;
    return times;
  }
  const Trajectory closed_form(shot);
  for (double x : ranges)
    times.seconds.push_back(
        lead_time(x, whole_muzzle_velocity(shot), closed_form.corrected_velocity(), closed_form.corrected_bc()));
  return times;
}

PointBlankAnswer model_point_blank(const Shot& shot, const TrajectoryModel& model, double radius) {
  if (!model.drag) {
    const Trajectory closed_form(shot);
    return {point_blank_search(closed_form.corrected_velocity() + closed_form.wind_component(),
                               closed_form.corrected_bc(), shot.sight_height, radius),
            std::nullopt};
  }
  std::vector<double> ranges;
  for (double x = 0; x < point_blank_limit_yd; ++x) ranges.push_back(x);
  PointMassAnswer zeroing = model_zeroing_rows(shot, model, ranges);
  std::vector<double> drops;
  for (const TableRow& row : zeroing.rows) drops.push_back(row.drop);
  PointBlankAnswer answer{point_blank_search(drops, shot.sight_height, radius), std::nullopt};
  if (zeroing.no_answer && !has_figures(zeroing)) answer.no_answer = zeroing.no_answer;
  return answer;
}

std::string model_card_figures(const Shot& shot, const TrajectoryModel& model, const std::string& bc_as_given,
                               double velocity_unit, const std::string& velocity_name) {
  const std::string velocity = fixed_text(model_muzzle_velocity(shot, model) * velocity_unit, 0) + " " + velocity_name;
  if (model.drag) {
    const DragCurve& drag = *model.drag;
    const std::string bc = drag.own                      ? "own drag curve " + drag.name
                           : !model.extras.bc_bands.empty() ? drag.name + " BC bands"
                                                            : drag.name + " BC " + bc_as_given;
    return bc + ", MV " + velocity;
  }
  return "Corrected: MV " + velocity + ", BC " + fixed_text(model_bc(shot, model), 3);
}

std::vector<TableRow> model_rows(const Load& load, const std::vector<double>& ranges) {
  return model_rows(shot_of(load), model_in_force, ranges);
}

TableRow model_row(const Load& load, double range) { return model_rows(load, {range}).front(); }

PointMassAnswer model_answer(const Load& load, const std::vector<double>& ranges) {
  return model_answer(shot_of(load), model_in_force, ranges);
}

bool has_figures(const PointMassAnswer& answer) {
  return std::any_of(answer.rows.begin(), answer.rows.end(), [](const TableRow& r) { return std::isfinite(r.velocity); });
}

std::optional<NoAnswer> model_no_answer(const Load& load, const std::vector<double>& ranges) {
  return model_answer(load, ranges).no_answer;
}

std::optional<std::string> model_no_answer_text(const Load& load, const std::vector<double>& ranges) {
  auto why = model_no_answer(load, ranges);
  if (!why) return std::nullopt;
  return no_answer_text(*why);
}

SightAngle model_sight_angle(const Load& load, double zero_range) {
  return model_sight_angle(shot_of(load), model_in_force, zero_range);
}

PointMassAnswer model_zeroing_rows(const Load& load, const std::vector<double>& ranges) {
  return model_zeroing_rows(shot_of(load), model_in_force, ranges);
}

double model_muzzle_velocity(const Load& load) { return model_muzzle_velocity(shot_of(load), model_in_force); }

double model_bc(const Load& load) { return model_bc(shot_of(load), model_in_force); }

double model_drop_at(const Load& load, double range) { return model_drop_at(shot_of(load), model_in_force, range); }

TrajectoryCurve::TrajectoryCurve(const Load& load, double through)
    : TrajectoryCurve(shot_of(load), model_in_force, through) {}

TrajectoryCurve::TrajectoryCurve(const Shot& shot, const TrajectoryModel& model, double through)
    : shot_(shot), model_(model) {
  if (!model_.drag) closed_form_.emplace(shot_);
  else make_grid(through);
}

void TrajectoryCurve::make_grid(double through) {
  through_ = std::max(through, 1.0);
  spacing_ = std::max(1.0, through_ / most_grid_points);
  std::vector<double> ranges;
  for (double x = 0; x < through_ + 3 * spacing_; x += spacing_) ranges.push_back(x);
  grid_ = point_mass_rows(shot_, model_.drag->points, solver_extras(model_), ranges);
}

TableRow TrajectoryCurve::at(double range) {
  if (closed_form_) return closed_form_->row(range);
  if (!(range >= 0) || !std::isfinite(range)) {
    TableRow none{};
    none.range = range;
    none.velocity = none.energy = none.time = none.drop = none.path = none.drift = NAN;
    return none;
  }
  if (range > through_) make_grid(std::max(2 * through_, range));
  // A cubic through the four grid points around the range.
  size_t i = std::min(static_cast<size_t>(range / spacing_), grid_.size() - 3);
  size_t first = i == 0 ? 0 : i - 1;
  double u = (range - grid_[first].range) / spacing_;  // 0 to 3
  double w[4];
  for (int j = 0; j < 4; ++j) {
    w[j] = 1;
    for (int m = 0; m < 4; ++m)
      if (m != j) w[j] *= (u - m) / (j - m);
  }
  TableRow row{};
  row.range = range;
  double TableRow::*figures[] = {&TableRow::velocity, &TableRow::energy, &TableRow::time,
                                 &TableRow::drop,     &TableRow::path,   &TableRow::drift};
  for (auto f : figures) {
    double v = 0;
    for (int j = 0; j < 4; ++j) v += w[j] * grid_[first + static_cast<size_t>(j)].*f;
    row.*f = v;
  }
  return row;
}
