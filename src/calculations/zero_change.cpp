#include "calculations/zero_change.h"

#include <cmath>

#include "load/format_text.h"
#include "load/units.h"

double sight_angle_moa(double sight_height_in, double drop_in, double range_yd) {
  return (sight_height_in - drop_in) / range_yd * units::moa_per_inch_per_yard;
}

ZeroChangeLine zero_change_line(double moa, double clicks_per_inch) {
  double clicks = clicks_per_inch * moa;
  // A load without a trajectory, or a change no scope could make.
  if (!std::isfinite(clicks) || std::fabs(moa) >= 10000)
    return {9, " No usable result: check the load's values and the new zero range. "};
  if (moa >= -0.15 && moa <= 0.15) return {20, " No change in scope settings required! "};
  if (moa < -0.15)
    return {9, format_text(" For this change of %4.2f MOA, adjust your scope %2.0f clicks down ", {moa, -clicks})};
  return {9, format_text(" For this change of %4.2f MOA, adjust your scope %2.0f clicks up ", {moa, clicks})};
}
