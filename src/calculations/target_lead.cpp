#include "calculations/target_lead.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calculations/trajectory_model.h"
#include "load/conversions.h"
#include "load/format_text.h"
#include "load/units.h"

double lead_feet(double range_yd, int speed_mph, double entered_velocity, double corrected_velocity,
                 double corrected_bc) {
  return lead_time(range_yd, entered_velocity, corrected_velocity, corrected_bc) * speed_mph * units::fps_per_mph;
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

std::string lead_lines(const Shot& shot, const TrajectoryModel& model, int speed_mph, const char* line_end) {
  std::string lines;
  std::vector<double> ranges;
  for (int range = 50; range <= 500; range += 50) ranges.push_back(range);
  const FlightTimes times = model_lead_times(shot, model, ranges);
  auto why = [&] { return "  " + no_answer_text(*times.no_answer).substr(0, 68) + line_end; };
  const bool any_time = std::any_of(times.seconds.begin(), times.seconds.end(), [](double t) { return std::isfinite(t); });
  if (times.no_answer && !any_time) return why();
  for (size_t i = 0; i < ranges.size(); ++i) {
    if (times.no_answer && ranges[i] == times.no_answer->range) {
      lines += why();
      continue;
    }
    lines += lead_line(times.seconds[i] * speed_mph * units::fps_per_mph, static_cast<int>(ranges[i])) + line_end;
  }
  return lines;
}

std::string lead_printout(const Load& load, const TrajectoryModel& model, int speed_mph) {
  const Shot shot = shot_of(load);
  std::string out = "                    <<< TARGET LEAD VALUES >>>\n\n\n\n\r";
  out += "Load: " + load.cartridge_name + "\n\n\r";
  if (std::string line = model_line(model); !line.empty()) out += line + "\n\n\r";
  out += format_text("Muzzle Velocity:  %4.0f feet/sec", {shown_within(model_muzzle_velocity(shot, model), 1e9)}) +
         "\n\n\r";
  out += format_text("Target moving across line of sight at: %d miles/hour", {speed_mph}) + "\n\n\r";
  out += lead_lines(shot, model, speed_mph, "\n\r");
  out += "\f";
  return out;
}
