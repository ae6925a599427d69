// The lead on a target crossing the line of sight: the distance it covers
// while the bullet flies, every 50 yards from 50 to 500.
#pragma once
#include <string>

#include "load/load_record.h"
#include "load/shot.h"

struct TrajectoryModel;

// Feet the target covers while the bullet flies range_yd yards, by the
// closed form's lead_time.
double lead_feet(double range_yd, int speed_mph, double entered_velocity, double corrected_velocity,
                 double corrected_bc);
// "  Lead target   1' 4\"   at  100  yards  ": whole feet and inches, the
// filler keeping the columns; "---" for a lead that cannot be computed or
// runs to four digits of feet.
std::string lead_line(double lead_ft, int range_yd);
// The lead lines of the shot by the model for the speed, 50 to 500 yards.
std::string lead_lines(const Shot& shot, const TrajectoryModel& model, int speed_mph, const char* line_end);
// The printout of the load's lead values, as sent to the printer (LF not yet
// CR LF).
std::string lead_printout(const Load& load, const TrajectoryModel& model, int speed_mph);
