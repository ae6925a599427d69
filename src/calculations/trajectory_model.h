// The trajectory model in force for the whole run: the closed-form model of
// the ballistics table (the default), or the point-mass solver on one of the
// standard drag tables with the shot's extras. Every figure that comes from a
// load's trajectory takes its rows from here.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calculations/point_blank_search.h"
#include "calculations/point_mass.h"
#include "load/load_record.h"
#include "load/trajectory.h"

struct TrajectoryModel {
  std::optional<DragCurve> drag;  // none: the closed-form model
  ShotExtras extras;
};

// Set at start from velocitra.conf and the command line; reset by tests.
extern TrajectoryModel model_in_force;

struct ModelChoice {
  const char* name;  // as velocitra.conf and --model give it
  std::optional<DragFunction> drag;
};
inline constexpr ModelChoice model_choices[] = {
    {"spec", std::nullopt},     {"g1", DragFunction::g1}, {"g2", DragFunction::g2}, {"g5", DragFunction::g5},
    {"g6", DragFunction::g6},   {"g7", DragFunction::g7}, {"g8", DragFunction::g8},
};
// The choice of that name, in any letter case; nothing for another name.
const ModelChoice* find_model(std::string_view name);
// "spec, g1, g2, g5, g6, g7, g8".
std::string model_names();
// "g7", or "spec" for the closed-form model, as --model takes it.
std::string model_name(const TrajectoryModel& model);
// "G7", or "" for the closed-form model.
std::string drag_name(const TrajectoryModel& model);
// The name of the model's own drag curve, read from a file; nothing for a
// standard table or the closed form.
std::optional<std::string> own_curve_name(const TrajectoryModel& model);
// Why the model flies a shot without the load's ballistic coefficient: "the
// own drag curve mine.csv uses no ballistic coefficient", "bc_bands replace
// the load's ballistic coefficient"; nothing when it flies the load's.
std::optional<std::string> unused_bc_reason(const TrajectoryModel& model);

// What the model says of itself on the main screen and in the printouts, in
// code page 437: "G7 drag table · humidity 50 % · spin drift", at most 80
// characters; empty for the closed-form model, which says nothing.
std::string model_line(const TrajectoryModel& model);
// The extras alone ("humidity 50 % · spin drift"); empty when none is given.
std::string extras_line(const TrajectoryModel& model);

// The computations of a shot by a model, pure: the rows, why some have no
// figures, the zero's figures, as the functions on a load below describe.
std::vector<TableRow> model_rows(const Shot& shot, const TrajectoryModel& model, const std::vector<double>& ranges);
PointMassAnswer model_answer(const Shot& shot, const TrajectoryModel& model, const std::vector<double>& ranges);
struct SightAngle;
SightAngle model_sight_angle(const Shot& shot, const TrajectoryModel& model, double zero_range);
PointMassAnswer model_zeroing_rows(const Shot& shot, const TrajectoryModel& model, const std::vector<double>& ranges);
double model_muzzle_velocity(const Shot& shot, const TrajectoryModel& model);
double model_bc(const Shot& shot, const TrajectoryModel& model);
double model_drop_at(const Shot& shot, const TrajectoryModel& model, double range);

// What the model's figures of a shot rest on, for a screen that shows them
// or says why it cannot.
//
// The standard pressure, inches of mercury, at an altitude in feet, that fits
// the model: the closed form refers its BC correction to its own table's,
// which the exponential follows; a drag table takes the density from the
// station pressure itself, so the ICAO standard atmosphere's fits.
double model_standard_pressure(const TrajectoryModel& model, double altitude_ft);
// Why the model's rows of the shot cannot be drawn, in the model's words,
// when its answer gave no reason: the closed form's drop at the zero range,
// or a row's figure, that is not a number; a drag table's bullet that does
// not reach the last range. Nothing when every figure is a number.
std::optional<std::string> model_rows_fault(const Shot& shot, const TrajectoryModel& model,
                                            const std::vector<TableRow>& rows);

// The figures of the rifle's zero that the parameters screen shows, or
// NaN: the muzzle velocity of the rows, the drop below the bore at the zero
// range (negative), the path there (what the hill moves the point of impact
// by), the bore's angle to the line of sight in minutes of angle, and why
// the solver gives none.
struct ZeroFigures {
  double muzzle_velocity = 0;
  double zero_drop = 0;
  double poi_correction = 0;
  double muzzle_angle_moa = 0;
  std::optional<NoAnswer> no_answer;
};
ZeroFigures model_zero_figures(const Shot& shot, const TrajectoryModel& model);

