// Truing a load to what was seen down range: the muzzle velocity or the
// ballistic coefficient that makes the model's come-ups and velocities meet
// the ones observed, by either model, pure.
#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calculations/trajectory_model.h"
#include "load/shot.h"

// What is trued: the shot's muzzle velocity (fps) or its ballistic coefficient.
enum class TruedInput { muzzle_velocity, ballistic_coefficient };

// A come-up actually shot, the elevation dialled above the zero to hit the
// point of aim (MOA), or a velocity measured there (fps), at a range (yd).
struct Observation {
  enum class Kind { come_up, velocity };
  double range = 0;
  Kind kind = Kind::come_up;
  double value = 0;
};

// The elevation above the zero to dial for the row's range, MOA: the range
// card's ELEV.
double come_up_moa(const TableRow& row);

// "21.5", "21.5moa" and "6.2mil" are come-ups, "1930fps" and "588m/s"
// velocities: the observation's kind and its value in MOA or fps, or why
// the text is neither.
struct ObservedValue {
  Observation::Kind kind;
  double value;
};
std::variant<ObservedValue, std::string> parse_observed_value(std::string_view text);

// The input's name as --true and the load's fields give it: "muzzle_velocity".
const char* trued_name(TruedInput input);
// The input's valid values, the field's command-line range.
double lowest_value(TruedInput input);
double highest_value(TruedInput input);
// The value as the load's field holds it: rounded to fit its slot (2652,
// .249), whole for the muzzle velocity.
std::string field_text(TruedInput input, double value);
// The shot with the input set to the value.
Shot with_input(const Shot& shot, TruedInput input, double value);

// The model's figure of the observation's kind at its range, MOA or fps;
// NaN where the model has none.
double modelled(const Shot& shot, const TrajectoryModel& model, const Observation& observation);

// The value of the input, within its valid values, that fits the
// observations best: each one's miss weighted by its kind (come-ups in MOA,
// velocities in percent), the sum of their squares least. A single
// observation must be met, not only approached. Or why there is none: "no
// muzzle_velocity from 100 to 5000 fps gives a come-up of 40 MOA at 800 yd",
// or a ballistic coefficient the model does not fly.
std::variant<double, std::string> trued_value(const Shot& shot, const TrajectoryModel& model, TruedInput input,
                                              const std::vector<Observation>& observations);

// A coefficient of the G1 table carried over to the model's table: the one
// whose velocities, from the muzzle to 1000 yd in the shot's air, best match
// the G1 coefficient's by least squares; or why there is none. Under the
// closed form and under G1 the coefficient is its own; a model that flies
// no coefficient of the load's has none.
bool needs_carrying_over(const TrajectoryModel& model);
std::variant<double, std::string> carried_over_bc(const Shot& shot, const TrajectoryModel& model, double g1_bc);
