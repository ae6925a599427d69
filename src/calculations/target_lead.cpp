#include "calculations/target_lead.h"

#include <cmath>
#include <vector>

#include "calculations/trajectory_model.h"
#include "load/conversions.h"
#include "load/format_text.h"
#include "load/units.h"

double lead_feet(double range_yd, int speed_mph, double entered_velocity, double corrected_velocity,
                 double corrected_bc) {
  double c = entered_velocity > units::drag_threshold_fps ? units::drag_fast : units::drag_slow;
  double k = c / corrected_bc;
  double t = (std::exp(3 * k * range_yd) - 1) / (k * corrected_velocity);
  return t * speed_mph * units::fps_per_mph;
}

namespace {
std::string range_part(int range_yd) {
  return format_text(range_yd == 50 ? " at   %d  yards  " : " at  %d  yards  ", {range_yd});
}
}  // namespace

std::string lead_line(double lead_ft, int range_yd) {
  const std::string not_computed = "  Lead target   ---     " + range_part(range_yd);
  if (!std::isfinite(lead_ft) || std::fabs(lead_ft) >= 1000) return not_computed;
  int feet = static_cast<int>(lead_ft);
  int inches = static_cast<int>((lead_ft - feet) * units::inches_per_foot);
  int above_nine = (feet > 9) + (inches > 9);
  const char* filler = above_nine == 0 ? "   " : above_nine == 1 ? "  " : " ";
  return format_text("  Lead target   %d' %d", {feet, inches}) + "\"" + filler + range_part(range_yd);
}

std::string lead_lines(const Load& load, int speed_mph, const char* line_end) {
  std::string lines;
  const Shot shot = shot_of(load);
  const Trajectory closed_form(shot);
  double entered = whole_muzzle_velocity(shot);
  std::vector<double> ranges;
  for (int range = 50; range <= 500; range += 50) ranges.push_back(range);
  // A drag table gives the times of its own rows, or says why it has none.
  PointMassAnswer answer = model_in_force.drag ? model_answer(load, ranges) : PointMassAnswer{};
  const std::vector<TableRow>& rows = answer.rows;
  auto why = [&] { return "  " + no_answer_text(*answer.no_answer).substr(0, 68) + line_end; };
  if (answer.no_answer && !has_figures(answer)) return why();
  for (size_t i = 0; i < ranges.size(); ++i) {
    int range = static_cast<int>(ranges[i]);
    if (answer.no_answer && ranges[i] == answer.no_answer->range) {
      lines += why();
      continue;
    }
    double lead = rows.empty() ? lead_feet(range, speed_mph, entered, closed_form.corrected_velocity(),
                                                       closed_form.corrected_bc())
                               : rows[i].time * speed_mph * units::fps_per_mph;
    lines += lead_line(lead, range) + line_end;
  }
  return lines;
}

std::string lead_printout(const Load& load, int speed_mph) {
  std::string out = "                    <<< TARGET LEAD VALUES >>>\n\n\n\n\r";
  out += "Load: " + load.cartridge_name + "\n\n\r";
  if (std::string model = model_line(model_in_force); !model.empty()) out += model + "\n\n\r";
  out += format_text("Muzzle Velocity:  %4.0f feet/sec", {shown_within(model_muzzle_velocity(load), 1e9)}) +
         "\n\n\r";
  out += format_text("Target moving across line of sight at: %d miles/hour", {speed_mph}) + "\n\n\r";
  out += lead_lines(load, speed_mph, "\n\r");
  out += "\f";
  return out;
}