// The times of flight, seconds, that the target lead goes by at the ranges:
// a drag table's rows' own, the closed form's from its lead formula
// (lead_time); and why some have none.
struct FlightTimes {
  std::vector<double> seconds;
  std::optional<NoAnswer> no_answer;
};
FlightTimes model_lead_times(const Shot& shot, const TrajectoryModel& model, const std::vector<double>& ranges);

// The point-blank search on the model's trajectory: the closed form's own,
// from its velocity without the wind along the line of fire; under a drag
// table the drops, at every yard the search looks at, of the shot that
// zeroes the rifle. no_answer: why the solver gives no figures at all.
struct PointBlankAnswer {
  PointBlankResult result;
  std::optional<NoAnswer> no_answer;
};
PointBlankAnswer model_point_blank(const Shot& shot, const TrajectoryModel& model, double radius);

// How a card heads the model's figures: a drag table's name with the BC as
// given (or its BC bands, or the own curve's name) and the rows' muzzle
// velocity ("G7 BC .409, MV 2820 fps"), or the closed form's corrected ones
// ("Corrected: MV 2791 fps, BC 0.404"). The velocity is shown times
// velocity_unit, with its unit's name.
std::string model_card_figures(const Shot& shot, const TrajectoryModel& model, const std::string& bc_as_given,
                               double velocity_unit, const std::string& velocity_name);

// The load's rows at the ranges by the model in force, each in the order
// given. Each model makes its own zero. A range the bullet
// does not reach has NaN figures.
std::vector<TableRow> model_rows(const Load& load, const std::vector<double>& ranges);
TableRow model_row(const Load& load, double range);
// The same rows, and why a row has no figures. The closed form never says
// why: its figures are what they have always been.
PointMassAnswer model_answer(const Load& load, const std::vector<double>& ranges);
// True when a row of the answer has figures.
bool has_figures(const PointMassAnswer& answer);
// Why the model in force gives no figures for some of the ranges; nothing
// when it gives them all.
std::optional<NoAnswer> model_no_answer(const Load& load, const std::vector<double>& ranges);
// The text of that reason, for a screen or a message.
std::optional<std::string> model_no_answer_text(const Load& load, const std::vector<double>& ranges);

// The figures of a rifle's zero alone. The closed form's come from its drop
// at the range; under a drag table the rifle is zeroed as the solver makes
// its own zero, level in the zero's air, whatever the shot's hill and air.
//
// The angle between the bore and the line of sight, minutes of angle, of the
// rifle zeroed at zero_range (yards), or why there is none.
struct SightAngle {
  double moa = 0;
  std::optional<NoAnswer> no_answer;
};
SightAngle model_sight_angle(const Load& load, double zero_range);
// The rows, drops below the bore above all, of the shot that zeroes the
// rifle at the load's zero range.
PointMassAnswer model_zeroing_rows(const Load& load, const std::vector<double>& ranges);

// The muzzle velocity the rows start from, feet per second.
double model_muzzle_velocity(const Load& load);
// The ballistic coefficient the rows are computed with: the closed form's
// corrected one; a drag table's is the load's as given (the air is in the
// solver's density).
double model_bc(const Load& load);
// The drop below the bore at a range, inches (negative): for the closed form
// as zero_drop_for gives it, without the wind along the line of fire.
double model_drop_at(const Load& load, double range);

// A load's trajectory as a continuous function of the range, for the graph
// and its figures. The closed form is exact at every range; the solver's
// rows are taken on a fine grid in one run and interpolated, exact to far
// below what the graph shows. Ranges beyond the grid extend it.
class TrajectoryCurve {
 public:
  TrajectoryCurve(const Load& load, double through);
  TrajectoryCurve(const Shot& shot, const TrajectoryModel& model, double through);
  TableRow at(double range);

 private:
  void make_grid(double through);
  Shot shot_;
  TrajectoryModel model_;
  std::optional<Trajectory> closed_form_;
  double spacing_ = 1;
  double through_ = 0;
  std::vector<TableRow> grid_;
};
